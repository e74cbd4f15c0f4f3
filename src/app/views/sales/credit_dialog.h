#pragma once

#include "app/logic/payment_details.h"
#include "app/models/credit.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pdv {

namespace ui {
class Overlay;
} // namespace ui

// "Parcelamento": the card brand, the number of instalments and the NSU of one credit-card
// payment. The brands come from the backend each time the dialog opens.
class CreditDialog : public ui::AlertDialog
{
    Q_OBJECT

public:
    using Callback = std::function<void(const PaymentDetails &)>;

    static constexpr int dialogWidth = 560;

    // value: this payment's amount as typed, "." as decimal point ("150.00").
    CreditDialog(const QString &value, Callback onConfirm, QWidget *parent = nullptr);

    // Shows a new dialog over the window, on top of the payment dialog.
    static ui::Overlay *open(const QString &value, Callback onConfirm);

    int parcels() const { return m_parcels; }
    // The brands in the backend's order; empty until they arrive, and for good when the
    // request failed.
    const QList<Credit> &credits() const { return m_allcredit; }
    // One checkable tile per brand shown, in display order; the checked one is the choice.
    QList<QAbstractButton *> brandTiles() const { return m_brandTiles; }

    QAbstractButton *increaseButton() const { return m_increase; }
    QAbstractButton *decreaseButton() const { return m_decrease; }
    QLabel *parcelsLabel() const { return m_parcelsLabel; }
    QLabel *instalmentValueLabel() const { return m_instalmentValue; }
    QLabel *noCreditsLabel() const { return m_noCredits; }
    QLineEdit *nsuField() const { return m_nsu; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    // "Cancelar" and an accepted "Confirmar" both close the dialog.
    void finished();

private:
    QCoro::Task<> fetchCredit();
    void showBrands();
    void choose(qsizetype shownIndex);
    void incrementParcela();
    void decrementParcela();
    void showParcels();
    void confirm();

    QString m_value;
    Callback m_onConfirm;
    int m_parcels = fewestParcels;
    QList<Credit> m_allcredit;
    QList<Credit> m_allcredirOrder;
    std::optional<Credit> m_selected;

    QAbstractButton *m_increase;
    QAbstractButton *m_decrease;
    QLabel *m_parcelsLabel;
    QLabel *m_instalmentValue;
    QLabel *m_noCredits;
    QWidget *m_brands;
    QVBoxLayout *m_brandRows;
    QList<QAbstractButton *> m_brandTiles;
    QLineEdit *m_nsu;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
};

} // namespace pdv
