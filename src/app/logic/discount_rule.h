#pragma once

#include "cart_row.h"
#include "money.h"

#include <QString>
#include <QStringView>

namespace pdv {

// What the discount dialog proposes, how it reads the field and when "Aplicar" is enabled.
class DiscountRule
{
public:
    DiscountRule() = delete;

    // The most a new discount may be: the row's subtotal as it stands. The new discount
    // replaces the current one, so a row of 100,00 with 10,00 off takes at most 90,00.
    static Money maximum(const CartRow &row) { return row.subtotal; }
    // "Valor Máximo para Desconto: R$ 90,00", a no-break space after "R$".
    static QString maximumText(Money maximum);

    // The field's first text: the current discount without grouping ("1500,00"), so that an
    // untouched field reads back as the discount the row already has.
    static QString proposal(Money current) { return current.proposalText(); }

    // The field's amount: "," read as the point, white space around ignored; a text that does
    // not read, an empty one included, is 0.
    static Money read(QStringView text);
    // "Aplicar" is enabled for a discount from 0 up to the maximum, both included.
    static bool isValid(QStringView text, Money maximum);
};

} // namespace pdv
