/*
 * Shows the cart's subtotal, discount and total as three title-and-amount rows stacked in one
 * column. The constructor builds the rows through addLine. show writes the amounts from the cart,
 * then placeLines decides for each row whether its amount sits beside or under its title, and it
 * decides again on every resize.
 */
#include "sales_totals.h"

#include "app/logic/cart.h"

#include <QBoxLayout>
#include <QLabel>

namespace pdv {

// Returns the row's layout together with both labels, because placeLines later switches the
// layout's direction. Only the amount gets stretch, so it takes the spare width and stays at the
// right.
SalesTotals::Line SalesTotals::addLine(QVBoxLayout *column, const QString &title, const char *name,
                                       const QString &style)
{
    auto *row = new QBoxLayout(QBoxLayout::LeftToRight);
    row->setSpacing(8);
    auto *label = new QLabel(title);
    label->setStyleSheet(style);
    auto *amount = new QLabel;
    amount->setObjectName(QLatin1String(name));
    amount->setStyleSheet(style);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label);
    row->addWidget(amount, 1);
    column->addLayout(row);
    return Line{row, amount, label};
}

SalesTotals::SalesTotals(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("salesTotals"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const QString grey = QStringLiteral("color: #9e9e9e; font-size: 20px;");
    m_subtotal = addLine(column, QStringLiteral("SUBTOTAL"), "subtotalAmount", grey);
    m_discount = addLine(column, QStringLiteral("DESCONTO"), "discountAmount", grey);
    m_total = addLine(column, QStringLiteral("TOTAL A PAGAR"), "totalAmount",
                      QStringLiteral("font-size: 30px; font-weight: bold;"));
}

void SalesTotals::show(const Cart &cart)
{
    m_subtotal.amount->setText(cart.calculateTotalPrice().currencyText());
    m_discount.amount->setText(cart.calculateDiscount().currencyText());
    m_total.amount->setText(cart.calculateTotal().currencyText());
    // Placed again after the texts change: a longer amount has a wider size hint, which may no
    // longer fit beside its title.
    placeLines();
}

void SalesTotals::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLines();
}

void SalesTotals::placeLines()
{
    for (const Line &line : {m_subtotal, m_discount, m_total}) {
        // For example, a title hint of 120, spacing of 8 and an amount hint of 200 need 328
        // pixels; at a width of 300 the row turns top-to-bottom.
        const int besideWidth =
            line.title->sizeHint().width() + line.row->spacing() + line.amount->sizeHint().width();
        line.row->setDirection(besideWidth <= width() ? QBoxLayout::LeftToRight
                                                      : QBoxLayout::TopToBottom);
    }
}

} // namespace pdv
