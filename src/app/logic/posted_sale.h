#pragma once

#include "app/models/sale.h"
#include "money.h"
#include "services/api/api_service_sales.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace pdv {

// A sale as the payment dialog posts it.
struct SalePost
{
    std::optional<qint64> customerId;
    Money total;
    Money subtotal;
    Money discount;
    qint64 cashierId = 0;
    qint64 salesmanId = 0;
    QList<ApiService::SalePaymentRequest> payments;
    QList<ApiService::SaleItemRequest> items;
};

// What the client knows of the posts of one cart. A post whose answer was lost (no answer in
// time, a connection closed before the answer ended, an answer that cannot be read) may have
// been stored: until the backend's sales of the day have been read without it, the cart is not
// posted again blindly.
class SaleAttempts
{
public:
    // The press of the first post whose outcome is unknown; none while every post of the cart
    // was answered, or once its sale has been found or found missing.
    std::optional<QDateTime> unsureSince() const { return m_unsureSince; }
    void answerLost(const QDateTime &pressedAt)
    {
        if (!m_unsureSince)
            m_unsureSince = pressedAt;
    }
    void settled() { m_unsureSince.reset(); }

private:
    std::optional<QDateTime> m_unsureSince;
};

// How far the backend's clock may be behind this computer's and still date a sale posted at a
// moment at or after it.
inline constexpr qint64 postClockSkewSeconds = 120;

// The id of the sale among `daySales` that a post whose answer was lost stored: one that is not
// cancelled, made no earlier than `since` (less postClockSkewSeconds), for the same customer,
// professional and register, with the same three amounts and the same lines (type, item,
// quantity, price and discount, in any order). The newest such sale when there are several;
// none when there is none. Payments are not compared: the backend keeps them in a form of its
// own (the change taken out or not), and the lines and amounts already tell the cart.
std::optional<qint64> postedSaleOf(const SalePost &post, const QList<Sale> &daySales,
                                   const QDateTime &since);

} // namespace pdv
