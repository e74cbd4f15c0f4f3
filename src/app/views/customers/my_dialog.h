#pragma once

#include "app/models/city.h"
#include "app/models/customer.h"
#include "app/models/statie.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace pdv {

class CostomerController;

namespace ui {
class MaskedField;
class Overlay;
} // namespace ui

// The form in which staff register a new customer or change one. A postal-code lookup fills
// the address; a valid "Enviar" hands the values to CostomerController and closes the form at
// once, before the backend answers.
class MyDialog : public ui::AlertDialog
{
    Q_OBJECT

public:
    static constexpr int dialogWidth = 1100;

    explicit MyDialog(std::optional<Customer> customer = std::nullopt, QWidget *parent = nullptr);

    // Shows a new form over the window; the overlay emits closed() when the form goes.
    static ui::Overlay *open(std::optional<Customer> customer = std::nullopt);

    // The states and the chosen state's cities offered, in the backend's order.
    const QList<Statie> &states() const { return m_state; }
    const QList<City> &cities() const { return m_city; }
    // The chosen ids as decimal text, empty when nothing is chosen.
    QString chosenCity() const { return m_cityController; }
    QString chosenState() const { return m_stateController; }
    QString chosenCountry() const { return m_countryController; }

signals:
    // "Fechar" and a valid "Enviar" both close the form.
    void finished();

private:
    struct RequiredField
    {
        QLineEdit *field;
        QLabel *error;
    };

    QCoro::Task<> fetchStates();
    QCoro::Task<> fetchCity(qint64 stateId);
    QCoro::Task<> searchCep();
    void fill(const Customer &customer);
    void chooseState(int index);
    void chooseCity(int index);
    void chooseCountry(int index);
    // The state changes: the city chosen in the old one goes with its list.
    void takeState(qint64 stateId);
    void rebuild();
    bool validate();
    void send();

    std::optional<Customer> m_customer;
    std::shared_ptr<CostomerController> m_controller;

    QLineEdit *m_nameController;
    ui::MaskedField *m_cpfController;
    QLineEdit *m_emailController;
    ui::MaskedField *m_phoneController;
    ui::MaskedField *m_cepController;
    QLineEdit *m_addressController;
    QLineEdit *m_numberController;
    QLineEdit *m_complementController;
    QLineEdit *m_neighborhoodController;
    QComboBox *m_cityChoice;
    QComboBox *m_stateChoice;
    QComboBox *m_countryChoice;
    QLabel *m_numberError;
    QList<RequiredField> m_required;

    QString m_cityController;
    QString m_stateController;
    QString m_countryController;
    QList<Statie> m_state;
    QList<City> m_city;
    QList<City> m_filteredCity;
    QString m_cityName;
    const QStringList m_countries{QString(), QStringLiteral("Brasil")};
};

} // namespace pdv
