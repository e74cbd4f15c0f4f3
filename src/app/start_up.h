#pragma once

#include "app/tarvik_pdv.h"
#include "services/update/update_checker.h"

#include <memory>

namespace pdv::storage {
class StoreLayer;
}

namespace pdv {

// The program's start-up once the UI layer is up: the updater, the record adapters, the store
// and the root view, each step done before the next. A failing step throws and the root view
// is never shown.
class StartUp
{
public:
    static constexpr int updateCheckIntervalSeconds = 3600;

    void run(storage::StoreLayer &layer, const QString &storeDirectory);

    TarvikPDV *root() const { return m_root.get(); }
    update::UpdateChecker *updater() const { return m_updater.get(); }

private:
    std::unique_ptr<update::UpdateChecker> m_updater;
    std::unique_ptr<TarvikPDV> m_root;
};

} // namespace pdv
