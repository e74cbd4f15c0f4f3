#include "app/logic/money_input_format.h"

namespace pdv {

CustomNumberTextInputFormatter::CustomNumberTextInputFormatter(int decimals)
    : m_decimals(decimals)
{
    Q_ASSERT(decimals > 0);
}

MoneyInputValue CustomNumberTextInputFormatter::formatEditUpdate(const QString &newText) const
{
    MoneyInputValue value;
    value.text = format(newText, m_decimals);
    value.caret = value.text.size();
    return value;
}

QString CustomNumberTextInputFormatter::format(const QString &text, int decimals)
{
    // Only ASCII digits: QChar::isDigit would also keep other scripts' digits, which the
    // dialogs cannot read back as a number.
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    if (digits.size() < decimals)
        return digits;
    const qsizetype whole = digits.size() - decimals;
    return digits.left(whole) + u',' + digits.mid(whole);
}

} // namespace pdv
