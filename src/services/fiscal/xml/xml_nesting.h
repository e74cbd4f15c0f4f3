#pragma once

#include <QByteArray>
#include <QString>

namespace pdv {

// How deep the elements of an XML text read from outside may nest, the root at depth 1. A fiscal
// document nests less than ten deep. Every tree the client builds from such a text, and every
// recursion that walks or destroys it, stays within this depth.
inline constexpr int maxXmlDepth = 64;

// Whether no element of the text lies deeper than maxXmlDepth. Nothing is built, and the reading
// stops at the first element too deep, so it takes time in proportion to the text however the
// text nests. A text that is not well-formed is judged by what comes before its error; its reader
// refuses it for that error.
bool nestsWithinBound(const QString &xml);
bool nestsWithinBound(const QByteArray &xml);

} // namespace pdv
