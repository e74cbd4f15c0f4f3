/*
 * Builds one register line from a backend object and writes it back as JSON, with the json_reader
 * kind tests doing every read. A missing category or payment method becomes "-", a missing
 * description "-" and a missing amount "0.0". The creator's object and the creation time are
 * required, and a missing one throws ModelError. The two flags go through a local text reader
 * instead of json::boolean, because the backend sends them as texts.
 */
#include "entries_cashier.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

std::optional<QString> nameOf(const QJsonObject &json, QLatin1StringView key)
{
    // Unlike nameOrDash, this needs the owner's object: a missing or null one throws ModelError
    // naming the key, while a present owner without a name gives an empty field.
    return json::text(json::required(json::object(json, key), key), "name"_L1);
}

std::optional<QString> nameOrDash(const QJsonObject &json, QLatin1StringView key)
{
    const std::optional<QJsonObject> owner = json::object(json, key);
    if (!owner)
        return QStringLiteral("-");
    return json::text(*owner, "name"_L1);
}

// The backend sends these flags as the texts "true" and "false"; anything else, a JSON truth
// value included, says nothing about the line.
std::optional<bool> flagFromText(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        return std::nullopt;
    if (value.toString() == "true"_L1)
        return true;
    if (value.toString() == "false"_L1)
        return false;
    return std::nullopt;
}

} // namespace

EntriesCashier EntriesCashier::fromJson(const QJsonObject &json)
{
    EntriesCashier line;
    line.id = json::integer(json, "id"_L1);
    line.saleId = json::integer(json, "sale_id"_L1);
    line.category = nameOrDash(json, "category"_L1);
    line.paymentMethod = nameOrDash(json, "payment_method"_L1);
    line.charged = nameOf(json, "created_by"_L1);
    line.description = json::text(json, "description"_L1).value_or(QStringLiteral("-"));
    line.operation = json::text(json, "operation"_L1);
    line.amount = json::text(json, "amount"_L1).value_or(QStringLiteral("0.0"));
    line.isSale = flagFromText(json, "is_sale"_L1);
    line.canDelete = flagFromText(json, "can_delete"_L1);
    // The timestamp reader also throws when the text does not fit its form, so a line that
    // converts always carries a creation time.
    line.createdAt = json::required(json::timestamp(json, "created_at"_L1), "created_at"_L1);
    return line;
}

QJsonObject EntriesCashier::toJson() const
{
    return {
        {"id"_L1, json::orNull(id)},
        {"sale_id"_L1, json::orNull(saleId)},
        {"amount"_L1, amount},
        {"category"_L1, json::orNull(category)},
        {"payment_method"_L1, json::orNull(paymentMethod)},
        {"charged"_L1, json::orNull(charged)},
        {"description"_L1, description},
        {"operation"_L1, json::orNull(operation)},
        {"isSale"_L1, json::orNull(isSale)},
        {"can_delete"_L1, json::orNull(canDelete)},
        {"created_at"_L1, json::orNull(createdAt)},
    };
}

QList<EntriesCashier> entriesCashierFromJsonArray(const QJsonArray &array)
{
    return json::listFromJsonArray<EntriesCashier>(array);
}

} // namespace pdv
