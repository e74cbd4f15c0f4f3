/*
 * Converts a Brazilian state between JSON and a Statie, reading and writing the same three keys.
 */
#include "statie.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

Statie Statie::fromJson(const QJsonObject &json)
{
    Statie statie;
    statie.id = json::integer(json, "id"_L1);
    statie.shortName = json::text(json, "short_name"_L1);
    statie.fullName = json::text(json, "full_name"_L1);
    return statie;
}

QJsonObject Statie::toJson() const
{
    return {
        {"id"_L1, json::orNull(id)},
        {"short_name"_L1, json::orNull(shortName)},
        {"full_name"_L1, json::orNull(fullName)},
    };
}

QList<Statie> statesFromJsonArray(const QJsonArray &array)
{
    // Each element is read through Statie::fromJson.
    return json::listFromJsonArray<Statie>(array);
}

} // namespace pdv
