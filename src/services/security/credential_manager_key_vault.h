#pragma once

#include "key_vault.h"

#include <QString>

namespace pdv::security {

// The key in the Windows Credential Manager, as a generic credential of the signed-in user.
class CredentialManagerKeyVault : public KeyVault
{
public:
    // The credential's name; the program's own unless a test names another.
    explicit CredentialManagerKeyVault(QString target = programTarget());

    static QString programTarget();

    QCoro::Task<ReadResult> read() override;
    QCoro::Task<bool> write(QByteArray key) override;

private:
    QString m_target;
};

} // namespace pdv::security
