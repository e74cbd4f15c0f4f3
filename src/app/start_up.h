#pragma once

#include "app/tarvik_pdv.h"
#include "services/update/update_checker.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace pdv::storage {
class StoreLayer;
}

namespace pdv::security {
class KeyVault;
}

namespace pdv {

// The program's start-up once the UI layer is up: the updater, the key of the protected store
// values, the record adapters, the store and the root view, each step done before the next
// (the root view is built while the store opens, and shown once it is open). A failing step
// throws and the root view is never shown.
class StartUp
{
public:
    static constexpr int updateCheckIntervalSeconds = 3600;

    QCoro::Task<> run(storage::StoreLayer &layer, QString storeDirectory,
                      security::KeyVault &credentialStore, security::KeyVault &keyFallback);
    // The build's settings checked, then run. A failure is printed on stderr and shown in a
    // message box, and once the person has closed the box the result is false.
    QCoro::Task<bool> start(storage::StoreLayer &layer, QString storeDirectory,
                            security::KeyVault &credentialStore, security::KeyVault &keyFallback);

    TarvikPDV *root() const { return m_root.get(); }
    update::UpdateChecker *updater() const { return m_updater.get(); }

private:
    std::unique_ptr<update::UpdateChecker> m_updater;
    std::unique_ptr<TarvikPDV> m_root;
};

} // namespace pdv
