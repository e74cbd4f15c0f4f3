/*
 * Declares the storage adapter that turns appointments into typed records and back.
 */
#pragma once

#include "app/models/appoitment_model.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class AppoitmentAdapter : public storage::TypedRecordAdapter<AppoitmentModel>
{
public:
    // The type number passed to TypedRecordAdapter for every appointment record.
    static constexpr int typeId = 22;

    AppoitmentAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const AppoitmentModel &appointment) const override;
    AppoitmentModel readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
