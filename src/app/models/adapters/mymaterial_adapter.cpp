/*
 * Maps a Mymaterial to a four-field record and back. The id and both quantities accept an integer
 * or a numeric text, and the name must be a text.
 */
#include "mymaterial_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields MymaterialAdapter::writeRecord(const Mymaterial &material) const
{
    return {
        {0, records::field(material.id)},
        {1, records::field(material.name)},
        {2, records::field(material.available)},
        {3, records::field(material.minimumQuantity)},
    };
}

Mymaterial MymaterialAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    Mymaterial material;
    material.id = records::integerOrText(fields, 0);
    material.name = records::text(fields, 1);
    // The quantities take only whole numbers: "5" reads as 5, but "5.5" leaves the field empty.
    material.available = records::integerOrText(fields, 2);
    material.minimumQuantity = records::integerOrText(fields, 3);
    return material;
}

} // namespace pdv
