#pragma once

#include "app/models/company.h"
#include "services/storage/record_adapter.h"

namespace pdv {

// The unit of sign-in. Its signature and credentials are kept sealed, so the store file never
// holds them in clear.
class CompanyAdapter : public storage::TypedRecordAdapter<Company>
{
public:
    static constexpr int typeId = 0;

    CompanyAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const Company &company) const override;
    Company readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
