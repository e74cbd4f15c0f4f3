/*
 * Converts a register-history row between its backend JSON object and the struct. The id is read
 * as an integer, the two timestamps are required, and the amounts and names are optional texts.
 */
#include "cashier.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

Cashier Cashier::fromJson(const QJsonObject &json)
{
    Cashier cashier;
    cashier.id = json::integer(json, "id"_L1);
    // created_at and updated_at both pass through json::required, so only these two of the row's
    // keys are required.
    cashier.createdAt = json::required(json::timestamp(json, "created_at"_L1), "created_at"_L1);
    cashier.updatedAt = json::required(json::timestamp(json, "updated_at"_L1), "updated_at"_L1);
    cashier.startAmount = json::text(json, "start_amount"_L1);
    cashier.totalAmount = json::text(json, "total_amount"_L1);
    cashier.openedByName = json::text(json, "opened_by_name"_L1);
    cashier.closedByName = json::text(json, "closed_by_name"_L1);
    cashier.endAmount = json::text(json, "end_amount"_L1);
    return cashier;
}

QJsonObject Cashier::toJson() const
{
    // Writes under the same keys that fromJson reads, with each member passed through
    // json::orNull.
    return {
        {"id"_L1, json::orNull(id)},
        {"created_at"_L1, json::orNull(createdAt)},
        {"opened_by_name"_L1, json::orNull(openedByName)},
        {"start_amount"_L1, json::orNull(startAmount)},
        {"updated_at"_L1, json::orNull(updatedAt)},
        {"closed_by_name"_L1, json::orNull(closedByName)},
        {"total_amount"_L1, json::orNull(totalAmount)},
        {"end_amount"_L1, json::orNull(endAmount)},
    };
}

QList<Cashier> cashiersFromJsonArray(const QJsonArray &array)
{
    return json::listFromJsonArray<Cashier>(array);
}

} // namespace pdv
