#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <utility>

namespace pdv {

// The attributes of an element, written in the order they were added.
using XmlAttributes = QList<std::pair<QString, QVariant>>;

// Writes a node map as one-line XML without declaration, the form of the fiscal documents.
//
// A node is an element (a QVariantMap with "name", and optionally "attrs" holding XmlAttributes,
// "text" and "children"), a list of nodes (QVariantList), absent (an invalid QVariant) or any
// other value, written as its text. Element and attribute names are the callers' fixed names and
// are written as they are; every value is escaped, and characters that XML 1.0 cannot carry are
// dropped, so no customer or product name can change the structure of a document.
class XmlParserService
{
public:
    XmlParserService() = delete;

    static QString hashToXmlString(const QVariant &node);
    // The attribute text of an element's "attrs": empty unless it holds XmlAttributes.
    static QString parseAttrs(const QVariant &attrs);

    // Node-map builders for the documents' code.
    static QVariantMap element(const QString &name, const QVariant &children = {},
                               const XmlAttributes &attrs = {});
    // An element whose content is the text of `text`; empty content when it is absent.
    static QVariantMap textElement(const QString &name, const QVariant &text);
};

} // namespace pdv
