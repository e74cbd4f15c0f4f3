#include "position_cashier_adapter.h"

#include "record_fields.h"

namespace pdv {

namespace {

// The amounts that always hold a text keep their default when the record has none.
QString textOr(const storage::RecordFieldMap &fields, quint8 index, const QString &fallback)
{
    return records::text(fields, index).value_or(fallback);
}

} // namespace

// The record leaves out the closing figures, the note and the times: a position read back
// has them at their defaults.
storage::RecordFields PositionCashierAdapter::writeRecord(const PositionCashier &position) const
{
    return {
        {0, records::field(position.id)},          {1, records::field(position.openedBy)},
        {2, records::field(position.startAmount)}, {3, records::field(position.outgoing)},
        {4, records::textField(position.pickup)},  {5, records::field(position.complement)},
        {6, records::textField(position.total)},   {7, records::textField(position.endAmount)},
        {8, records::field(position.payments)},
    };
}

PositionCashier PositionCashierAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    const PositionCashier defaults;
    PositionCashier position;
    position.id = records::integerOrText(fields, 0);
    position.openedBy = records::text(fields, 1);
    position.startAmount = records::text(fields, 2);
    position.outgoing = records::text(fields, 3);
    position.pickup = textOr(fields, 4, defaults.pickup);
    position.complement = records::text(fields, 5);
    position.total = textOr(fields, 6, defaults.total);
    position.endAmount = textOr(fields, 7, defaults.endAmount);
    position.payments = records::listOfMaps(fields, 8);
    return position;
}

} // namespace pdv
