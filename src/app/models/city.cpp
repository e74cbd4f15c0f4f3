/*
 * Converts a city between its backend JSON object and the struct, with both fields optional, and
 * turns a JSON array into a list of cities.
 */
#include "city.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

City City::fromJson(const QJsonObject &json)
{
    City city;
    city.id = json::integer(json, "id"_L1);
    city.name = json::text(json, "name"_L1);
    return city;
}

QJsonObject City::toJson() const
{
    return {
        {"id"_L1, json::orNull(id)},
        {"name"_L1, json::orNull(name)},
    };
}

QList<City> citiesFromJsonArray(const QJsonArray &array)
{
    return json::listFromJsonArray<City>(array);
}

} // namespace pdv
