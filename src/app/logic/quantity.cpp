/*
 * Builds Quantity values from typed text or from the backend's numbers through DecimalText,
 * counting in thousandths, and formats them back into the screens' texts.
 */
#include "quantity.h"

#include "number_text.h"
#include "services/fiscal/decimal_text.h"

#include <stdexcept>

namespace pdv {

std::optional<Quantity> Quantity::fromText(QStringView text)
{
    const std::optional<qint64> thousandths = DecimalText::units(typedNumberText(text), places);
    if (!thousandths)
        return std::nullopt;
    return Quantity(*thousandths);
}

Quantity Quantity::fromNumber(double value)
{
    const std::optional<qint64> thousandths =
        DecimalText::units(DecimalText::fixed(value, places), places);
    // Unlike fromText, a number that does not fit is thrown rather than returned empty.
    if (!thousandths)
        throw std::out_of_range("A quantity this large cannot be counted in thousandths.");
    return Quantity(*thousandths);
}

QString Quantity::text() const
{
    return floatingPointText(toNumber());
}

QString Quantity::stockText() const
{
    return QStringLiteral("Qtd. ") + text();
}

} // namespace pdv
