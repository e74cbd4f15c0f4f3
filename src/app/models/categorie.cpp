/*
 * Converts a finance category between its backend JSON object and the struct. Both the id and the
 * name are optional, and the array helper converts a whole list.
 */
#include "categorie.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

Categorie Categorie::fromJson(const QJsonObject &json)
{
    Categorie categorie;
    categorie.id = json::integer(json, "id"_L1);
    categorie.name = json::text(json, "name"_L1);
    return categorie;
}

QJsonObject Categorie::toJson() const
{
    return {
        {"id"_L1, json::orNull(id)},
        {"name"_L1, json::orNull(name)},
    };
}

QList<Categorie> categoriesFromJsonArray(const QJsonArray &array)
{
    return json::listFromJsonArray<Categorie>(array);
}

} // namespace pdv
