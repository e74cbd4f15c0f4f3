#pragma once

#include "app/models/adapters/record_adapters.h"
#include "services/security/value_sealer.h"
#include "services/storage/storage_service.h"
#include "services/storage/store_layer.h"

#include <QTemporaryDir>

namespace pdv::testing {

// A fresh store of its own, opened as the program opens it, for the fiscal builders that read
// the unit and the catalogue from it.
class FiscalTestStore
{
public:
    FiscalTestStore()
    {
        security::ValueSealer::instance().setKey(security::ValueSealer::newKey());
        storage::StoreLayer &layer = storage::StoreLayer::instance();
        layer.reset();
        registerRecordAdapters(layer);
        layer.init(m_dir.path());
        layer.open(QString::fromLatin1(StorageService::storeName));
    }

    ~FiscalTestStore() { storage::StoreLayer::instance().reset(); }

    FiscalTestStore(const FiscalTestStore &) = delete;
    FiscalTestStore &operator=(const FiscalTestStore &) = delete;

private:
    QTemporaryDir m_dir;
};

} // namespace pdv::testing
