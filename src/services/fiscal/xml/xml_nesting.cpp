/*
 * Checks a text read from outside before any reader builds it. xmlRefusal refuses an oversized
 * text at once and otherwise streams it to the end, counting depth, and both overloads share
 * refusalOf. description turns a refusal into the message text, and withinXmlBounds reports only
 * whether there is one.
 */
#include "xml_nesting.h"

#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

// Line, column and error are kept only for NotWellFormed; the other reasons leave them zero and
// empty.
XmlRefusal refusalFor(XmlRefusal::Reason reason)
{
    return {reason, 0, 0, QString()};
}

std::optional<XmlRefusal> refusalOf(QXmlStreamReader &reader)
{
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // The root is depth 1, so the first element at depth 65 ends the reading at once,
            // without reading what follows it.
            if (++depth > maxXmlDepth)
                return refusalFor(XmlRefusal::Reason::TooDeep);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // This also covers a text that ends with elements still open.
    if (reader.hasError()) {
        return XmlRefusal{XmlRefusal::Reason::NotWellFormed, reader.lineNumber(),
                          reader.columnNumber(), reader.errorString()};
    }
    return std::nullopt;
}

} // namespace

QString XmlRefusal::description() const
{
    switch (reason) {
    case Reason::TooLarge:
        return u"is larger than %1"_s.arg(QLatin1StringView(maxXmlSizeText));
    case Reason::TooDeep:
        return u"nests deeper than %1 elements"_s.arg(maxXmlDepth);
    case Reason::NotWellFormed:
        break;
    }
    // NotWellFormed breaks out of the switch to here.
    return u"is not well-formed XML at line %1, column %2: %3"_s.arg(
        QString::number(line), QString::number(column), error);
}

std::optional<XmlRefusal> xmlRefusal(const QString &xml)
{
    if (xml.size() > maxXmlSize)
        return refusalFor(XmlRefusal::Reason::TooLarge);
    QXmlStreamReader reader(xml);
    return refusalOf(reader);
}

std::optional<XmlRefusal> xmlRefusal(const QByteArray &xml)
{
    // The QByteArray is measured in bytes, the QString overload in UTF-16 units, against the same
    // limit.
    if (xml.size() > maxXmlSize)
        return refusalFor(XmlRefusal::Reason::TooLarge);
    QXmlStreamReader reader(xml);
    return refusalOf(reader);
}

bool withinXmlBounds(const QString &xml)
{
    return !xmlRefusal(xml);
}

bool withinXmlBounds(const QByteArray &xml)
{
    return !xmlRefusal(xml);
}

} // namespace pdv
