#pragma once

#include "app/models/product.h"

#include <QString>

namespace pdv {

// What the products page's table shows of a product.

// The stock as a plain decimal with a point and at least one decimal ("5.0", "12.35"); "-"
// when the backend gave none.
QString availableText(const Product &product);
// The product's origin code as a number text; empty when absent.
QString originText(const Product &product);
// "R$", a no-break space and the pt-BR amount ("R$ 1.234,50"); a price that is absent or does
// not read as a number shows as 0,00.
QString priceText(const Product &product);

} // namespace pdv
