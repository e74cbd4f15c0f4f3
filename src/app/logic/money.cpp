/*
 * Converts between Money's centavos and the texts and numbers around it. Parsing goes through
 * typedNumberText and DecimalText::units with two places, and every output form is built from
 * magnitudeText plus a leading minus sign. lineValue is the one step that rounds a product.
 */
#include "money.h"

#include "number_text.h"
#include "services/fiscal/decimal_text.h"

#include <cmath>
#include <stdexcept>

namespace pdv {

namespace {

// The magnitude of an amount in the pt-BR form, with or without grouping: "1.234,50".
QString magnitudeText(qint64 centavos, bool grouped)
{
    const qint64 magnitude = centavos < 0 ? -centavos : centavos;
    QString integerPart = QString::number(magnitude / 100);
    if (grouped) {
        // Inserts a point every three digits from the right and stops before the first digit, so
        // 1234567 becomes "1.234.567" and three digits or fewer get none.
        for (qsizetype at = integerPart.size() - 3; at > 0; at -= 3)
            integerPart.insert(at, u'.');
    }
    return integerPart + u',' + QString::number(magnitude % 100).rightJustified(2, u'0');
}

QString sign(qint64 centavos)
{
    return centavos < 0 ? QStringLiteral("-") : QString();
}

} // namespace

std::optional<Money> Money::fromText(QStringView text)
{
    const std::optional<qint64> centavos = DecimalText::units(typedNumberText(text), places);
    if (!centavos)
        return std::nullopt;
    return Money(*centavos);
}

std::optional<Money> Money::fromNumber(double number)
{
    // Well inside 64 bits, where a double still tells centavos apart.
    constexpr double largestCentavos = 9e15;
    // std::round sends halves away from zero. The bound is checked before the cast, since a value
    // beyond qint64 cannot be cast.
    const double centavos = std::round(number * 100.0);
    if (!std::isfinite(centavos) || std::fabs(centavos) > largestCentavos)
        return std::nullopt;
    return Money(static_cast<qint64>(centavos));
}

QString Money::currencyText() const
{
    return QStringLiteral("R$") + currencyTextWithoutSymbol();
}

QString Money::currencyTextWithoutSymbol() const
{
    return QChar(0x00A0) + sign(m_centavos) + magnitudeText(m_centavos, true);
}

QString Money::proposalText() const
{
    return sign(m_centavos) + magnitudeText(m_centavos, false);
}

QString Money::decimalText() const
{
    return proposalText().replace(u',', u'.');
}

Money lineValue(Quantity quantity, Money unitPrice)
{
    qint64 millicentavos = 0;
    // Thousandths of a unit times centavos gives thousandths of a centavo: 345 × 1300 = 448500,
    // which roundedUnits brings to 448 centavos.
    if (__builtin_mul_overflow(quantity.thousandths(), unitPrice.centavos(), &millicentavos))
        throw std::overflow_error("A line's value does not fit in centavos.");
    return Money::fromCentavos(DecimalText::roundedUnits(millicentavos, Quantity::places));
}

} // namespace pdv
