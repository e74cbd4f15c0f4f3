/*
 * Declares the store adapter for ItemPerProfessional under record type 26. The overrides map its
 * total and its three lists.
 */
#pragma once

#include "app/models/item_per_professional.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class ItemsAdapter : public storage::TypedRecordAdapter<ItemPerProfessional>
{
public:
    static constexpr int typeId = 26;

    ItemsAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const ItemPerProfessional &record) const override;
    ItemPerProfessional readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
