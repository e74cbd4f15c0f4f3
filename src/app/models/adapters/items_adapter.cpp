/*
 * Maps an ItemPerProfessional to a four-field record: a total followed by three JSON lists, each
 * written whole through StoreValue::fromJson. On read, the lists are required.
 */
#include "items_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields ItemsAdapter::writeRecord(const ItemPerProfessional &record) const
{
    return {
        {0, records::field(record.total)},
        {1, records::field(record.professionals)},
        {2, records::field(record.items)},
        {3, records::field(record.professionalsTotal)},
    };
}

ItemPerProfessional ItemsAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    ItemPerProfessional record;
    // The total is a strict integer: a text total throws instead of converting.
    record.total = records::integer(fields, 0);
    // Unlike the other fields, a null or absent list throws StoreError, so a record lacking index
    // 1, 2 or 3 fails to read.
    record.professionals = records::list(fields, 1);
    record.items = records::list(fields, 2);
    record.professionalsTotal = records::list(fields, 3);
    return record;
}

} // namespace pdv
