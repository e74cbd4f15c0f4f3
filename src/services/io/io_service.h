#pragma once

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace pdv {

// A file the program could not write, with the file and the reason in its message.
class IoError : public std::runtime_error
{
public:
    explicit IoError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// The files the program writes for the user (fiscal XML of a sale and the like), all in the
// program's application support folder.
class IoService
{
public:
    // Writes the text as UTF-8 under fileName, replacing the file when it exists, and gives its
    // full path. fileName must be a plain file name; anything else, or a file that cannot be
    // written, fails with IoError.
    static QCoro::Task<QString> write(QString fileName, QString content);
    // Keeps the bytes under fileName as they are, as a new file: a file of that name already
    // there is never replaced, since a fiscal file is the record of a document that exists.
    // Gives the full path, or none when a file of that name was there already; fails with
    // IoError as write does. The file appears whole or not at all, and is on the disk when the
    // task ends.
    static QCoro::Task<std::optional<QString>> keep(QString fileName, QByteArray content);
    // The UTF-8 text of a file written there before; none when there is no such file or it
    // cannot be read. fileName must be a plain file name, as for write.
    static std::optional<QString> read(const QString &fileName);
    // The bytes of such a file, as they are.
    static std::optional<QByteArray> readBytes(const QString &fileName);
};

} // namespace pdv
