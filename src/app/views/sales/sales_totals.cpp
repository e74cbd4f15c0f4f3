#include "sales_totals.h"

#include "app/logic/cart.h"

#include <QGridLayout>
#include <QLabel>

namespace pdv {

namespace {

QLabel *addLine(QGridLayout *grid, const QString &title, const char *name, const QString &style)
{
    const int row = grid->rowCount();
    auto *label = new QLabel(title);
    label->setStyleSheet(style);
    auto *amount = new QLabel;
    amount->setObjectName(QLatin1String(name));
    amount->setStyleSheet(style);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    grid->addWidget(amount, row, 1);
    return amount;
}

} // namespace

SalesTotals::SalesTotals(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("salesTotals"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(6);
    const QString grey = QStringLiteral("color: #9e9e9e; font-size: 20px;");
    m_subtotal = addLine(grid, QStringLiteral("SUBTOTAL"), "subtotalAmount", grey);
    m_discount = addLine(grid, QStringLiteral("DESCONTO"), "discountAmount", grey);
    m_total = addLine(grid, QStringLiteral("TOTAL A PAGAR"), "totalAmount",
                      QStringLiteral("font-size: 30px; font-weight: bold;"));
}

void SalesTotals::show(const Cart &cart)
{
    m_subtotal->setText(cart.calculateTotalPrice().currencyText());
    m_discount->setText(cart.calculateDiscount().currencyText());
    m_total->setText(cart.calculateTotal().currencyText());
}

} // namespace pdv
