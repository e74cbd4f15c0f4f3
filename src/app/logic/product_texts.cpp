/*
 * Each function reads one optional field of a product and formats it, falling back to "-", an
 * empty text or a zero Money when the field is absent.
 */
#include "product_texts.h"

#include "money.h"
#include "number_text.h"

namespace pdv {

QString availableText(const Product &product)
{
    return product.available ? floatingPointText(*product.available) : QStringLiteral("-");
}

QString originText(const Product &product)
{
    return product.originId ? QString::number(*product.originId) : QString();
}

QString priceText(const Product &product)
{
    const std::optional<Money> price =
        product.amount ? Money::fromText(*product.amount) : std::nullopt;
    return QStringLiteral("R$") + price.value_or(Money()).currencyTextWithoutSymbol();
}

} // namespace pdv
