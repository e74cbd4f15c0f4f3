/*
 * Normalizes typed amounts to point decimals, and writes doubles in the shortest form with ".0"
 * added when there is no point, so "25" becomes "25.0".
 */
#include "number_text.h"

#include "services/fiscal/decimal_text.h"

namespace pdv {

QString typedNumberText(QStringView text)
{
    return text.trimmed().toString().replace(u',', u'.');
}

QString floatingPointText(double value)
{
    QString text = DecimalText::shortest(value);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace pdv
