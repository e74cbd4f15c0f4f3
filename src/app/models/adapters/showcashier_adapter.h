/*
 * Declares the storage adapter for the register summary: it is given record type 13 through the
 * base constructor and overrides the write and read conversions.
 */
#pragma once

#include "app/models/show_cashier.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class ShowcashierAdapter : public storage::TypedRecordAdapter<ShowCashier>
{
public:
    static constexpr int typeId = 13;

    ShowcashierAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const ShowCashier &summary) const override;
    ShowCashier readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
