/*
 * Keeps the key as a Windows credential named by m_target, mapping the three read outcomes onto
 * KeyVault statuses; the coroutines await nothing.
 */
#include "credential_manager_key_vault.h"

#include "platform/windows_credentials.h"

namespace pdv::security {

namespace WindowsCredentials = platform::WindowsCredentials;

CredentialManagerKeyVault::CredentialManagerKeyVault(QString target)
    : m_target(std::move(target))
{}

QString CredentialManagerKeyVault::programTarget()
{
    return QStringLiteral("Tarvik PDV/store-sealing-key");
}

QCoro::Task<KeyVault::ReadResult> CredentialManagerKeyVault::read()
{
    const WindowsCredentials::ReadResult stored = WindowsCredentials::read(m_target);
    switch (stored.outcome) {
    case WindowsCredentials::Outcome::Found:
        co_return ReadResult{Status::Found, stored.secret};
    case WindowsCredentials::Outcome::NotFound:
        co_return ReadResult{Status::NotFound, {}};
    case WindowsCredentials::Outcome::Unavailable:
        // Unavailable, like any value outside the cases, becomes Status::Unavailable, so
        // loadSealingKey turns to the fallback.
        break;
    }
    co_return ReadResult{Status::Unavailable, {}};
}

QCoro::Task<bool> CredentialManagerKeyVault::write(QByteArray key)
{
    co_return WindowsCredentials::write(m_target, key);
}

} // namespace pdv::security
