#pragma once

// The operating system's own keeper of a user's secrets.
#if defined(_WIN32)
#include "credential_manager_key_vault.h"
namespace pdv::security {
using SystemKeyVault = CredentialManagerKeyVault;
}
#else
#include "keychain_key_vault.h"
namespace pdv::security {
using SystemKeyVault = KeychainKeyVault;
}
#endif
