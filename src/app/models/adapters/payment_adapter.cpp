/*
 * Maps a Payment to a two-field record, id and name, and reads it back. The id accepts an integer
 * or a numeric text.
 */
#include "payment_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields PaymentAdapter::writeRecord(const Payment &payment) const
{
    return {
        {0, records::field(payment.id)},
        {1, records::field(payment.name)},
    };
}

Payment PaymentAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    Payment payment;
    payment.id = records::integerOrText(fields, 0);
    payment.name = records::text(fields, 1);
    return payment;
}

} // namespace pdv
