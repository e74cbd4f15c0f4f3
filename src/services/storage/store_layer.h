#pragma once

#include "record_registry.h"
#include "store.h"

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>

namespace pdv::storage {

// The folder the stores live in, the record adapters they know and the stores open in it.
// The program uses the one instance(); tests make layers of their own in temporary folders.
class StoreLayer
{
public:
    static StoreLayer &instance();

    StoreLayer() = default;
    ~StoreLayer();
    StoreLayer(const StoreLayer &) = delete;
    StoreLayer &operator=(const StoreLayer &) = delete;

    // Record adapters must be registered before a store that holds their records is opened.
    void registerAdapter(std::shared_ptr<const RecordAdapter> adapter);
    const RecordRegistry &registry() const { return m_registry; }

    // Sets the folder, creating it with its parents. Throws StoreError when it cannot.
    void init(const QString &directory);
    QString directory() const { return m_directory; }

    // Opens the store (file names are the lower-cased name) or gives the one already open.
    // Throws StoreError when the files cannot be opened or read, or another program has
    // the store open.
    Store &open(const QString &name);
    // Opens the store as open() does, with its file read and checked on a pool thread; the
    // store joins the layer (find() gives it) once the task is done, on the calling thread.
    // Nothing may use the store before then. The task throws what open() throws.
    QCoro::Task<> openInBackground(QString name);
    Store *find(const QString &name) const;
    void close(const QString &name);
    void closeAll();
    // Closes every store and forgets the adapters, as a new process would have it (tests).
    void reset();

private:
    // A store of this layer's folder, its files not opened yet.
    std::unique_ptr<Store> unopened(const QString &name) const;

    RecordRegistry m_registry;
    QString m_directory;
    std::map<QString, std::unique_ptr<Store>> m_stores;
};

} // namespace pdv::storage
