/*
 * Reads a register's position from the backend. Most fields stay as the backend's texts, amounts
 * that may be missing fall back to "0.0", the total is taken in any kind as text, and the opener's
 * object and the payments list are required. toJson writes the same fields back, turning empty
 * optional ones into null and the payment maps back into an array.
 */
#include "position_cashier.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

QString amountOrZero(const QJsonObject &json, QLatin1StringView key)
{
    // Unlike json::amountOrZero, the text is kept as it came and not parsed; a value that is not a
    // text still throws.
    return json::text(json, key).value_or(QStringLiteral("0.0"));
}

QList<QJsonObject> mapsFrom(const QJsonObject &json, QLatin1StringView key)
{
    // A missing or null payments key throws, and so does any element that is not an object,
    // failing the whole position.
    const QJsonArray elements = json::required(json::array(json, key), key);
    QList<QJsonObject> maps;
    maps.reserve(elements.size());
    for (const QJsonValue &element : elements)
        maps.append(json::elementObject(element));
    return maps;
}

} // namespace

PositionCashier PositionCashier::fromJson(const QJsonObject &json)
{
    PositionCashier position;
    position.id = json::integer(json, "id"_L1);
    position.outgoing = json::text(json, "outgoing"_L1);
    position.pickup = amountOrZero(json, "pickup"_L1);
    position.complement = json::text(json, "complement"_L1);
    position.startAmount = json::text(json, "start_amount"_L1);
    // The opener's object must be present, though a missing name inside it leaves openedBy empty.
    const QJsonObject openedBy = json::required(json::object(json, "opened_by"_L1), "opened_by"_L1);
    position.openedBy = json::text(openedBy, "name"_L1);
    position.total = json::anyAsText(json, "total"_L1);
    position.endAmount = amountOrZero(json, "end_amount"_L1);
    position.deposit = amountOrZero(json, "deposit"_L1);
    position.note = json::text(json, "note"_L1);
    position.createdAt = json::text(json, "created_at"_L1);
    position.updatedAt = json::text(json, "updated_at"_L1);
    position.closedAt = json::text(json, "closed_at"_L1);
    position.closing = amountOrZero(json, "closing"_L1);
    position.payments = mapsFrom(json, "payments"_L1);
    return position;
}

QJsonObject PositionCashier::toJson() const
{
    return {
        {"id"_L1, json::orNull(id)},
        {"opened_by"_L1, json::orNull(openedBy)},
        {"start_amount"_L1, json::orNull(startAmount)},
        {"outgoing"_L1, json::orNull(outgoing)},
        {"pickup"_L1, pickup},
        {"complement"_L1, json::orNull(complement)},
        {"total"_L1, total},
        {"end_amount"_L1, endAmount},
        {"closing"_L1, closing},
        {"deposit"_L1, deposit},
        {"note"_L1, json::orNull(note)},
        {"payments"_L1, json::arrayOf(payments)},
        {"created_at"_L1, json::orNull(createdAt)},
        {"updated_at"_L1, json::orNull(updatedAt)},
        {"closed_at"_L1, json::orNull(closedAt)},
    };
}

QList<PositionCashier> positionFromJsonArray(const QJsonArray &array)
{
    return json::listFromJsonArray<PositionCashier>(array);
}

} // namespace pdv
