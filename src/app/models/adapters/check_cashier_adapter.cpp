/*
 * Maps a CheckCashier to a three-field record and reads it back. The id accepts an integer or a
 * numeric text, while the date and amount must be stored with their exact kinds.
 */
#include "check_cashier_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields CheckCashierAdapter::writeRecord(const CheckCashier &check) const
{
    return {
        {0, records::field(check.id)},
        {1, records::field(check.createdAt)},
        {2, records::field(check.startAmount)},
    };
}

CheckCashier CheckCashierAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    CheckCashier check;
    check.id = records::integerOrText(fields, 0);
    // A non-null value here that is not a date-time throws StoreError and fails the whole read.
    check.createdAt = records::dateTime(fields, 1);
    check.startAmount = records::text(fields, 2);
    return check;
}

} // namespace pdv
