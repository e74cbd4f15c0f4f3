/*
 * Converts a card brand between its backend JSON object and the struct, and turns a JSON array
 * into a list of brands inside a coroutine task.
 */
#include "credit.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

Credit Credit::fromJson(const QJsonObject &json)
{
    Credit credit;
    credit.id = json::integer(json, "id"_L1);
    credit.name = json::text(json, "name"_L1);
    credit.imageUrl = json::text(json, "image_url"_L1);
    return credit;
}

QJsonObject Credit::toJson() const
{
    return {
        {"id"_L1, json::orNull(id)},
        {"name"_L1, json::orNull(name)},
        {"image_url"_L1, json::orNull(imageUrl)},
    };
}

// The array is taken by value, so it is copied into the coroutine frame rather than referring to
// an object the caller might drop before the task is awaited.
QCoro::Task<QList<Credit>> creditFromJsonArray(QJsonArray array)
{
    co_return json::listFromJsonArray<Credit>(array);
}

} // namespace pdv
