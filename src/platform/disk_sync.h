#pragma once

#include <QFile>
#include <QString>

namespace pdv::platform {

// Forces what was written to a file onto the disk (fsync / FlushFileBuffers).
bool syncFile(QFile &file);

// Forces a folder's entries (a rename into it) onto the disk. Windows has no such call and
// makes a rename durable by itself, so there this does nothing.
bool syncDirectory(const QString &path);

} // namespace pdv::platform
