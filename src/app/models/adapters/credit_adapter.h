/*
 * Declares the store adapter for Credit under record type 10, with the two overrides that map its
 * fields.
 */
#pragma once

#include "app/models/credit.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class CreditAdapter : public storage::TypedRecordAdapter<Credit>
{
public:
    static constexpr int typeId = 10;

    CreditAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const Credit &credit) const override;
    Credit readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
