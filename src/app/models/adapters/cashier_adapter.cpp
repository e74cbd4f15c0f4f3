/*
 * Converts a Cashier to and from the numbered fields of a store record. writeRecord puts each
 * model field under a fixed index from 0 to 7, and readRecord takes each index back with the read
 * rule that matches the kind stored there.
 */
#include "cashier_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields CashierAdapter::writeRecord(const Cashier &cashier) const
{
    // These indexes must match the ones readRecord reads. Moving one on only one side would put a
    // value in the wrong member, or throw StoreError when the kinds differ.
    return {
        {0, records::field(cashier.id)},           {1, records::field(cashier.createdAt)},
        {2, records::field(cashier.openedByName)}, {3, records::field(cashier.startAmount)},
        {4, records::field(cashier.updatedAt)},    {5, records::field(cashier.closedByName)},
        {6, records::field(cashier.totalAmount)},  {7, records::field(cashier.endAmount)},
    };
}

Cashier CashierAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    Cashier cashier;
    // A text id such as " 42 " still reads as 42. A text that is not a whole number leaves the id
    // empty instead of failing.
    cashier.id = records::integerOrText(fields, 0);
    cashier.createdAt = records::dateTime(fields, 1);
    cashier.openedByName = records::text(fields, 2);
    cashier.startAmount = records::text(fields, 3);
    cashier.updatedAt = records::dateTime(fields, 4);
    cashier.closedByName = records::text(fields, 5);
    cashier.totalAmount = records::text(fields, 6);
    cashier.endAmount = records::text(fields, 7);
    return cashier;
}

} // namespace pdv
