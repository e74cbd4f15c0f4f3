#pragma once

#include "cart_row.h"
#include "customer_details.h"
#include "money.h"
#include "quantity.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace pdv {

// What a quick card or a picker adds to the cart (SalesPage::addRow's arguments).
struct CartItem
{
    QString name;
    // The chosen quantity, or the weight from the weight dialog.
    Quantity quantity;
    Money amount;
    qint64 itemId = 0;
    ItemType itemType = ItemType::Product;
    // A service's courtesy item id, 0 when it has none.
    qint64 courtesy = 0;
    // A product's stock; 0 for a service.
    Quantity available;
    bool weightScale = false;
};

// The new-sale cart: its rows in the order they were added, the operations of the row actions
// and the three totals. Rows are addressed by their position; a position outside the cart
// throws std::out_of_range.
class Cart
{
public:
    // Each use of points spends this many of the customer's points for this discount.
    static constexpr qint64 pointsPerUse = 4000;
    static constexpr Money discountPerUse = Money::fromCentavos(1000);

    const QList<CartRow> &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const CartRow &row(qsizetype index) const;

    // Merges into the first row of the same item id and type, keeping that row's name, price,
    // stock and flags; otherwise appends a row. A weighed product always gets a row of its
    // own, and nothing merges into a courtesy, whose price is 0. False, and the cart
    // unchanged, when a line's value or the cart's totals would no longer fit in centavos.
    bool addRow(const CartItem &item);

    // One more unit; a product row already at its stock keeps its quantity, a service has no
    // limit. False, and the cart unchanged, as for addRow.
    bool increaseQuantity(qsizetype index);
    // One unit less; a row of one unit or less goes, giving its points back.
    void decreaseQuantity(qsizetype index);
    // Removes the row and gives its points back to the customer's balance.
    void destroyRow(qsizetype index);

    // Turns the row into its courtesy item at price 0, its points given back; false, and the
    // row unchanged, when the row offers no courtesy.
    bool applyCourtesy(qsizetype index);
    // The discount dialog's result: the new discount replaces the old one and is lowered to
    // the line's value if above it. A negative discount throws std::invalid_argument.
    void applyDiscount(qsizetype index, Money discount, const QString &reason);
    // The points action shows while the customer holds enough points for one use, the row is
    // no courtesy and its subtotal is above 9,99.
    bool offersPoints(qsizetype index) const;
    // Spends pointsPerUse of the balance for discountPerUse on the row; false, and nothing
    // changed, when the row does not offer points.
    bool usePoints(qsizetype index);

    // "SUBTOTAL": the lines' values before discounts.
    Money calculateTotalPrice() const;
    // "DESCONTO".
    Money calculateDiscount() const;
    // "TOTAL A PAGAR": the sum of the rows' subtotals.
    Money calculateTotal() const;

    const CustomerDetails &customerDetails() const { return m_customerDetails; }
    void setCustomerDetails(const CustomerDetails &details) { m_customerDetails = details; }

private:
    CartRow &at(qsizetype index);
    // Applies the change to a copy of the rows and keeps it only when every line value and
    // total can still be computed.
    bool changeRows(const std::function<void(QList<CartRow> &)> &change);
    void returnpoint(const CartRow &row);

    QList<CartRow> m_rows;
    CustomerDetails m_customerDetails;
};

} // namespace pdv
