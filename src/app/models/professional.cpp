/*
 * Converts a staff member between the backend's JSON and the struct, reading each of its six keys
 * with the kind tests of json_reader. An absent or null key leaves the field empty, a value of the
 * wrong kind throws ModelError, and toJson writes empty fields back as null.
 */
#include "professional.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

Professional Professional::fromJson(const QJsonObject &json)
{
    Professional professional;
    professional.id = json::integer(json, "id"_L1);
    professional.name = json::text(json, "name"_L1);
    professional.profile = json::text(json, "profile"_L1);
    professional.avatarUrl = json::text(json, "avatar_url"_L1);
    professional.email = json::text(json, "email"_L1);
    professional.username = json::text(json, "username"_L1);
    return professional;
}

QJsonObject Professional::toJson() const
{
    return {
        {"id"_L1, json::orNull(id)},           {"name"_L1, json::orNull(name)},
        {"profile"_L1, json::orNull(profile)}, {"avatar_url"_L1, json::orNull(avatarUrl)},
        {"email"_L1, json::orNull(email)},     {"username"_L1, json::orNull(username)},
    };
}

QList<Professional> professionalsFromJsonArray(const QJsonArray &array)
{
    return json::listFromJsonArray<Professional>(array);
}

} // namespace pdv
