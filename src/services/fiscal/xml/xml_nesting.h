#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pdv {

// How deep the elements of an XML text read from outside may nest, the root at depth 1. A fiscal
// document nests less than ten deep. Every tree the client builds from such a text, and every
// recursion that walks or destroys it, stays within this depth.
inline constexpr int maxXmlDepth = 64;

// How long an XML text read from outside, or an answer that carries one, may be: in bytes, or in
// characters once decoded. No fiscal document comes near it (an NFC-e holds at most 990 lines,
// each about a kilobyte); a longer one is refused before anything reads it.
inline constexpr qsizetype maxXmlSize = 10 * 1024 * 1024;
// maxXmlSize as the messages write it.
inline constexpr char maxXmlSizeText[] = "10 MB";

// Why a text read from outside is not to be read.
struct XmlRefusal
{
    enum class Reason
    {
        TooLarge,
        TooDeep,
        NotWellFormed,
    };

    Reason reason;
    // For a text that is not well-formed: where reading it stopped, and why.
    qint64 line = 0;
    qint64 column = 0;
    QString error;

    // What is wrong with the text, to follow its name: "nests deeper than 64 elements".
    QString description() const;
};

// Why the readers of outside XML must not build the text; none when they may. A text longer than
// maxXmlSize is not read at all. Otherwise nothing is built: the text is read to its end,
// stopping at the first element too deep, so it takes time in proportion to the text however
// the text nests. A text that cannot be read to its end is refused as well, since what lies
// behind its error is not measured and a reader that reads it otherwise (a DOM takes an
// undeclared prefix for part of a name) would build it.
std::optional<XmlRefusal> xmlRefusal(const QString &xml);
std::optional<XmlRefusal> xmlRefusal(const QByteArray &xml);

// Whether xmlRefusal finds nothing to refuse: the text is no longer than maxXmlSize, it was read
// to its end, and no element of it lies deeper than maxXmlDepth.
bool withinXmlBounds(const QString &xml);
bool withinXmlBounds(const QByteArray &xml);

} // namespace pdv
