/*
 * Declares the storage adapter for one professional's sales row: it is given record type 25
 * through the base constructor and overrides the write and read conversions.
 */
#pragma once

#include "app/models/sale_per_professional.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class SalesAdapter : public storage::TypedRecordAdapter<SalePerProfessional>
{
public:
    static constexpr int typeId = 25;

    SalesAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const SalePerProfessional &row) const override;
    SalePerProfessional readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
