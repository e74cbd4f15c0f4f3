/*
 * Stores a register summary as five numbered fields: the debit, complement and pickup texts under
 * 0 to 2, and the cashier and payment lists under 3 and 4.
 */
#include "showcashier_adapter.h"

#include "record_fields.h"

namespace pdv {

// The two times are never set, so the record leaves them out.
storage::RecordFields ShowcashierAdapter::writeRecord(const ShowCashier &summary) const
{
    return {
        {0, records::field(summary.debits)},   {1, records::field(summary.complements)},
        {2, records::field(summary.pickups)},  {3, records::field(summary.cashier)},
        {4, records::field(summary.payments)},
    };
}

ShowCashier ShowcashierAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    // Designated initializers must follow the members' declaration order, so the fields appear
    // here in that order rather than by field number; the cashier and payment fields come back as
    // lists of maps.
    return ShowCashier({
        .cashier = records::listOfMaps(fields, 3),
        .complements = records::text(fields, 1),
        .debits = records::text(fields, 0),
        .payments = records::listOfMaps(fields, 4),
        .pickups = records::text(fields, 2),
    });
}

} // namespace pdv
