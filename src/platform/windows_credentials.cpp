/*
 * Reads, writes and deletes generic credentials in the Windows Credential Manager by target name,
 * with the secret as raw bytes.
 */
#include "windows_credentials.h"

#include <windows.h>
#include <wincred.h>

namespace pdv::platform::WindowsCredentials {

namespace {

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

} // namespace

ReadResult read(const QString &target)
{
    const std::wstring name = wide(target);
    PCREDENTIALW credential = nullptr;
    // Any failure other than ERROR_NOT_FOUND counts as Unavailable.
    if (!CredReadW(name.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
        const DWORD error = GetLastError();
        return {error == ERROR_NOT_FOUND ? Outcome::NotFound : Outcome::Unavailable, {}};
    }
    // The secret is copied out before CredFree releases the buffer Windows allocated.
    const QByteArray secret(reinterpret_cast<const char *>(credential->CredentialBlob),
                            static_cast<qsizetype>(credential->CredentialBlobSize));
    CredFree(credential);
    return {Outcome::Found, secret};
}

bool write(const QString &target, const QByteArray &secret)
{
    std::wstring name = wide(target);
    // A writable copy, since CredentialBlob takes a non-const pointer; it is zeroed after
    // CredWriteW whether or not the write succeeded.
    QByteArray blob = secret;
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = name.data();
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
    // The user's own, on this computer, across logons; never roamed to other computers.
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    const bool written = CredWriteW(&credential, 0);
    SecureZeroMemory(blob.data(), static_cast<SIZE_T>(blob.size()));
    return written;
}

bool remove(const QString &target)
{
    const std::wstring name = wide(target);
    // GetLastError() is read only when CredDeleteW failed, so an absent credential counts as
    // removed.
    return CredDeleteW(name.c_str(), CRED_TYPE_GENERIC, 0) || GetLastError() == ERROR_NOT_FOUND;
}

} // namespace pdv::platform::WindowsCredentials
