#pragma once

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
    // The UTF-8 text of a file written there before; none when there is no such file or it
    // cannot be read. fileName must be a plain file name, as for write.
    static std::optional<QString> read(const QString &fileName);
};

} // namespace pdv
