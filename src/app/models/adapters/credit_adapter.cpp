/*
 * Maps a Credit to a three-field record, id, name and image URL, and reads it back. The id accepts
 * an integer or a numeric text.
 */
#include "credit_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields CreditAdapter::writeRecord(const Credit &credit) const
{
    return {
        {0, records::field(credit.id)},
        {1, records::field(credit.name)},
        {2, records::field(credit.imageUrl)},
    };
}

Credit CreditAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    Credit credit;
    credit.id = records::integerOrText(fields, 0);
    credit.name = records::text(fields, 1);
    credit.imageUrl = records::text(fields, 2);
    return credit;
}

} // namespace pdv
