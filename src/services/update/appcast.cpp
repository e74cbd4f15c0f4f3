/*
 * Reads an appcast with a streaming XML reader and picks the highest version among its items,
 * comparing dotted versions part by part as unsigned numbers. Each item's version is gathered as
 * its elements go by and offered when the item closes; a version that does not parse as numbers is
 * never chosen.
 */
#include "appcast.h"

#include "services/fiscal/xml/xml_nesting.h"

#include <QList>
#include <QStringList>
#include <QXmlStreamReader>

namespace pdv::update {

namespace {

const QString sparkleNamespace =
    QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

std::optional<QList<quint64>> versionParts(const QString &version)
{
    // Any part that is not a number makes the whole version nullopt: "", "1..2" and "1.2b" all
    // fail.
    const QStringList texts = version.trimmed().split(QLatin1Char('.'));
    QList<quint64> parts;
    for (const QString &text : texts) {
        bool ok = false;
        const quint64 part = text.toULongLong(&ok);
        if (!ok)
            return std::nullopt;
        parts.append(part);
    }
    return parts;
}

QString enclosureVersion(const QXmlStreamAttributes &attributes)
{
    const QString version =
        attributes.value(sparkleNamespace, QStringLiteral("version")).toString();
    if (!version.isEmpty())
        return version;
    return attributes.value(sparkleNamespace, QStringLiteral("shortVersionString")).toString();
}

} // namespace

int compareVersions(const QString &a, const QString &b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    // Both unreadable gives 0, only a unreadable gives -1, only b unreadable gives 1.
    if (!left || !right)
        return int(left.has_value()) - int(right.has_value());
    // The shorter list is padded with 0: "1.10.0" against "1.9" is decided at index 1, where 10 >
    // 9, and "1.0" equals "1".
    const qsizetype length = std::max(left->size(), right->size());
    for (qsizetype i = 0; i < length; ++i) {
        const quint64 x = i < left->size() ? left->at(i) : 0;
        const quint64 y = i < right->size() ? right->at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::optional<QString> newestAppcastVersion(const QByteArray &feed)
{
    if (!withinXmlBounds(feed))
        return std::nullopt;
    QXmlStreamReader xml(feed);
    std::optional<QString> newest;
    QString itemVersion;
    bool inItem = false;
    const auto offer = [&newest](const QString &version) {
        // Only a strictly higher version replaces the newest, so of two equal versions the first
        // one seen stays.
        if (versionParts(version) && (!newest || compareVersions(version, *newest) > 0))
            newest = version;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("item")) {
                inItem = true;
                itemVersion.clear();
            } else if (inItem && xml.name() == QLatin1String("enclosure")) {
                const QString version = enclosureVersion(xml.attributes());
                if (!version.isEmpty())
                    itemVersion = version;
            } else if (inItem && itemVersion.isEmpty() && xml.namespaceUri() == sparkleNamespace &&
                       xml.name() == QLatin1String("version")) {
                itemVersion = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("item")) {
            inItem = false;
            offer(itemVersion);
        }
    }
    // A read error also drops the versions found before it.
    if (xml.hasError())
        return std::nullopt;
    return newest;
}

} // namespace pdv::update
