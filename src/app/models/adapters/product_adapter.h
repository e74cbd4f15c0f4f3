#pragma once

#include "app/models/product.h"
#include "services/storage/record_adapter.h"

namespace pdv {

// The weigh-on-scale flag is not kept: a product read back from the store has it empty.
class ProductAdapter : public storage::TypedRecordAdapter<Product>
{
public:
    static constexpr int typeId = 1;

    ProductAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const Product &product) const override;
    Product readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
