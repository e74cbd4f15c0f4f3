#pragma once

#include <QByteArray>
#include <QString>

namespace pdv::platform::WindowsCredentials {

// A secret of the signed-in Windows user in the Credential Manager: a generic credential that
// Windows protects with the user's own logon secret and keeps across logons on this computer.
// Windows only.

enum class Outcome
{
    Found,
    NotFound,
    // The Credential Manager refused to answer (no user profile, a policy).
    Unavailable
};

struct ReadResult
{
    Outcome outcome;
    QByteArray secret;
};

ReadResult read(const QString &target);
bool write(const QString &target, const QByteArray &secret);
// True when the credential is gone afterwards, also when there was none.
bool remove(const QString &target);

} // namespace pdv::platform::WindowsCredentials
