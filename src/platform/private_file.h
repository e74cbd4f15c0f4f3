#pragma once

#include <QByteArray>
#include <QString>

namespace pdv::platform {

// Replaces the file at `path` by one that holds `bytes` and that only the current user may read
// or change. The file is written aside, private from its creation on, forced onto the disk and
// then renamed over the old one, so that a crash leaves one of the two whole. On Windows the
// file's access list names the user alone and takes nothing from its folder's.
bool replacePrivateFile(const QString &path, const QByteArray &bytes);

} // namespace pdv::platform
