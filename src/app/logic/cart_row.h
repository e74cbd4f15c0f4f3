#pragma once

#include "money.h"
#include "quantity.h"

#include <QString>
#include <QtGlobal>

namespace pdv {

enum class ItemType
{
    Product,
    Service
};

// "Product" or "Service", as the sale request names the item's kind.
QString itemTypeName(ItemType type);

// One line of the new-sale cart. Only Cart changes a row, so that "subtotal" always equals the
// line's value less its discount and the discount never exceeds the line's value.
struct CartRow
{
    QString name;
    // Units, or kilograms for a weighed product.
    Quantity quantity;
    // The unit price.
    Money amount;
    qint64 itemId = 0;
    ItemType itemType = ItemType::Product;
    Money discount;
    Money subtotal;
    // The customer's points spent on this row's discount.
    qint64 point = 0;
    // The service's courtesy item, 0 when it has none; always 0 for a product.
    qint64 courtesy = 0;
    QString discountReason;
    // The product's stock when the row was made; 0 for a service.
    Quantity available;
    // A weighed product: its row never merges and has no plus and minus.
    bool weightScale = false;

    bool operator==(const CartRow &) const = default;

    // quantity × amount, rounded once to centavos.
    Money grossValue() const { return lineValue(quantity, amount); }

    // A row that has become a courtesy carries the courtesy item's id.
    bool isCourtesy() const { return itemId == courtesy; }
    bool offersCourtesy() const { return courtesy != 0 && !isCourtesy(); }
    bool offersDiscount() const { return !isCourtesy(); }
    bool offersPlusAndMinus() const { return !weightScale; }

    // The cart table's cells: the amounts as "R$ 1.234,50" (with a no-break space), the
    // quantity as "2.0" or "0.355", and the points badge "4000 pontos".
    QString priceText() const;
    QString quantityText() const { return quantity.text(); }
    QString discountText() const;
    QString subtotalText() const;
    QString pointsText() const;
};

} // namespace pdv
