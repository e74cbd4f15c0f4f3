/*
 * Declares the store adapter for EntriesCashier under record type 14, with the overrides that map
 * its eleven fields.
 */
#pragma once

#include "app/models/entries_cashier.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class EntriesCashierAdapter : public storage::TypedRecordAdapter<EntriesCashier>
{
public:
    static constexpr int typeId = 14;

    EntriesCashierAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const EntriesCashier &line) const override;
    EntriesCashier readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
