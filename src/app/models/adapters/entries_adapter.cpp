/*
 * Maps an Entries value to an eighteen-field record and back. Its seven id fields come first, then
 * the amount, the texts and the four date-times. Each id is read with integerOrText, so numeric
 * texts convert. The amount and the dates are strict: a value of another kind throws StoreError
 * and fails the read.
 */
#include "entries_adapter.h"

#include "record_fields.h"

namespace pdv {

// The creator object is left out (its name has a field of its own): an entry read back has
// an empty one.
storage::RecordFields EntriesAdapter::writeRecord(const Entries &entry) const
{
    // Indexes 0 to 17 are fixed by position here and in readRecord, so a new field must take an
    // unused index on both sides.
    return {
        {0, records::field(entry.id)},
        {1, records::field(entry.unitId)},
        {2, records::field(entry.categoryId)},
        {3, records::field(entry.createdById)},
        {4, records::field(entry.cashierId)},
        {5, records::field(entry.paymentMetodId)},
        {6, records::field(entry.relatableId)},
        {7, records::field(entry.amount)},
        {8, records::field(entry.description)},
        {9, records::field(entry.status)},
        {10, records::field(entry.relatableType)},
        {11, records::field(entry.operation)},
        {12, records::field(entry.paymentMethodName)},
        {13, records::field(entry.createdByName)},
        {14, records::field(entry.createdAt)},
        {15, records::field(entry.updatedAt)},
        {16, records::field(entry.dueDate)},
        {17, records::field(entry.deletedAt)},
    };
}

Entries EntriesAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    Entries entry;
    // For example, a cashierId stored as the text "7" reads as 7, while "abc" leaves it empty
    // without failing.
    entry.id = records::integerOrText(fields, 0);
    entry.unitId = records::integerOrText(fields, 1);
    entry.categoryId = records::integerOrText(fields, 2);
    entry.createdById = records::integerOrText(fields, 3);
    entry.cashierId = records::integerOrText(fields, 4);
    entry.paymentMetodId = records::integerOrText(fields, 5);
    entry.relatableId = records::integerOrText(fields, 6);
    // The strict real rule does no conversion: an amount stored as the integer 10, or as a text,
    // throws instead of becoming 10.0.
    entry.amount = records::real(fields, 7);
    entry.description = records::text(fields, 8);
    entry.status = records::text(fields, 9);
    entry.relatableType = records::text(fields, 10);
    entry.operation = records::text(fields, 11);
    entry.paymentMethodName = records::text(fields, 12);
    entry.createdByName = records::text(fields, 13);
    // A null or absent date leaves the member empty. Any kind other than a date-time throws.
    entry.createdAt = records::dateTime(fields, 14);
    entry.updatedAt = records::dateTime(fields, 15);
    entry.dueDate = records::dateTime(fields, 16);
    entry.deletedAt = records::dateTime(fields, 17);
    return entry;
}

} // namespace pdv
