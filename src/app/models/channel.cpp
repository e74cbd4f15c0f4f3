/*
 * Writes a channel's id and name into a JSON object under the keys id and name.
 */
#include "channel.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

QJsonObject Channel::toJson() const
{
    return {
        {"id"_L1, json::orNull(id)},
        {"name"_L1, json::orNull(name)},
    };
}

} // namespace pdv
