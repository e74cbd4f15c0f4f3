#pragma once

#include <QString>

namespace pdv {

// The pt-BR currency form without the symbol of an amount as a sale model holds it (a no-break
// space, then "1.234,50"); the screens put "R$" or "R$ " before it themselves.
QString saleAmountText(double amount);

} // namespace pdv
