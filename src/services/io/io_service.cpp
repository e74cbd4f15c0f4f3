#include "io_service.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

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
    QFile file(localFile(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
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
