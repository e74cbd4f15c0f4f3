/*
 * Reads an appointment or a history entry from a backend JSON object and writes it back under the
 * same snake_case keys. fromJson reads the ids as integers and every other field but one as text,
 * all of them optional. created_at is parsed as a timestamp and goes through json::required.
 * toJson passes each member through json::orNull.
 */
#include "appoitment_model.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

AppoitmentModel AppoitmentModel::fromJson(const QJsonObject &json)
{
    AppoitmentModel appointment;
    appointment.id = json::integer(json, "id"_L1);
    appointment.customerId = json::integer(json, "customer_id"_L1);
    appointment.professionalId = json::integer(json, "professional_id"_L1);
    appointment.serviceId = json::integer(json, "service_id"_L1);
    appointment.createdById = json::integer(json, "created_by_id"_L1);
    appointment.updatedById = json::integer(json, "updated_by_id"_L1);
    appointment.note = json::text(json, "note"_L1);
    appointment.status = json::text(json, "status"_L1);
    appointment.startedAt = json::text(json, "started_at"_L1);
    appointment.endedAt = json::text(json, "ended_at"_L1);
    appointment.deletedAt = json::text(json, "deleted_at"_L1);
    appointment.customerFederalTaxId = json::text(json, "customer_federal_tax_id"_L1);
    appointment.customerName = json::text(json, "customer_name"_L1);
    appointment.customerPhone = json::text(json, "customer_phone"_L1);
    appointment.customerEmail = json::text(json, "customer_email"_L1);
    appointment.userName = json::text(json, "user_name"_L1);
    appointment.changesToText = json::text(json, "changes_to_text"_L1);
    // created_at is the only field wrapped in json::required and the only one parsed into a
    // QDateTime; the start, end and deletion times above are read as plain text and never parsed
    // here.
    appointment.createdAt = json::required(json::timestamp(json, "created_at"_L1), "created_at"_L1);
    return appointment;
}

QJsonObject AppoitmentModel::toJson() const
{
    // Uses the same keys that fromJson reads. The order of this list has no effect, because a
    // QJsonObject keeps its keys sorted.
    return {
        {"id"_L1, json::orNull(id)},
        {"customer_id"_L1, json::orNull(customerId)},
        {"customer_name"_L1, json::orNull(customerName)},
        {"customer_federal_tax_id"_L1, json::orNull(customerFederalTaxId)},
        {"customer_email"_L1, json::orNull(customerEmail)},
        {"customer_phone"_L1, json::orNull(customerPhone)},
        {"professional_id"_L1, json::orNull(professionalId)},
        {"service_id"_L1, json::orNull(serviceId)},
        {"note"_L1, json::orNull(note)},
        {"status"_L1, json::orNull(status)},
        {"started_at"_L1, json::orNull(startedAt)},
        {"ended_at"_L1, json::orNull(endedAt)},
        {"deleted_at"_L1, json::orNull(deletedAt)},
        {"created_by_id"_L1, json::orNull(createdById)},
        {"updated_by_id"_L1, json::orNull(updatedById)},
        {"created_at"_L1, json::orNull(createdAt)},
        {"user_name"_L1, json::orNull(userName)},
        {"changes_to_text"_L1, json::orNull(changesToText)},
    };
}

// Turns the whole array into appointments with the shared json::listFromJsonArray helper, one list
// item per array element.
QList<AppoitmentModel> appointementsFromJsonArray(const QJsonArray &array)
{
    return json::listFromJsonArray<AppoitmentModel>(array);
}

} // namespace pdv
