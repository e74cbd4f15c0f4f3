#pragma once

#include <QString>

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
    explicit CustomNumberTextInputFormatter(int decimals = 2);

    int decimals() const { return m_decimals; }

    // The value the field takes after an edit that produced newText. What the field held
    // before the edit does not matter: the comma is recomputed from the digits each time.
    MoneyInputValue formatEditUpdate(const QString &newText) const;

    // Keeps the ASCII digits only and puts the comma before the last `decimals` of them. With
    // fewer digits than that there is no comma ("7" stays "7"); leading zeros are kept and no
    // thousands separator is added.
    static QString format(const QString &text, int decimals);

private:
    int m_decimals;
};

} // namespace pdv
