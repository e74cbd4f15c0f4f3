/*
 * Reads a map made from a document: textAt follows keys through nested maps to a string, and
 * elementsAt gives one child or many as a list.
 */
#include "receipt_map.h"

namespace pdv::print {

QString textAt(const QVariantMap &map, const QStringList &path)
{
    QVariant at = map;
    for (const QString &key : path) {
        if (at.typeId() != QMetaType::QVariantMap)
            return QString();
        at = at.toMap().value(key);
    }
    // A path ending on a map or a list gives empty text, as a missing key does.
    return at.typeId() == QMetaType::QString ? at.toString() : QString();
}

QVariantList elementsAt(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    if (value.typeId() == QMetaType::QVariantMap)
        return {value};
    return {};
}

} // namespace pdv::print
