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
    Q_UNREACHABLE();
    return {};
}

QString CartRow::priceText() const
{
    return QStringLiteral("R$") + amount.currencyTextWithoutSymbol();
}

QString CartRow::discountText() const
{
    return QStringLiteral("R$") + discount.floatingPointText();
}

QString CartRow::subtotalText() const
{
    return QStringLiteral("R$") + subtotal.floatingPointText();
}

QString CartRow::pointsText() const
{
    return QString::number(point) + QStringLiteral(" pontos");
}

} // namespace pdv
