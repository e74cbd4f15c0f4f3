#pragma once

// What the fuzz targets and their seed writer share.
#include "app/models/adapters/record_adapters.h"
#include "services/security/value_sealer.h"
#include "services/storage/storage_service.h"
#include "services/storage/store_layer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

namespace pdv::fuzzing {

// Store::put schedules its write on the event loop, which needs an application object.
inline void makeApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static const QCoreApplication application(argc, argv);
}

// A folder of the run's own, gone at its end.
inline const QTemporaryDir &folder()
{
    static const QTemporaryDir dir;
    return dir;
}

// One key for the runs and the seeds, so that the secrets sealed in a seed store open in a run.
inline void setSealingKey()
{
    security::ValueSealer::instance().setKey(QByteArray(security::ValueSealer::keySize, 'k'));
}

// The program's store as start-up opens it, in the run's folder: what the documents of a sale
// read of the unit and the catalogue comes from there.
inline storage::Store &openProgramStore()
{
    makeApplication();
    setSealingKey();
    storage::StoreLayer &layer = storage::StoreLayer::instance();
    registerRecordAdapters(layer);
    layer.init(folder().path());
    return layer.open(QString::fromLatin1(StorageService::storeName));
}

// The clock a receipt is printed by when its document states no time of its own: fixed, so that
// a run does the same for the same input.
inline QDateTime printedAt()
{
    return QDateTime(QDate(2026, 12, 16), QTime(9, 30));
}

} // namespace pdv::fuzzing
