/*
 * Maps an EntriesCashier line to an eleven-field record and back. The amount and the description
 * are texts the model always holds, so they are written with textField, never as null. On read, a
 * missing value falls back to the model's default. The two flags accept a truth value or a text.
 */
#include "entries_cashier_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields EntriesCashierAdapter::writeRecord(const EntriesCashier &line) const
{
    // textField stores even an unset model text as a text value, so indexes 2 and 6 are never null
    // in a record this writes.
    return {
        {0, records::field(line.id)},
        {1, records::field(line.saleId)},
        {2, records::textField(line.amount)},
        {3, records::field(line.category)},
        {4, records::field(line.paymentMethod)},
        {5, records::field(line.charged)},
        {6, records::textField(line.description)},
        {7, records::field(line.operation)},
        {8, records::field(line.isSale)},
        {9, records::field(line.canDelete)},
        {10, records::field(line.createdAt)},
    };
}

EntriesCashier EntriesCashierAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    // A default-built line supplies the fallbacks for the two always-held texts when their field
    // is null or absent.
    const EntriesCashier defaults;
    EntriesCashier line;
    line.id = records::integerOrText(fields, 0);
    line.saleId = records::integerOrText(fields, 1);
    line.amount = records::text(fields, 2).value_or(defaults.amount);
    line.category = records::text(fields, 3);
    line.paymentMethod = records::text(fields, 4);
    line.charged = records::text(fields, 5);
    line.description = records::text(fields, 6).value_or(defaults.description);
    line.operation = records::text(fields, 7);
    // Only the exact text "true" gives true. For example, "True" or "1" gives false, and a stored
    // truth value is kept as it is.
    line.isSale = records::booleanOrText(fields, 8);
    line.canDelete = records::booleanOrText(fields, 9);
    line.createdAt = records::dateTime(fields, 10);
    return line;
}

} // namespace pdv
