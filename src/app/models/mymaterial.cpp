/*
 * Converts a stock material between the backend's JSON and the struct. Every field is optional: a
 * missing or null key gives an empty field, a value of the wrong kind throws ModelError, and
 * toJson writes empty fields back as null.
 */
#include "mymaterial.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

Mymaterial Mymaterial::fromJson(const QJsonObject &json)
{
    Mymaterial material;
    material.id = json::integer(json, "id"_L1);
    material.available = json::integer(json, "available"_L1);
    material.minimumQuantity = json::integer(json, "minimum_quantity"_L1);
    material.name = json::text(json, "name"_L1);
    return material;
}

QJsonObject Mymaterial::toJson() const
{
    return {
        {"id"_L1, json::orNull(id)},
        {"name"_L1, json::orNull(name)},
        {"available"_L1, json::orNull(available)},
        {"minimum_quantity"_L1, json::orNull(minimumQuantity)},
    };
}

QList<Mymaterial> mymaterialsFromJsonArray(const QJsonArray &array)
{
    return json::listFromJsonArray<Mymaterial>(array);
}

} // namespace pdv
