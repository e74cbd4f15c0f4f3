/*
 * Converts payment methods between JSON and the struct, with both id and name optional.
 */
#include "payment.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

Payment Payment::fromJson(const QJsonObject &json)
{
    Payment payment;
    payment.id = json::integer(json, "id"_L1);
    payment.name = json::text(json, "name"_L1);
    return payment;
}

QJsonObject Payment::toJson() const
{
    return {
        {"id"_L1, json::orNull(id)},
        {"name"_L1, json::orNull(name)},
    };
}

QCoro::Task<QList<Payment>> paymentFromJsonArray(QJsonArray array)
{
    // The body has no await, so the whole list is converted before the task completes.
    co_return json::listFromJsonArray<Payment>(array);
}

} // namespace pdv
