/*
 * Chooses the sealing key from the two vaults, making one when neither holds it.
 */
#include "key_vault.h"

#include "value_sealer.h"

#include <stdexcept>

namespace pdv::security {

QCoro::Task<QByteArray> loadSealingKey(KeyVault &credentialStore, KeyVault &fallback)
{
    const KeyVault::ReadResult stored = co_await credentialStore.read();
    // A found key of the wrong size counts as absent.
    if (stored.status == KeyVault::Status::Found && stored.key.size() == ValueSealer::keySize)
        co_return stored.key;
    const KeyVault::ReadResult kept = co_await fallback.read();
    if (kept.status == KeyVault::Status::Found && kept.key.size() == ValueSealer::keySize)
        co_return kept.key;

    const QByteArray key = ValueSealer::newKey();
    // A store that was unavailable on read is not written; a refused write falls to the fallback,
    // and only both failing throws.
    if (stored.status != KeyVault::Status::Unavailable && co_await credentialStore.write(key))
        co_return key;
    if (!co_await fallback.write(key))
        throw std::runtime_error("the key of the protected store values cannot be kept");
    co_return key;
}

} // namespace pdv::security
