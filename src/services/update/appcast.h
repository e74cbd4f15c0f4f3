#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pdv::update {

// The newest version an appcast offers: the highest version among its items, each item's
// taken from its enclosure's sparkle:version (or, failing that, sparkle:shortVersionString or
// the item's own sparkle:version element). Empty when the feed cannot be read, nests deeper
// than maxXmlDepth or offers none.
std::optional<QString> newestAppcastVersion(const QByteArray &feed);

// Compares dotted numeric versions ("1.10.0" > "1.9"); missing parts count as 0. Returns a
// negative number, 0 or a positive number. A version whose parts are not all numbers compares
// lower than any other, so a malformed feed never announces an update.
int compareVersions(const QString &a, const QString &b);

} // namespace pdv::update
