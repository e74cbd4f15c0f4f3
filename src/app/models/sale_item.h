#pragma once

#include "product.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// One line of a sale, as the backend returns it.
struct SaleItem
{
    std::optional<qint64> id;
    std::optional<qint64> itemId;
    std::optional<qint64> usedPoints;
    // "Product" or "Service".
    std::optional<QString> itemType;
    std::optional<QString> itemName;
    std::optional<QString> discountReason;
    std::optional<QString> measurementId;
    // The unit price, read from "price". The four numbers arrive as decimal texts with a point.
    double amount = 0;
    double discount = 0;
    double qty = 0;
    double subtotal = 0;
    // The stored product of the line; the backend never sends it, the fiscal and order-receipt
    // builders attach it.
    std::optional<Product> product;

    static SaleItem fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<SaleItem> saleItemsFromJsonArray(const QJsonArray &array);

} // namespace pdv
