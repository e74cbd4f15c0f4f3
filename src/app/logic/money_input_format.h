#pragma once

#include <QString>

#include <limits>
#include <optional>

namespace pdv {

// What an amount field holds after an edit: its text, and the caret, which is also the whole
// selection (nothing stays selected).
struct MoneyInputValue
{
    QString text;
    qsizetype caret = 0;
};

// The input rule of every amount field: the operator types digits cash-register fashion and
// never the comma; the last `decimals` digits become the cents (2) or the grams (3, the weight
// field). It only shapes the text: the dialog reads the amount back itself.
class CustomNumberTextInputFormatter
{
public:
    // A request carries an amount as a double, which keeps any fifteen significant digits
    // exactly: a field takes no more, so what it shows is what the backend receives. For money
    // that is up to 9.999.999.999.999,99.
    static constexpr int maximumDigits = std::numeric_limits<double>::digits10;

    explicit CustomNumberTextInputFormatter(int decimals = 2);

    int decimals() const { return m_decimals; }

    // The value the field takes after an edit that produced newText, or none when the edit
    // leaves more than maximumDigits digits: the field then keeps what it showed before. What
    // the field held before the edit does not matter otherwise: the comma is recomputed from
    // the digits each time.
    std::optional<MoneyInputValue> formatEditUpdate(const QString &newText) const;

    // What the field says when it refuses an edit: the largest amount it takes, in the form the
    // screens show amounts ("Valor máximo: R$ 9.999.999.999.999,99"; a weight in kilograms).
    QString limitNote() const;

    // Keeps the ASCII digits only and puts the comma before the last `decimals` of them. With
    // fewer digits than that there is no comma ("7" stays "7"); leading zeros are kept and no
    // thousands separator is added.
    static QString format(const QString &text, int decimals);

private:
    int m_decimals;
};

} // namespace pdv
