/*
 * Implements the cart's row operations. Additions and quantity increases go through changeRows,
 * which edits a copy of the rows and keeps it only when the sums can still be computed; the other
 * operations edit a row in place. Every operation that changes a row's values ends in settle,
 * which keeps each row's discount at most its value and its subtotal equal to value less discount.
 * Points spent on a row are kept in its point field and go back to the customer's balance when the
 * row is removed or turned into a courtesy.
 */
#include "cart.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace pdv {

namespace {

// Keeps a row's discount within its value and its subtotal in step with both. A discount
// lowered here stays lowered: a later plus does not bring it back, so the discount and the
// subtotal that the sale sends always agree.
void settle(CartRow &row)
{
    const Money gross = row.grossValue();
    // Example: a line value of 20,00 with a discount of 25,00 leaves a discount of 20,00 and a
    // subtotal of 0,00.
    row.discount = std::min(row.discount, gross);
    row.subtotal = gross - row.discount;
}

bool mergesWith(const CartRow &row, const CartItem &item)
{
    // The item's own weightScale is checked by addRow before any match is looked for.
    return !row.weightScale && !row.isCourtesy() && row.itemId == item.itemId &&
           row.itemType == item.itemType;
}

// The sum of one value of every row; a sum beyond centavos throws std::overflow_error.
template <class Value> Money sumOf(const QList<CartRow> &rows, Value value)
{
    // Money() serves as zero throughout the cart.
    Money total;
    // std::invoke accepts both a member function such as grossValue and a data member such as
    // discount or subtotal.
    for (const CartRow &row : rows)
        total += std::invoke(value, row);
    return total;
}

} // namespace

const CartRow &Cart::row(qsizetype index) const
{
    if (index < 0 || index >= m_rows.size())
        throw std::out_of_range("No cart row at this position.");
    return m_rows[index];
}

// The writable twin of row, used by the operations that change a row in place.
CartRow &Cart::at(qsizetype index)
{
    if (index < 0 || index >= m_rows.size())
        throw std::out_of_range("No cart row at this position.");
    return m_rows[index];
}

bool Cart::addRow(const CartItem &item)
{
    return changeRows([&item](QList<CartRow> &rows) {
        // A weighed item skips the search, so it always gets a row of its own.
        if (!item.weightScale) {
            const auto match = std::find_if(rows.begin(), rows.end(), [&item](const CartRow &row) {
                return mergesWith(row, item);
            });
            if (match != rows.end()) {
                // The merged row keeps its own price, so settle recomputes its subtotal from the
                // new quantity.
                match->quantity = match->quantity + item.quantity;
                settle(*match);
                return;
            }
        }
        // A new row starts with no discount and no points; settle sets its subtotal to its value.
        CartRow row;
        row.name = item.name;
        row.quantity = item.quantity;
        row.amount = item.amount;
        row.itemId = item.itemId;
        row.itemType = item.itemType;
        row.courtesy = item.courtesy;
        row.available = item.available;
        row.weightScale = item.weightScale;
        settle(row);
        rows.append(row);
    });
}

bool Cart::increaseQuantity(qsizetype index)
{
    // A bad index throws here, before changeRows would copy the rows.
    const CartRow &current = at(index);
    // True although nothing changes: reaching the stock is not a failure. Example: available 3 and
    // quantity 3 stay at 3.
    if (current.itemType == ItemType::Product && current.quantity >= current.available)
        return true;
    return changeRows([index](QList<CartRow> &rows) {
        CartRow &row = rows[index];
        row.quantity = row.quantity + Quantity::fromUnits(1);
        settle(row);
    });
}

bool Cart::changeRows(const std::function<void(QList<CartRow> &)> &change)
{
    // The change works on this copy, so a throw leaves m_rows as it was.
    QList<CartRow> rows = m_rows;
    try {
        change(rows);
        // Each row may fit and their sum not.
        sumOf(rows, &CartRow::grossValue);
        sumOf(rows, &CartRow::subtotal);
    } catch (const std::overflow_error &) {
        return false;
    } catch (const std::out_of_range &) {
        return false;
    }
    // Only reached when the change and both sums succeeded.
    m_rows = std::move(rows);
    return true;
}

void Cart::decreaseQuantity(qsizetype index)
{
    CartRow &row = at(index);
    // Example: quantity 2 becomes 1; quantity 1 or a weighed 0.355 removes the row.
    if (row.quantity > Quantity::fromUnits(1)) {
        row.quantity = row.quantity - Quantity::fromUnits(1);
        settle(row);
        return;
    }
    destroyRow(index);
}

void Cart::destroyRow(qsizetype index)
{
    // at validates the index before the points are given back and the row removed.
    returnpoint(at(index));
    m_rows.removeAt(index);
}

void Cart::returnpoint(const CartRow &row)
{
    // Without a known balance the row's points are given back nowhere.
    if (row.point != 0 && m_customerDetails.balance)
        *m_customerDetails.balance += row.point;
}

bool Cart::applyCourtesy(qsizetype index)
{
    CartRow &row = at(index);
    if (!row.offersCourtesy())
        return false;
    returnpoint(row);
    // After this isCourtesy holds, so offersCourtesy is false and a second call returns false.
    row.itemId = row.courtesy;
    row.name += QStringLiteral("(cortesia)");
    row.amount = Money();
    row.discount = Money();
    row.point = 0;
    settle(row);
    return true;
}

void Cart::applyDiscount(qsizetype index, Money discount, const QString &reason)
{
    // A zero discount is allowed and clears the old one.
    if (discount < Money())
        throw std::invalid_argument("A discount cannot be negative.");
    CartRow &row = at(index);
    row.discount = discount;
    row.discountReason = reason;
    // Example: a discount of 80,00 on a line of 50,00 is lowered to 50,00.
    settle(row);
}

bool Cart::offersPoints(qsizetype index) const
{
    const CartRow &cartRow = row(index);
    const std::optional<qint64> &balance = m_customerDetails.balance;
    // Example: a balance of 4000 and a subtotal of exactly 10,00 offer points; a subtotal of 9,99
    // does not.
    return balance && *balance >= pointsPerUse && !cartRow.isCourtesy() &&
           cartRow.subtotal >= discountPerUse;
}

bool Cart::usePoints(qsizetype index)
{
    if (!offersPoints(index))
        return false;
    CartRow &row = at(index);
    // Adds to whatever discount the row already has, so points can be used more than once on one
    // row.
    row.discount += discountPerUse;
    row.point += pointsPerUse;
    *m_customerDetails.balance -= pointsPerUse;
    settle(row);
    return true;
}

Money Cart::calculateTotalPrice() const
{
    return sumOf(m_rows, &CartRow::grossValue);
}

Money Cart::calculateDiscount() const
{
    return sumOf(m_rows, &CartRow::discount);
}

Money Cart::calculateTotal() const
{
    // Since every row is settled, this equals calculateTotalPrice less calculateDiscount.
    return sumOf(m_rows, &CartRow::subtotal);
}

} // namespace pdv
