/*
 * Declares the store adapter for PositionCashier under record type 12. The protected overrides
 * convert between the model and its nine record fields.
 */
#pragma once

#include "app/models/position_cashier.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class PositionCashierAdapter : public storage::TypedRecordAdapter<PositionCashier>
{
public:
    static constexpr int typeId = 12;

    PositionCashierAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const PositionCashier &position) const override;
    PositionCashier readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
