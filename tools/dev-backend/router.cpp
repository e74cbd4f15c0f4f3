/*
 * Matches request paths against route patterns and pulls out the ids they carry. Router::match
 * walks the routes in the order add received them and stops at the first whose pattern and method
 * both fit. idsOf compares the pattern and the path segment by segment.
 */
#include "router.h"

namespace pdv::devbackend {

namespace {

using namespace Qt::Literals::StringLiterals;

bool allDigits(QStringView text)
{
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// Example: pattern "/photos/users/{id}.png" and path "/photos/users/17.png" give [17]. A trailing
// slash adds an empty segment, so "/sales/" does not match "/sales".
std::optional<QList<qint64>> idsOf(const QString &pattern, const QString &path)
{
    const QStringList want = pattern.split(u'/');
    const QStringList have = path.split(u'/');
    if (want.size() != have.size())
        return std::nullopt;
    QList<qint64> ids;
    for (qsizetype index = 0; index < want.size(); ++index) {
        const QString &segment = want.at(index);
        const QString &given = have.at(index);
        const qsizetype hole = segment.indexOf("{id}"_L1);
        if (segment == "{any}"_L1) {
            if (given.isEmpty())
                return std::nullopt;
        } else if (hole >= 0) {
            const QStringView prefix = QStringView(segment).first(hole);
            const QStringView suffix = QStringView(segment).sliced(hole + 4);
            if (given.size() < prefix.size() + suffix.size() || !given.startsWith(prefix) ||
                !given.endsWith(suffix))
                return std::nullopt;
            const QStringView digits = QStringView(given).sliced(
                prefix.size(), given.size() - prefix.size() - suffix.size());
            bool ok = false;
            const qint64 id = digits.toLongLong(&ok);
            // allDigits turns away signs, spaces and an empty id; ok turns away an id too large
            // for qint64.
            if (!ok || !allDigits(digits))
                return std::nullopt;
            ids.append(id);
        } else if (segment != given) {
            return std::nullopt;
        }
    }
    return ids;
}

} // namespace

qint64 Session::userId() const
{
    return user.value("id"_L1).toInteger();
}

qint64 Session::companyId() const
{
    return company.value("id"_L1).toInteger();
}

void Router::add(Route route)
{
    m_routes.append(std::move(route));
}

Router::Match Router::match(const QByteArray &method, const QString &path) const
{
    Match result;
    for (const Route &route : m_routes) {
        const std::optional<QList<qint64>> ids = idsOf(route.pattern, path);
        if (!ids)
            continue;
        if (route.method != method) {
            // otherMethod records only routes tried before the first full match. When route stays
            // null, it tells a path known under another method apart from an unknown path.
            result.otherMethod = true;
            continue;
        }
        result.route = &route;
        result.ids = *ids;
        return result;
    }
    return result;
}

} // namespace pdv::devbackend
