/*
 * Reads a quantity field's text as a whole number. The sign is skipped only for the digit check;
 * the whole text, sign included, is then converted.
 */
#include "materials.h"

namespace pdv {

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
