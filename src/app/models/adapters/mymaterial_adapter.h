/*
 * Declares the store adapter for Mymaterial under record type 3. Its overrides give
 * TypedRecordAdapter the field mapping.
 */
#pragma once

#include "app/models/mymaterial.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class MymaterialAdapter : public storage::TypedRecordAdapter<Mymaterial>
{
public:
    static constexpr int typeId = 3;

    MymaterialAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const Mymaterial &material) const override;
    Mymaterial readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
