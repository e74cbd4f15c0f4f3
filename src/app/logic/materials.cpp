#include "materials.h"

namespace pdv {

QList<Mymaterial> materialsMatching(const QList<Mymaterial> &materials, const QString &text)
{
    if (text.isEmpty())
        return materials;
    const QString wanted = text.toLower();
    QList<Mymaterial> matching;
    for (const Mymaterial &material : materials) {
        if (material.name.value_or(QString()).toLower().contains(wanted))
            matching.append(material);
    }
    return matching;
}

std::optional<qint64> wholeNumberOf(QStringView text)
{
    const QStringView digits =
        text.startsWith(u'+') || text.startsWith(u'-') ? text.sliced(1) : text;
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace pdv
