#include "document_parts.h"

#include "services/fiscal/xml/xml_parser_service.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv::documents {

using Xml = XmlParserService;

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

QVariant orAbsent(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant orAbsent(const std::optional<qint64> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

QVariant digitsOrAbsent(const std::optional<QString> &value)
{
    return value ? QVariant(digitsOf(*value)) : QVariant();
}

QVariantMap dest(const Sale &sale)
{
    const QString digits = digitsOf(sale.customerFederalTaxId.value_or(QString()));
    const QVariant name = sale.customer ? QVariant(sale.customer->toUpper()) : QVariant();
    if (digits.size() == 11 || digits.size() == 14) {
        const QString kind = digits.size() == 11 ? u"CPF"_s : u"CNPJ"_s;
        return Xml::element(u"dest"_s, QVariantList{
                                           Xml::textElement(kind, digits),
                                           Xml::textElement(u"xNome"_s, name),
                                       });
    }
    return Xml::element(u"dest"_s, QVariantList{Xml::textElement(u"CPF"_s, QString())});
}

} // namespace pdv::documents
