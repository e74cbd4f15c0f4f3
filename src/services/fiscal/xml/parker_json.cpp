#include "parker_json.h"

#include "xml_nesting.h"

#include <QMap>
#include <QVariantList>
#include <QXmlStreamReader>

#include <optional>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

// An element still open while the document is read.
struct OpenElement
{
    QString name;
    QString text;
    // The values of its children by name, in document order. Each child is appended where it
    // lies: copying a name's list for every sibling made an order of many lines cost the square
    // of their number.
    QMap<QString, QVariantList> children;
};

// A child met once is its value; one met more often, the list of its values.
QVariant valueOf(OpenElement &element)
{
    // Text beside child elements is only the document's indentation.
    if (element.children.isEmpty())
        return element.text;
    QVariantMap values;
    for (auto child = element.children.begin(); child != element.children.end(); ++child) {
        values.insert(values.cend(), child.key(),
                      child->size() == 1 ? child->first() : QVariant(std::move(*child)));
    }
    return values;
}

} // namespace

QVariantMap parkerMap(const QString &xml)
{
    // A map holding maps is destroyed by recursion, one level of it for each level of the map.
    if (const std::optional<XmlRefusal> refusal = xmlRefusal(xml))
        throw ParkerError(u"The document "_s + refusal->description() + u'.');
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
            QVariant value = valueOf(closed);
            if (open.empty())
                document.insert(closed.name, std::move(value));
            else
                open.back().children[closed.name].append(std::move(value));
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
