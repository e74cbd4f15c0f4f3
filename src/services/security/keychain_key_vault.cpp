/*
 * Keeps the key in the keychain through QtKeychain under a fixed service and entry, each call
 * running one local job and awaiting its finished signal.
 */
#include "keychain_key_vault.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace pdv::security {

namespace {

const QString service = QStringLiteral("Tarvik PDV");
const QString entry = QStringLiteral("store-sealing-key");

} // namespace

QCoro::Task<KeyVault::ReadResult> KeychainKeyVault::read()
{
    QKeychain::ReadPasswordJob job(service);
    // Auto-delete stays off because the job lives on the coroutine frame, not on the heap.
    job.setAutoDelete(false);
    job.setKey(entry);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    switch (job.error()) {
    case QKeychain::NoError:
        co_return ReadResult{Status::Found, job.binaryData()};
    case QKeychain::EntryNotFound:
        co_return ReadResult{Status::NotFound, {}};
    // Any other error counts as Unavailable, so the fallback is used.
    default:
        co_return ReadResult{Status::Unavailable, {}};
    }
}

QCoro::Task<bool> KeychainKeyVault::write(QByteArray key)
{
    QKeychain::WritePasswordJob job(service);
    job.setAutoDelete(false);
    job.setKey(entry);
    job.setBinaryData(key);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    co_return job.error() == QKeychain::NoError;
}

} // namespace pdv::security
