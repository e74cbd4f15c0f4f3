/*
 * Keeps the layer's folder, its record adapters and its open stores, keyed by lower-cased name so
 * that "Sales" and "sales" share one store. open() reads a store on the calling thread;
 * openInBackground() reads it on a pool thread and files it only once the read is done, back on
 * the awaiting thread. init() must come first, since unopened() refuses a layer with no folder.
 */
#include "store_layer.h"

#include "store_error.h"

#include <QDir>
#include <QPromise>
#include <QThreadPool>
#include <qcoro/qcorofuture.h>

namespace pdv::storage {

StoreLayer &StoreLayer::instance()
{
    static StoreLayer layer;
    return layer;
}

StoreLayer::~StoreLayer()
{
    closeAll();
}

void StoreLayer::registerAdapter(std::shared_ptr<const RecordAdapter> adapter)
{
    m_registry.add(std::move(adapter));
}

void StoreLayer::init(const QString &directory)
{
    if (!QDir().mkpath(directory))
        throw StoreError(QStringLiteral("Could not create the folder %1.").arg(directory));
    m_directory = directory;
}

std::unique_ptr<Store> StoreLayer::unopened(const QString &name) const
{
    if (m_directory.isEmpty())
        throw StoreError(QStringLiteral("The store layer has no folder yet."));
    return std::unique_ptr<Store>(new Store(m_directory, name, m_registry));
}

Store &StoreLayer::open(const QString &name)
{
    if (Store *store = find(name))
        return *store;
    std::unique_ptr<Store> store = unopened(name);
    store->open();
    // A store is kept only once open() has returned; if open() threw, the unique_ptr frees it and
    // the map is unchanged.
    return *m_stores.emplace(name.toLower(), std::move(store)).first->second;
}

QCoro::Task<> StoreLayer::openInBackground(QString name)
{
    if (find(name))
        co_return;
    std::unique_ptr<Store> store = unopened(name);
    auto opened = std::make_shared<QPromise<void>>();
    QFuture<void> done = opened->future();
    Store *opening = store.get();
    // The unique_ptr stays in this coroutine frame across the co_await, so the pool thread can
    // work through a raw pointer.
    QThreadPool::globalInstance()->start([opening, opened] {
        opened->start();
        try {
            opening->open();
        } catch (...) {
            // Awaiting done rethrows this, so the emplace below is skipped.
            opened->setException(std::current_exception());
        }
        opened->finish();
    });
    co_await done;
    m_stores.emplace(name.toLower(), std::move(store));
}

Store *StoreLayer::find(const QString &name) const
{
    const auto it = m_stores.find(name.toLower());
    return it == m_stores.end() ? nullptr : it->second.get();
}

void StoreLayer::close(const QString &name)
{
    m_stores.erase(name.toLower());
}

void StoreLayer::closeAll()
{
    m_stores.clear();
}

void StoreLayer::reset()
{
    closeAll();
    m_registry = RecordRegistry();
}

} // namespace pdv::storage
