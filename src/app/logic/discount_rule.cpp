/*
 * Builds the discount dialog's maximum text and reads and checks its field through Money.
 */
#include "discount_rule.h"

namespace pdv {

QString DiscountRule::maximumText(Money maximum)
{
    return QStringLiteral("Valor Máximo para Desconto: ") + maximum.currencyText();
}

Money DiscountRule::read(QStringView text)
{
    return Money::fromText(text).value_or(Money());
}

bool DiscountRule::isValid(QStringView text, Money maximum)
{
    const Money discount = read(text);
    // Example: with a maximum of 90,00, "90,00" is valid and "90,01" is not.
    return discount >= Money() && discount <= maximum;
}

} // namespace pdv
