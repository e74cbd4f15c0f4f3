#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace pdv {

namespace ui {
class NetImage;
} // namespace ui

// Who the sale is for and by: the operator, the professional credited with it and the
// customer, each a block with a picture, a label and a name.
class PeoplePanel : public QWidget
{
    Q_OBJECT

public:
    explicit PeoplePanel(QWidget *parent = nullptr);

    void setOperator(const std::optional<QString> &name, const std::optional<QString> &photo);
    void setProfessional(const std::optional<QString> &name, const std::optional<QString> &photo);
    // A customer without an id is a counter sale.
    void setCustomer(bool chosen, const std::optional<QString> &name, bool birthdayMonth);

signals:
    void professionalTapped();
    void customerTapped();

private:
    struct Person
    {
        ui::NetImage *photo;
        QLabel *name;
    };

    Person m_operator;
    Person m_professional;
    QLabel *m_counterSaleIcon;
    ui::NetImage *m_customerAvatar;
    QLabel *m_customerName;
    QWidget *m_birthday;
};

} // namespace pdv
