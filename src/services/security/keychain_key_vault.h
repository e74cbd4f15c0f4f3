#pragma once

#include "key_vault.h"

namespace pdv::security {

// The key in the operating system's credential store (Windows Credential Manager, macOS
// Keychain, the Secret Service on Linux desktops).
class KeychainKeyVault : public KeyVault
{
public:
    QCoro::Task<ReadResult> read() override;
    QCoro::Task<bool> write(QByteArray key) override;
};

} // namespace pdv::security
