#include "file_key_vault.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace pdv::security {

QString FileKeyVault::programPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("store.key"));
}

QCoro::Task<KeyVault::ReadResult> FileKeyVault::read()
{
    QFile file(m_path);
    if (!file.exists())
        co_return ReadResult{Status::NotFound, {}};
    if (!file.open(QIODevice::ReadOnly))
        co_return ReadResult{Status::Unavailable, {}};
    co_return ReadResult{Status::Found, file.readAll()};
}

QCoro::Task<bool> FileKeyVault::write(QByteArray key)
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        co_return false;
    QSaveFile file(m_path);
    // Owner only, before the key is in it.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        co_return false;
    }
    co_return file.write(key) == key.size() && file.commit();
}

} // namespace pdv::security
