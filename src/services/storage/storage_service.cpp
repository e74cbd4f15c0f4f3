/*
 * Looks up storeName in the store layer on every call and throws StoreError when no store is
 * found.
 */
#include "storage_service.h"

#include "store_error.h"
#include "store_layer.h"

namespace pdv {

storage::Store &StorageService::storage()
{
    storage::Store *store = storage::StoreLayer::instance().find(QString::fromLatin1(storeName));
    if (!store)
        throw storage::StoreError(QStringLiteral("The local store is not open."));
    return *store;
}

} // namespace pdv
