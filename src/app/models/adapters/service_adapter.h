/*
 * Declares the storage adapter for a service: it is given record type 8 through the base
 * constructor and overrides the write and read conversions.
 */
#pragma once

#include "app/models/service.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class ServiceAdapter : public storage::TypedRecordAdapter<Service>
{
public:
    static constexpr int typeId = 8;

    ServiceAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const Service &service) const override;
    Service readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
