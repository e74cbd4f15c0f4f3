/*
 * Converts one sale line between a Sale's JSON and a SaleItem. The unit price is read from "price"
 * into amount and written back under the same key. The quantity goes through json::required,
 * unlike the other numbers. The attached product is neither read nor written, so it is lost in a
 * round trip.
 */
#include "sale_item.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

SaleItem SaleItem::fromJson(const QJsonObject &json)
{
    SaleItem item;
    item.id = json::integer(json, "id"_L1);
    item.itemId = json::integer(json, "item_id"_L1);
    item.usedPoints = json::integer(json, "used_points"_L1);
    item.itemType = json::text(json, "item_type"_L1);
    item.itemName = json::text(json, "item_name"_L1);
    item.discountReason = json::text(json, "discount_reason"_L1);
    item.measurementId = json::text(json, "measurement_id"_L1);
    // The unit price comes from the "price" key and is stored in amount.
    item.amount = json::amountOrZero(json, "price"_L1);
    item.discount = json::amountOrZero(json, "discount"_L1);
    // Unlike price, discount and subtotal, the quantity is read from text and passed through
    // json::required.
    item.qty = json::required(json::realFromText(json, "qty"_L1, false), "qty"_L1);
    item.subtotal = json::amountOrZero(json, "subtotal"_L1);
    return item;
}

QJsonObject SaleItem::toJson() const
{
    // Writes the same keys that fromJson reads, so the line survives a round trip, except for
    // product.
    return {
        {"id"_L1, json::orNull(id)},
        {"qty"_L1, qty},
        {"item_type"_L1, json::orNull(itemType)},
        {"item_name"_L1, json::orNull(itemName)},
        {"item_id"_L1, json::orNull(itemId)},
        {"price"_L1, amount},
        {"subtotal"_L1, subtotal},
        {"discount"_L1, discount},
        {"used_points"_L1, json::orNull(usedPoints)},
        {"discount_reason"_L1, json::orNull(discountReason)},
        {"measurement_id"_L1, json::orNull(measurementId)},
    };
}

QList<SaleItem> saleItemsFromJsonArray(const QJsonArray &array)
{
    // Each element is read through SaleItem::fromJson by the shared list reader.
    return json::listFromJsonArray<SaleItem>(array);
}

} // namespace pdv
