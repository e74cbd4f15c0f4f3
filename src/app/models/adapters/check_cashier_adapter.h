/*
 * Declares the store adapter for CheckCashier under record type 11. Its overrides give
 * TypedRecordAdapter the mapping between the model and the record.
 */
#pragma once

#include "app/models/check_cashier.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class CheckCashierAdapter : public storage::TypedRecordAdapter<CheckCashier>
{
public:
    static constexpr int typeId = 11;

    CheckCashierAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const CheckCashier &check) const override;
    CheckCashier readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
