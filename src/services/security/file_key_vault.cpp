/*
 * Keeps the key in a file: missing reads as NotFound, unopenable as Unavailable, and writing makes
 * the folder, then replaces the file.
 */
#include "file_key_vault.h"

#include "platform/private_file.h"

#include <QDir>
#include <QFileInfo>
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
    // The size is not checked here; loadSealingKey ignores a key of the wrong size.
    co_return ReadResult{Status::Found, file.readAll()};
}

QCoro::Task<bool> FileKeyVault::write(QByteArray key)
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        co_return false;
    co_return platform::replacePrivateFile(m_path, key);
}

} // namespace pdv::security
