#include "xml_declaration.h"

#include <QRegularExpression>

namespace pdv {

QString declaredAsUtf8(const QString &xml)
{
    // The declaration can only open the text, after a byte-order mark at most.
    static const QRegularExpression encoding(
        QStringLiteral(R"(^(\x{FEFF}?<\?xml\s[^>]*?\bencoding\s*=\s*)(["'])[^"']*\2)"));
    QString text = xml;
    return text.replace(encoding, QStringLiteral("\\1\\2UTF-8\\2"));
}

} // namespace pdv
