#pragma once

#include "cart.h"
#include "money.h"
#include "services/api/api_service_sales.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace pdv {

// One payment taken in the payment dialog.
struct PaymentEntry
{
    qint64 methodId = 0;
    QString methodName;
    // What the customer handed over; above what was due only in cash.
    Money amount;
    // The instalments of a credit-card payment, "1" to "12"; a single blank for any other.
    QString parcels = QStringLiteral(" ");
    // The card transaction number (NSU) typed in the card dialog; empty for any other payment.
    QString nsu{};

    // The two columns of the payment's line: the method's name cut and padded to 20
    // characters, and "R$" with the amount as the rest of the dialog writes it, padded on the
    // left to 10 characters.
    QString nameColumn() const;
    QString amountColumn() const;
};

// The payment of one cart: what is due, the payments taken in their order, what is still to pay
// and the change. Every amount is exact to the centavo and is the one the operator saw, so what
// the sale request carries is what was shown and paid.
class PaymentSession
{
public:
    static inline const QString cashMethod = QStringLiteral("Dinheiro");
    static inline const QString creditCardMethod = QStringLiteral("Cartão de Crédito");

    explicit PaymentSession(const Cart &cart);

    // "SUBTOTAL", "DESCONTO" and "TOTAL", fixed while the dialog is open.
    Money subtotal() const { return m_cart.calculateTotalPrice(); }
    Money discount() const { return m_cart.calculateDiscount(); }
    Money total() const { return m_total; }
    // "PAGO".
    Money paid() const;
    // The total less what was paid: below zero it is the change owed.
    Money remaining() const { return m_total - paid(); }
    // "A PAGAR": the remaining amount, never below zero.
    Money toPay() const { return std::max(remaining(), Money()); }
    // "TROCO", shown only when more was given than due.
    std::optional<Money> change() const;

    // The amount as the amount field holds it ("95,00", "100", ",5"); none when it does not read.
    static std::optional<Money> typedAmount(const QString &text);
    // Whether the method's button takes the typed amount: something is still to pay, the amount
    // is above zero and not above what is due, except in cash.
    bool accepts(const QString &methodName, const QString &typedText) const;
    // What the amount field proposes: the remaining amount with two decimals ("95,00", "-5,00").
    QString proposal() const { return remaining().proposalText(); }

    const QList<PaymentEntry> &entries() const { return m_entries; }
    // Takes a payment the method accepts; throws std::invalid_argument for one it does not.
    void record(const PaymentEntry &entry);
    // Gives a payment back; a position outside the list throws std::out_of_range.
    void remove(qsizetype index);

    // "Finalizar venda": nothing is left to pay.
    bool canFinish() const { return remaining() <= Money(); }

    // The sale request's items, one per cart row in cart order.
    QList<ApiService::SaleItemRequest> saleItems() const;
    // The sale request's payments in the order they were taken. The change goes on the last
    // cash payment, the one that went past what was due; every other payment carries none.
    QList<ApiService::SalePaymentRequest> salePayments() const;

private:
    Cart m_cart;
    Money m_total;
    QList<PaymentEntry> m_entries;
};

} // namespace pdv
