#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace pdv::print {

// Reading a document converted to a map: the text at a path of keys, empty when any step is
// missing or is not what the path needs.
QString textAt(const QVariantMap &map, const QStringList &path);
// The elements of one name under a map: a single element is a map, several are a list, none
// is nothing.
QVariantList elementsAt(const QVariantMap &map, const QString &key);

} // namespace pdv::print
