#pragma once

#include <QString>
#include <QVariantMap>

#include <stdexcept>

namespace pdv {

// A text that parkerMap cannot read: not well-formed XML, one nested deeper than maxXmlDepth or
// longer than maxXmlSize, or one carrying a document type declaration, which is never read.
class ParkerError : public std::runtime_error
{
public:
    explicit ParkerError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// An XML document as JSON in the Parker convention, the form the order receipt layout reads:
// the one key is the root's name; attributes are dropped; an element holding only text (or
// nothing) becomes that text, an element holding elements a map of them, and elements of one
// name under the same parent a list in document order. Every leaf value is a QString.
QVariantMap parkerMap(const QString &xml);

} // namespace pdv
