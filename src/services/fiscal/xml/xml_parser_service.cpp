#include "xml_parser_service.h"

#include "services/fiscal/decimal_text.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

// A character of the Basic Multilingual Plane that XML 1.0 can carry; surrogates are not.
bool isXmlCharacter(char16_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD);
}

// Line breaks are written as references so that a document stays on one line and a value read
// back is the value written (a parser would turn a raw carriage return into a line feed, and a
// raw line break or tab in an attribute into a blank).
QString escaped(const QString &value, bool inAttribute)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // Every pair of surrogates is a character XML can carry; a lone one is dropped (where
        // QString::toUcs4 would turn it into U+FFFD).
        if (c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
            result += c;
            result += value[++i];
            continue;
        }
        if (!isXmlCharacter(c.unicode()))
            continue;
        switch (c.unicode()) {
        case u'&':
            result += "&amp;"_L1;
            break;
        case u'<':
            result += "&lt;"_L1;
            break;
        case u'>':
            result += "&gt;"_L1;
            break;
        case u'"':
            result += inAttribute ? "&quot;"_L1 : "\""_L1;
            break;
        case u'\n':
            result += "&#10;"_L1;
            break;
        case u'\r':
            result += "&#13;"_L1;
            break;
        case u'\t':
            result += inAttribute ? "&#9;"_L1 : "\t"_L1;
            break;
        default:
            result += c;
        }
    }
    return result;
}

// Real numbers are formatted by the callers; one that gets here anyway is written in plain
// decimal, never in the exponent form a double's own text may take.
QString textOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return DecimalText::shortest(value.toDouble());
    default:
        return value.toString();
    }
}

} // namespace

QString XmlParserService::hashToXmlString(const QVariant &node)
{
    if (!node.isValid())
        return QString();
    if (node.typeId() == QMetaType::QVariantMap) {
        const QVariantMap element = node.toMap();
        const QString name = element.value(u"name"_s).toString();
        const QVariant text = element.value(u"text"_s);
        const QVariant children = element.value(u"children"_s);
        QString content;
        if (text.isValid())
            content = escaped(textOf(text), false);
        else if (children.isValid())
            content = hashToXmlString(children);
        return u'<' + name + parseAttrs(element.value(u"attrs"_s)) + u'>' + content + "</"_L1 +
               name + u'>';
    }
    if (node.typeId() == QMetaType::QVariantList) {
        QString result;
        for (const QVariant &member : node.toList())
            result += hashToXmlString(member);
        return result;
    }
    return escaped(textOf(node), false);
}

QString XmlParserService::parseAttrs(const QVariant &attrs)
{
    if (attrs.metaType() != QMetaType::fromType<XmlAttributes>())
        return QString();
    QString result;
    for (const auto &[name, value] : attrs.value<XmlAttributes>())
        result += u' ' + name + "=\""_L1 + escaped(textOf(value), true) + u'"';
    return result;
}

QVariantMap XmlParserService::element(const QString &name, const QVariant &children,
                                      const XmlAttributes &attrs)
{
    QVariantMap node{{u"name"_s, name}};
    if (!attrs.isEmpty())
        node.insert(u"attrs"_s, QVariant::fromValue(attrs));
    if (children.isValid())
        node.insert(u"children"_s, children);
    return node;
}

QVariantMap XmlParserService::textElement(const QString &name, const QVariant &text)
{
    QVariantMap node{{u"name"_s, name}};
    if (text.isValid())
        node.insert(u"text"_s, text);
    return node;
}

} // namespace pdv
