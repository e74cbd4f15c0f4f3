/*
 * Declares the store adapter for Entries under record type 15. Its overrides give the base adapter
 * the field mapping.
 */
#pragma once

#include "app/models/entries.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class EntriesAdapter : public storage::TypedRecordAdapter<Entries>
{
public:
    static constexpr int typeId = 15;

    EntriesAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const Entries &entry) const override;
    Entries readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
