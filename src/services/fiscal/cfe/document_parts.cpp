/*
 * Builds the pieces the CF-e documents share: amounts in centavos, line totals and the dest
 * element. Every amount goes through the DecimalText form the documents print, so a sum in Money
 * agrees to the centavo with what the XML states. A value DecimalText cannot turn into units ends
 * in std::overflow_error.
 */
#include "document_parts.h"

#include "services/fiscal/decimal_text.h"
#include "services/fiscal/xml/xml_parser_service.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pdv::documents {

using Xml = XmlParserService;

namespace {

qint64 unitsOf(const QString &text, int places)
{
    // An empty result becomes an exception rather than a wrong amount.
    const std::optional<qint64> units = DecimalText::units(text, places);
    if (!units)
        throw std::overflow_error("A value of the sale is too large for its fiscal document.");
    return *units;
}

} // namespace

QString digitsOf(const QString &text)
{
    QString digits;
    // Keeps only the ASCII digits, so "12.345-6" gives "123456", and a text with none gives an
    // empty string.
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

Money documentAmount(double value)
{
    return Money::fromCentavos(unitsOf(DecimalText::amount(value), DecimalText::amountPlaces));
}

Money lineTotal(const SaleItem &item)
{
    qint64 scaled = 0;
    // Multiplies the quantity's units by the price's units; the product carries the places of
    // both, which roundedUnits reduces to centavos in one step. A product beyond qint64 throws.
    if (__builtin_mul_overflow(
            unitsOf(DecimalText::quantity(item.qty), DecimalText::quantityPlaces),
            unitsOf(DecimalText::amount(item.amount), DecimalText::amountPlaces), &scaled)) {
        throw std::overflow_error("A line's value does not fit in centavos.");
    }
    const Money gross =
        Money::fromCentavos(DecimalText::roundedUnits(scaled, DecimalText::quantityPlaces));
    // The discount is taken off after rounding, because vDesc stands apart from qCom and vUnCom in
    // the det.
    return gross - documentAmount(item.discount);
}

QVariantMap dest(const Sale &sale)
{
    const QString digits = digitsOf(sale.customerFederalTaxId.value_or(QString()));
    const QVariant name = sale.customer ? QVariant(sale.customer->toUpper()) : QVariant();
    // Only the count of digits decides: 11 makes a CPF and 14 a CNPJ; any other count, including
    // none, is a counter sale.
    if (digits.size() == 11 || digits.size() == 14) {
        const QString kind = digits.size() == 11 ? u"CPF"_s : u"CNPJ"_s;
        return Xml::element(u"dest"_s, QVariantList{
                                           Xml::textElement(kind, digits),
                                           Xml::textElement(u"xNome"_s, name),
                                       });
    }
    // The customer's name is dropped in a counter sale.
    return Xml::element(u"dest"_s, QVariantList{Xml::textElement(u"CPF"_s, QString())});
}

} // namespace pdv::documents
