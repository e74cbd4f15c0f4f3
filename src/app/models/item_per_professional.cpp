/*
 * Writes the report record as a JSON object: an empty total becomes null and the three arrays go
 * out as they are.
 */
#include "item_per_professional.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

QJsonObject ItemPerProfessional::toJson() const
{
    return {
        {"total"_L1, json::orNull(total)},
        {"professionals"_L1, professionals},
        {"items"_L1, items},
        {"professionals_total"_L1, professionalsTotal},
    };
}

} // namespace pdv
