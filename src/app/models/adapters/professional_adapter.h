/*
 * Declares the store adapter for Professional under record type 2. Its overrides give the base
 * adapter the field mapping.
 */
#pragma once

#include "app/models/professional.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class ProfessionalAdapter : public storage::TypedRecordAdapter<Professional>
{
public:
    static constexpr int typeId = 2;

    ProfessionalAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const Professional &professional) const override;
    Professional readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
