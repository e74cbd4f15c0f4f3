/*
 * Reads the open-register check's answer from JSON: its id, opening time and start amount. None of
 * the three goes through json::required, unlike the timestamps of a history row.
 */
#include "check_cashier.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

CheckCashier CheckCashier::fromJson(const QJsonObject &json)
{
    CheckCashier check;
    check.id = json::integer(json, "id"_L1);
    check.createdAt = json::timestamp(json, "created_at"_L1);
    check.startAmount = json::text(json, "start_amount"_L1);
    return check;
}

QJsonObject CheckCashier::toJson() const
{
    return {
        {"cashier"_L1, json::orNull(id)},
        {"created_at"_L1, json::orNull(createdAt)},
        {"start_amount"_L1, json::orNull(startAmount)},
    };
}

} // namespace pdv
