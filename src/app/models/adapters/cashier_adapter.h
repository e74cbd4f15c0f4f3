/*
 * Declares the store adapter for Cashier under record type 5. Its two protected overrides give
 * TypedRecordAdapter the field mapping.
 */
#pragma once

#include "app/models/cashier.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class CashierAdapter : public storage::TypedRecordAdapter<Cashier>
{
public:
    static constexpr int typeId = 5;

    CashierAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const Cashier &cashier) const override;
    Cashier readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
