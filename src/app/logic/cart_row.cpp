/*
 * Gives the item kind's request name and the cart row's cell texts, the amounts in the Money
 * currency form.
 */
#include "cart_row.h"

namespace pdv {

QString itemTypeName(ItemType type)
{
    switch (type) {
    case ItemType::Product:
        return QStringLiteral("Product");
    case ItemType::Service:
        return QStringLiteral("Service");
    }
    // The switch returns for both kinds, so this is reached only for a value outside the enum.
    Q_UNREACHABLE();
    return {};
}

QString CartRow::priceText() const
{
    return amount.currencyText();
}

QString CartRow::discountText() const
{
    return discount.currencyText();
}

QString CartRow::subtotalText() const
{
    return subtotal.currencyText();
}

QString CartRow::pointsText() const
{
    // Example: point 4000 gives "4000 pontos".
    return QString::number(point) + QStringLiteral(" pontos");
}

} // namespace pdv
