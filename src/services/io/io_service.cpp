#include "io_service.h"

#include "platform/disk_sync.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace pdv {

namespace {

// On Windows this is the program's folder under the roaming AppData.
QString localPath()
{
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (directory.isEmpty())
        throw IoError(QStringLiteral("The system gives no folder for the program's files."));
    if (!QDir().mkpath(directory))
        throw IoError(QStringLiteral("The folder %1 cannot be created.").arg(directory));
    return directory;
}

// Names are built from a sale id between fixed parts; one that could step out of the folder
// is refused before anything is touched.
QString localFile(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        throw IoError(QStringLiteral("\"%1\" is not a plain file name.").arg(name));
    const QString path = localPath() + QLatin1Char('/') + name;
    qInfo().noquote() << path;
    return path;
}

} // namespace

std::optional<QString> IoService::read(const QString &fileName)
{
    const std::optional<QByteArray> bytes = readBytes(fileName);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

std::optional<QByteArray> IoService::readBytes(const QString &fileName)
{
    QFile file(localFile(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QCoro::Task<std::optional<QString>> IoService::keep(QString fileName, QByteArray content)
{
    const QString path = localFile(fileName);
    if (QFileInfo::exists(path))
        co_return std::nullopt;
    // Written aside and then given its name by a rename that never replaces: two keeps of one
    // name leave the first, and a crash leaves no half file under the name.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        throw IoError(QStringLiteral("%1 cannot be opened: %2").arg(path, file.errorString()));
    if (file.write(content) != content.size() || !file.flush() || !platform::syncFile(file))
        throw IoError(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
    if (!file.rename(path)) {
        if (QFileInfo::exists(path))
            co_return std::nullopt;
        throw IoError(QStringLiteral("%1 cannot be saved: %2").arg(path, file.errorString()));
    }
    file.setAutoRemove(false);
    platform::syncDirectory(localPath());
    co_return path;
}

QCoro::Task<QString> IoService::write(QString fileName, QString content)
{
    const QString path = localFile(fileName);
    // The text goes to a temporary file renamed over the old one at commit, so a crash leaves
    // either the old fiscal file or the new one, never half of it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(QStringLiteral("%1 cannot be opened: %2").arg(path, file.errorString()));
    const QByteArray bytes = content.toUtf8();
    if (file.write(bytes) != bytes.size())
        throw IoError(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
    if (!file.commit())
        throw IoError(QStringLiteral("%1 cannot be saved: %2").arg(path, file.errorString()));
    co_return path;
}

} // namespace pdv
