#pragma once

#include "app/models/sale.h"
#include "services/storage/record_adapter.h"

namespace pdv {

// Keeps seven of a sale's fields. The client never stores a sale; the record type is reserved
// so that one could be read back.
class SaleAdapter : public storage::TypedRecordAdapter<Sale>
{
public:
    static constexpr int typeId = 19;

    SaleAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const Sale &sale) const override;
    Sale readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
