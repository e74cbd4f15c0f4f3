#include "sale_texts.h"

#include "app/logic/money.h"
#include "app/logic/number_text.h"

namespace pdv {

QString saleAmountText(double amount)
{
    // The backend sent the amount as a decimal text: its shortest form reads back exactly.
    return Money::fromText(floatingPointText(amount)).value_or(Money()).currencyTextWithoutSymbol();
}

} // namespace pdv
