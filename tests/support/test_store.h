#pragma once

#include "app/models/adapters/record_adapters.h"
#include "services/security/value_sealer.h"
#include "services/storage/storage_service.h"
#include "services/storage/store_layer.h"

#include <QTemporaryDir>

namespace pdv::testing {

// A fresh store of its own in a temporary folder, opened as the program opens it, with a new
// sealing key; gone with the object.
class TestStore
{
public:
    TestStore()
    {
        security::ValueSealer::instance().setKey(security::ValueSealer::newKey());
        storage::StoreLayer &layer = storage::StoreLayer::instance();
        layer.reset();
        registerRecordAdapters(layer);
        layer.init(m_dir.path());
        layer.open(QString::fromLatin1(StorageService::storeName));
    }

    ~TestStore() { storage::StoreLayer::instance().reset(); }

    TestStore(const TestStore &) = delete;
    TestStore &operator=(const TestStore &) = delete;

private:
    QTemporaryDir m_dir;
};

} // namespace pdv::testing
