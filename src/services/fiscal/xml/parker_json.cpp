#include "parker_json.h"

#include "xml_nesting.h"

#include <QVariantList>
#include <QXmlStreamReader>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

// An element still open while the document is read.
struct OpenElement
{
    QString name;
    QString text;
    QVariantMap children;
};

// A second element of a name turns the first into a list; values are otherwise texts or maps,
// so a list met here can only be one made this way.
void addChild(QVariantMap &children, const QString &name, const QVariant &value)
{
    const auto existing = children.find(name);
    if (existing == children.end()) {
        children.insert(name, value);
        return;
    }
    QVariantList members = existing->typeId() == QMetaType::QVariantList ? existing->toList()
                                                                         : QVariantList{*existing};
    members.append(value);
    *existing = members;
}

} // namespace

QVariantMap parkerMap(const QString &xml)
{
    // A map holding maps is destroyed by recursion, one level of it for each level of the map.
    if (!nestsWithinBound(xml))
        throw ParkerError(u"The document nests deeper than %1 elements."_s.arg(maxXmlDepth));
    QXmlStreamReader reader(xml);
    std::vector<OpenElement> open;
    QVariantMap document;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // Read no further: its entities would be expanded into the values below.
            throw ParkerError(u"A document type declaration is not read."_s);
        case QXmlStreamReader::StartElement:
            open.push_back({reader.qualifiedName().toString(), {}, {}});
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty())
                open.back().text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            OpenElement closed = std::move(open.back());
            open.pop_back();
            // Text beside child elements is only the document's indentation.
            const QVariant value =
                closed.children.isEmpty() ? QVariant(closed.text) : QVariant(closed.children);
            if (open.empty())
                document.insert(closed.name, value);
            else
                addChild(open.back().children, closed.name, value);
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError()) {
        throw ParkerError(u"Not well-formed XML at line %1, column %2: %3"_s.arg(
            QString::number(reader.lineNumber()), QString::number(reader.columnNumber()),
            reader.errorString()));
    }
    if (document.isEmpty())
        throw ParkerError(u"The text holds no XML element."_s);
    return document;
}

} // namespace pdv
