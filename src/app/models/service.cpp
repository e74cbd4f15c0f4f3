/*
 * Converts a catalogue service between the backend's JSON and a Service. Ids and "available" are
 * read as integers. Everything else, including the amount, stays as text, so a price here is never
 * turned into a number. toJson writes back the same thirteen keys fromJson reads.
 */
#include "service.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

Service Service::fromJson(const QJsonObject &json)
{
    Service service;
    service.id = json::integer(json, "id"_L1);
    // "available" is read as an integer, not a boolean, and written back as one.
    service.available = json::integer(json, "available"_L1);
    service.courtesyId = json::integer(json, "courtesy_id"_L1);
    service.name = json::text(json, "name"_L1);
    // The amount is kept as the backend's text. Anything that computes with it has to convert it
    // first.
    service.amount = json::text(json, "amount"_L1);
    service.originId = json::text(json, "origin_id"_L1);
    service.photoUrl = json::text(json, "photo_url"_L1);
    service.cfop = json::text(json, "cfop"_L1);
    service.ncm = json::text(json, "ncm"_L1);
    service.csosnId = json::text(json, "csosn_id"_L1);
    service.pisId = json::text(json, "pis_id"_L1);
    service.cofinsId = json::text(json, "cofins_id"_L1);
    service.measurementId = json::text(json, "measurement_id"_L1);
    return service;
}

QJsonObject Service::toJson() const
{
    // The keys match those fromJson reads. Their order here does not matter, because QJsonObject
    // keeps its keys sorted.
    return {
        {"id"_L1, json::orNull(id)},
        {"available"_L1, json::orNull(available)},
        {"name"_L1, json::orNull(name)},
        {"amount"_L1, json::orNull(amount)},
        {"origin_id"_L1, json::orNull(originId)},
        {"photo_url"_L1, json::orNull(photoUrl)},
        {"ncm"_L1, json::orNull(ncm)},
        {"cfop"_L1, json::orNull(cfop)},
        {"measurement_id"_L1, json::orNull(measurementId)},
        {"csosn_id"_L1, json::orNull(csosnId)},
        {"pis_id"_L1, json::orNull(pisId)},
        {"cofins_id"_L1, json::orNull(cofinsId)},
        {"courtesy_id"_L1, json::orNull(courtesyId)},
    };
}

QList<Service> servicesFromJsonArray(const QJsonArray &array)
{
    // Each element is read through Service::fromJson.
    return json::listFromJsonArray<Service>(array);
}

} // namespace pdv
