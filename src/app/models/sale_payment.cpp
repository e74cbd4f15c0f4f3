/*
 * Converts one payment of a sale between JSON and a SalePayment. Some fields get defaults when
 * absent: parcels becomes 0 and nsu the empty text. Those defaults are written back as values
 * rather than as null.
 */
#include "sale_payment.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

SalePayment SalePayment::fromJson(const QJsonObject &json)
{
    SalePayment payment;
    payment.id = json::integer(json, "id"_L1);
    // Absent instalments become 0, so toJson writes 0 and never null.
    payment.parcels = json::integer(json, "parcels"_L1).value_or(0);
    payment.amount = json::required(json::realFromText(json, "amount"_L1, false), "amount"_L1);
    // The method id is taken as text whatever JSON kind it arrives as.
    payment.paymentMethodId = json::anyAsText(json, "payment_method_id"_L1);
    payment.paymentMethodName = json::text(json, "payment_method_name"_L1);
    // An absent NSU becomes the empty text, which toJson writes as "" rather than null.
    payment.nsu = json::text(json, "nsu"_L1).value_or(QString());
    payment.sefazID = json::text(json, "payment_method_sefaz_id"_L1);
    return payment;
}

QJsonObject SalePayment::toJson() const
{
    // paymentMethodId and nsu are always written as plain strings. A missing method therefore goes
    // out as the text "null".
    return {
        {"id"_L1, json::orNull(id)},
        {"parcels"_L1, parcels},
        {"amount"_L1, amount},
        {"payment_method_id"_L1, paymentMethodId},
        {"payment_method_name"_L1, json::orNull(paymentMethodName)},
        {"nsu"_L1, nsu},
        {"payment_method_sefaz_id"_L1, json::orNull(sefazID)},
    };
}

QList<SalePayment> salePaymentsFromJsonArray(const QJsonArray &array)
{
    return json::listFromJsonArray<SalePayment>(array);
}

} // namespace pdv
