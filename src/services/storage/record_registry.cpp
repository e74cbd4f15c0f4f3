/*
 * Keeps adapters in two indexes: the owning pointers by type number, and raw pointers by model
 * type that stay valid while the first map holds their adapter. add checks the range and both
 * kinds of duplicate before inserting anything, so a rejected adapter leaves both maps unchanged.
 */
#include "record_registry.h"

#include "store_error.h"

namespace pdv::storage {

void RecordRegistry::add(std::shared_ptr<const RecordAdapter> adapter)
{
    const int typeId = adapter->typeId();
    if (typeId < 0 || typeId > maxTypeId)
        throw StoreError(
            QStringLiteral("Record type %1 is outside 0 to %2.").arg(typeId).arg(maxTypeId));
    if (m_byTypeId.contains(typeId))
        throw StoreError(QStringLiteral("Record type %1 is already registered.").arg(typeId));
    if (m_byRecordType.contains(adapter->recordType()))
        throw StoreError(
            QStringLiteral("The model of record type %1 already has an adapter.").arg(typeId));
    // The raw pointer is taken before the move below empties adapter.
    m_byRecordType.emplace(adapter->recordType(), adapter.get());
    m_byTypeId.emplace(typeId, std::move(adapter));
}

const RecordAdapter *RecordRegistry::byTypeId(int typeId) const
{
    const auto it = m_byTypeId.find(typeId);
    return it == m_byTypeId.end() ? nullptr : it->second.get();
}

const RecordAdapter *RecordRegistry::byRecordType(std::type_index type) const
{
    const auto it = m_byRecordType.find(type);
    return it == m_byRecordType.end() ? nullptr : it->second;
}

} // namespace pdv::storage
