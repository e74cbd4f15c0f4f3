/*
 * Tracks the payment of one cart. The total is taken from the cart once, at construction, and
 * payments are kept in the order they were taken. paid, remaining, toPay and change are recomputed
 * from the entries on each call. record goes through accepts, and saleItems and salePayments turn
 * the cart and the entries into the sale request.
 */
#include "payment_session.h"

#include <stdexcept>

namespace pdv {

namespace {

constexpr qsizetype nameWidth = 20;

} // namespace

QString PaymentEntry::nameColumn() const
{
    return methodName.left(nameWidth).leftJustified(nameWidth);
}

QString PaymentEntry::amountColumn() const
{
    // rightJustified pads but does not cut, so an amount longer than 10 characters widens the
    // column. The padding spaces go before the no-break space.
    return QStringLiteral("R$") + amount.currencyTextWithoutSymbol().rightJustified(10);
}

PaymentSession::PaymentSession(const Cart &cart)
    : m_cart(cart)
    , m_total(cart.calculateTotal())
{}

Money PaymentSession::paid() const
{
    Money sum;
    for (const PaymentEntry &entry : m_entries)
        sum += entry.amount;
    return sum;
}

std::optional<Money> PaymentSession::change() const
{
    if (remaining() >= Money())
        return std::nullopt;
    return Money() - remaining();
}

std::optional<Money> PaymentSession::typedAmount(const QString &text)
{
    return Money::fromText(text.trimmed());
}

bool PaymentSession::accepts(const QString &methodName, const QString &typedText) const
{
    const std::optional<Money> typed = typedAmount(typedText);
    if (remaining() <= Money() || !typed || *typed <= Money())
        return false;
    // Only cash may go above what is still due: with 95,00 remaining, 100,00 is taken in cash and
    // refused by any other method.
    return *typed <= remaining() || methodName == cashMethod;
}

void PaymentSession::record(const PaymentEntry &entry)
{
    // The amount goes back through its proposal text ("1500,00"), which fromText reads as the same
    // amount, so the same rule as the buttons applies.
    if (!accepts(entry.methodName, entry.amount.proposalText()))
        throw std::invalid_argument("The method does not take this amount.");
    m_entries.append(entry);
}

void PaymentSession::remove(qsizetype index)
{
    if (index < 0 || index >= m_entries.size())
        throw std::out_of_range("No payment at this position.");
    m_entries.removeAt(index);
}

QList<ApiService::SaleItemRequest> PaymentSession::saleItems() const
{
    QList<ApiService::SaleItemRequest> items;
    for (const CartRow &row : m_cart.rows()) {
        items.append({itemTypeName(row.itemType), row.itemId, row.amount.toNumber(),
                      row.quantity.toNumber(), row.discount.toNumber(), row.subtotal.toNumber()});
    }
    return items;
}

QList<ApiService::SalePaymentRequest> PaymentSession::salePayments() const
{
    QList<ApiService::SalePaymentRequest> payments;
    for (const PaymentEntry &entry : m_entries) {
        payments.append({entry.methodId, entry.amount.toNumber(), 0, entry.parcels,
                         entry.nsu.isEmpty() ? std::nullopt : std::make_optional(entry.nsu)});
    }
    if (const std::optional<Money> owed = change()) {
        // payments lines up one to one with m_entries. The last cash entry, searched from the end,
        // marks the payment that carries the change.
        for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
            if (m_entries.at(i).methodName == cashMethod) {
                payments[i].change = owed->toNumber();
                break;
            }
        }
    }
    return payments;
}

} // namespace pdv
