#pragma once

#include "dev_backend_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A sale from its posting to its cancellation: what it does to the stock and to the register's
// entries, and the form the client reads it in.
namespace pdv::devbackend {

struct SaleLine
{
    QString itemType; // "Product" or "Service"
    qint64 itemId = 0;
    qint64 price = 0;    // centavos
    qint64 quantity = 0; // thousandths
    qint64 discount = 0;
    qint64 subtotal = 0;
};

struct SalePaymentDraft
{
    qint64 methodId = 0;
    // What the customer handed over, and what went back to them out of it.
    qint64 amount = 0;
    qint64 change = 0;
    std::optional<qint64> parcels;
    // The card transaction number the operator typed, when there is one.
    std::optional<QString> nsu = std::nullopt;
};

struct SaleDraft
{
    qint64 unitId = 0;
    qint64 cashierId = 0;
    qint64 createdById = 0;
    qint64 salesmanId = 0;
    std::optional<qint64> customerId;
    qint64 total = 0;
    qint64 subtotal = 0;
    qint64 discount = 0;
    QList<SaleLine> lines;
    QList<SalePaymentDraft> payments;
    qint64 createdAt = 0;
};

// Records the sale, takes its products out of stock (the stock may go negative) and books one
// register entry per payment. Refuses (422) an item, payment method or customer it does not know.
QJsonObject recordSale(DevBackendState &state, const SaleDraft &draft);
// Refuses (422) a sale already cancelled.
QJsonObject cancelSale(DevBackendState &state, QJsonObject sale, qint64 userId,
                       const QString &reason, qint64 now);

// The money given beyond the total, which the client counts as change.
qint64 changeOf(const QJsonObject &sale);

QJsonObject renderSale(const DevBackendState &state, const QJsonObject &sale);
// The sales rendered in the order they were made, oldest first: the client's lists of sales
// show the answer from its end, so the newest comes on top.
QJsonArray renderSalesOldestFirst(const DevBackendState &state, QList<QJsonObject> sales);
QJsonObject renderUserRef(const DevBackendState &state, qint64 userId);
QString userName(const DevBackendState &state, qint64 userId);

} // namespace pdv::devbackend
