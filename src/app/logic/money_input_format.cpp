/*
 * Shapes the digits of an amount or weight field into a cash-register text. Each edit keeps only
 * its ASCII digits and is refused above maximumDigits of them. The comma goes before the last
 * `decimals` digits, and the caret goes to the end.
 */
#include "app/logic/money_input_format.h"

#include "app/logic/money.h"

#include <QLocale>

namespace pdv {

namespace {

// Only ASCII digits: QChar::isDigit would also keep other scripts' digits, which the dialogs
// cannot read back as a number.
QString asciiDigits(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

qint64 nines(int count)
{
    // A run of count nines read as an integer: 15 gives 999999999999999, the most centavos a money
    // field can show.
    return QString(count, u'9').toLongLong();
}

} // namespace

CustomNumberTextInputFormatter::CustomNumberTextInputFormatter(int decimals)
    : m_decimals(decimals)
{
    Q_ASSERT(decimals > 0 && decimals < maximumDigits);
}

std::optional<MoneyInputValue>
CustomNumberTextInputFormatter::formatEditUpdate(const QString &newText) const
{
    const QString digits = asciiDigits(newText);
    if (digits.size() > maximumDigits)
        return std::nullopt;
    MoneyInputValue value;
    value.text = format(digits, m_decimals);
    value.caret = value.text.size();
    return value;
}

QString CustomNumberTextInputFormatter::limitNote() const
{
    if (m_decimals == Money::places)
        return QStringLiteral("Valor máximo: ") +
               Money::fromCentavos(nines(maximumDigits)).currencyText();
    const QString wholePart =
        QLocale(QLocale::Portuguese, QLocale::Brazil).toString(nines(maximumDigits - m_decimals));
    return QStringLiteral("Peso máximo: ") + wholePart + u',' + QString(m_decimals, u'9') +
           QStringLiteral(" kg");
}

QString CustomNumberTextInputFormatter::format(const QString &text, int decimals)
{
    const QString digits = asciiDigits(text);
    if (digits.size() < decimals)
        return digits;
    // With exactly `decimals` digits the whole part is empty, so "50" with two decimals gives
    // ",50", while "12345" gives "123,45".
    const qsizetype whole = digits.size() - decimals;
    return digits.left(whole) + u',' + digits.mid(whole);
}

} // namespace pdv
