/*
 * Converts between a Sale and the backend's JSON object. fromJson reads each field and builds the
 * nested lines and payments through their own readers. toJson writes a smaller set of keys than
 * fromJson reads: the customer, emission time and professional are left out, and the cancellation
 * fields go out under other names ("reason", "canceled_at", "canceled_by"). Its output therefore
 * does not read back into the same Sale.
 */
#include "sale.h"

#include "json_reader.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

// "customer" comes either as the customer object or as a bare name.
void readCustomer(const QJsonObject &json, Sale &sale)
{
    const QLatin1StringView key("customer");
    // An object gives the name from its "short_name" and the id from its "id". Any other value is
    // read as the name and the id is set to 0. For example, {"customer":{"id":7,"short_name":"X"}}
    // gives "X" and 7, while {"customer":"X"} gives "X" and 0.
    if (json.value(key).isObject()) {
        const QJsonObject customer = json.value(key).toObject();
        sale.customer = json::text(customer, "short_name"_L1);
        sale.customerId = json::integer(customer, "id"_L1);
        return;
    }
    sale.customer = json::text(json, key);
    sale.customerId = 0;
}

// Writes each record's own toJson in list order. An empty list gives an empty array.
template <class Record> QJsonArray jsonArrayOf(const QList<Record> &records)
{
    QJsonArray array;
    for (const Record &record : records)
        array.append(record.toJson());
    return array;
}

} // namespace

Sale Sale::fromJson(const QJsonObject &json)
{
    Sale sale;
    sale.id = json::integer(json, "id"_L1);
    sale.createdById = json::integer(json, "created_by_id"_L1);
    sale.canceledById = json::integer(json, "canceled_by_id"_L1);
    sale.cashierId = json::integer(json, "cashier_id"_L1);
    sale.createdAt = json::timestamp(json, "created_at"_L1);
    sale.emissionAt = json::isoDateTime(json, "emission_at"_L1);
    sale.outAt = json::isoDateTime(json, "out_at"_L1);
    sale.status = json::text(json, "status"_L1);
    readCustomer(json, sale);
    sale.customerFederalTaxId = json::text(json, "customer_federal_tax_id"_L1);
    sale.professionalName = json::text(json, "professional_name"_L1);
    sale.authorizationXml = json::text(json, "authorization_xml"_L1);
    sale.accessKey = json::text(json, "access_key"_L1);
    sale.reasonForCancel = json::text(json, "reason_for_cancel"_L1);
    sale.cancelXml = json::text(json, "cancel_xml"_L1);
    sale.total = json::amountOrZero(json, "total"_L1);
    sale.subtotal = json::amountOrZero(json, "subtotal"_L1);
    sale.discount = json::amountOrZero(json, "discount"_L1);
    // When the "sale_items" array is absent, value_or passes an empty array, so the sale has no
    // lines rather than failing.
    sale.saleItems =
        saleItemsFromJsonArray(json::array(json, "sale_items"_L1).value_or(QJsonArray()));
    sale.salePayments =
        salePaymentsFromJsonArray(json::array(json, "sale_payments"_L1).value_or(QJsonArray()));
    // The seller is kept as the whole object and is never taken apart.
    sale.salesman = json::object(json, "salesman"_L1);
    return sale;
}

QJsonObject Sale::toJson() const
{
    // "status", "total", "subtotal" and "discount" use the same keys fromJson reads. The
    // cancellation fields are renamed here, so a Sale serialised and parsed again loses its
    // reason, time and canceller.
    return {
        {"id"_L1, json::orNull(id)},
        {"status"_L1, json::orNull(status)},
        {"total"_L1, total},
        {"subtotal"_L1, subtotal},
        {"discount"_L1, discount},
        {"created_at"_L1, json::orNull(createdAt)},
        {"created_by_id"_L1, json::orNull(createdById)},
        {"sale_items"_L1, jsonArrayOf(saleItems)},
        {"sale_payments"_L1, jsonArrayOf(salePayments)},
        {"authorization_xml"_L1, json::orNull(authorizationXml)},
        {"access_key"_L1, json::orNull(accessKey)},
        {"reason"_L1, json::orNull(reasonForCancel)},
        {"cancel_xml"_L1, json::orNull(cancelXml)},
        {"canceled_at"_L1, json::orNull(outAt)},
        {"canceled_by"_L1, json::orNull(canceledById)},
        {"cashier_id"_L1, json::orNull(cashierId)},
        {"salesman"_L1, json::orNull(salesman)},
    };
}

bool Sale::hasProducts() const
{
    // The comparison is exact and case-sensitive. A line without an item type never matches,
    // because an empty optional compares unequal to any text. A sale with no lines gives false.
    return std::any_of(saleItems.cbegin(), saleItems.cend(), [](const SaleItem &item) {
        return item.itemType == QLatin1StringView("Product");
    });
}

QList<Sale> salesFromJsonArray(const QJsonArray &array)
{
    // Uses the shared list reader with Sale as the record type, so each element goes through
    // Sale::fromJson.
    return json::listFromJsonArray<Sale>(array);
}

} // namespace pdv
