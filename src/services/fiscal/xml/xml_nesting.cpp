#include "xml_nesting.h"

#include <QXmlStreamReader>

namespace pdv {

namespace {

bool nestsWithinBound(QXmlStreamReader &reader)
{
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxXmlDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace

bool nestsWithinBound(const QString &xml)
{
    QXmlStreamReader reader(xml);
    return nestsWithinBound(reader);
}

bool nestsWithinBound(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    return nestsWithinBound(reader);
}

} // namespace pdv
