/*
 * Reads a finance entry from the backend JSON and writes it back. The amount, the due date and
 * three timestamps go through typed readers. created_at, updated_at and the created_by object must
 * be present. The payment method's name is taken from the nested payment_method object.
 */
#include "entries.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

// Only a sale's entry carries its payment method as an object; manual entries send anything
// else, or nothing.
std::optional<QString> paymentMethodNameFrom(const QJsonObject &json)
{
    const QJsonValue method = json.value("payment_method"_L1);
    // Any value that is not an object gives the fixed text NDA, and that includes null and a
    // missing key. As a result, every entry read here carries some method name.
    if (!method.isObject())
        return QStringLiteral("NDA");
    return json::text(method.toObject(), "name"_L1);
}

} // namespace

Entries Entries::fromJson(const QJsonObject &json)
{
    Entries entry;
    entry.id = json::integer(json, "id"_L1);
    entry.unitId = json::integer(json, "unit_id"_L1);
    entry.categoryId = json::integer(json, "category_id"_L1);
    entry.createdById = json::integer(json, "created_by_id"_L1);
    entry.cashierId = json::integer(json, "cashier_id"_L1);
    entry.paymentMetodId = json::integer(json, "payment_metod_id"_L1);
    entry.relatableId = json::integer(json, "relatable_id"_L1);
    entry.amount = json::realFromText(json, "amount"_L1, true);
    entry.description = json::text(json, "description"_L1);
    entry.status = json::text(json, "status"_L1);
    entry.relatableType = json::text(json, "relatable_type"_L1);
    entry.operation = json::text(json, "operation"_L1);
    entry.paymentMethodName = paymentMethodNameFrom(json);
    entry.createdByName = json::text(json, "created_by_name"_L1);
    entry.createdAt = json::required(json::timestamp(json, "created_at"_L1), "created_at"_L1);
    entry.updatedAt = json::required(json::timestamp(json, "updated_at"_L1), "updated_at"_L1);
    entry.dueDate = json::date(json, "due_date"_L1);
    entry.deletedAt = json::timestamp(json, "deleted_at"_L1);
    // created_by must be present as an object. The whole object is kept and written back as it is,
    // next to the flat created_by_id and created_by_name.
    entry.createdBy = json::required(json::object(json, "created_by"_L1), "created_by"_L1);
    return entry;
}

QJsonObject Entries::toJson() const
{
    // The method name goes out under payment_method_name, a key that fromJson does not read. The
    // other keys match the ones fromJson reads, payment_metod_id included.
    return {
        {"id"_L1, json::orNull(id)},
        {"unit_id"_L1, json::orNull(unitId)},
        {"category_id"_L1, json::orNull(categoryId)},
        {"created_by_id"_L1, json::orNull(createdById)},
        {"cashier_id"_L1, json::orNull(cashierId)},
        {"payment_metod_id"_L1, json::orNull(paymentMetodId)},
        {"relatable_id"_L1, json::orNull(relatableId)},
        {"amount"_L1, json::orNull(amount)},
        {"description"_L1, json::orNull(description)},
        {"status"_L1, json::orNull(status)},
        {"relatable_type"_L1, json::orNull(relatableType)},
        {"operation"_L1, json::orNull(operation)},
        {"payment_method_name"_L1, json::orNull(paymentMethodName)},
        {"created_by_name"_L1, json::orNull(createdByName)},
        {"created_at"_L1, json::orNull(createdAt)},
        {"updated_at"_L1, json::orNull(updatedAt)},
        {"due_date"_L1, json::orNull(dueDate)},
        {"deleted_at"_L1, json::orNull(deletedAt)},
        {"created_by"_L1, createdBy},
    };
}

QList<Entries> entriesFromJsonArray(const QJsonArray &array)
{
    return json::listFromJsonArray<Entries>(array);
}

} // namespace pdv
