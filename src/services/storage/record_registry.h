#pragma once

#include "record_adapter.h"

#include <map>
#include <memory>
#include <typeindex>

namespace pdv::storage {

// The record adapters known to the store, by record-type number and by model type.
class RecordRegistry
{
public:
    static constexpr int maxTypeId = 223;

    // Throws StoreError for a number outside 0 to 223, or a number or model type already
    // registered.
    void add(std::shared_ptr<const RecordAdapter> adapter);

    const RecordAdapter *byTypeId(int typeId) const;
    const RecordAdapter *byRecordType(std::type_index type) const;

private:
    std::map<int, std::shared_ptr<const RecordAdapter>> m_byTypeId;
    std::map<std::type_index, const RecordAdapter *> m_byRecordType;
};

} // namespace pdv::storage
