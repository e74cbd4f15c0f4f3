/*
 * Derives what the quick cards show of a product or service and the CartItem a tap adds. Every
 * missing optional field becomes an empty text, zero, false or the default image. quickCardLayout
 * picks the screen's sections from the sizes of the two lists.
 */
#include "quick_card_items.h"

#include "services/config/settings.h"

namespace pdv {

namespace {

QUrl photoOr(const std::optional<QString> &address)
{
    // An absent address and an empty one both fall back to Settings::defaultImageUrl().
    if (address && !address->isEmpty())
        return QUrl(*address);
    return Settings::defaultImageUrl();
}

} // namespace

bool isInStock(const Product &product)
{
    // A missing stock counts as 0, so the product is out of stock.
    return product.available.value_or(0) > 0;
}

QString stockDetail(const Product &product)
{
    if (!isInStock(product))
        return QStringLiteral("Indisponível");
    // available is set here, since isInStock is false when it is missing.
    return Quantity::fromNumber(*product.available).stockText();
}

Money priceOf(const std::optional<QString> &amount)
{
    return Money::fromText(amount.value_or(QString())).value_or(Money());
}

QUrl photoOf(const Product &product)
{
    return photoOr(product.photos);
}

QUrl photoOf(const Service &service)
{
    return photoOr(service.photoUrl);
}

CartItem cartItemOf(const Product &product, Quantity quantity)
{
    CartItem item;
    item.name = product.name.value_or(QString());
    item.quantity = quantity;
    item.amount = priceOf(product.amount);
    item.itemId = product.id.value_or(0);
    item.itemType = ItemType::Product;
    // A product always gets courtesy 0, the same value a service without courtesyId receives.
    item.courtesy = 0;
    item.available = Quantity::fromNumber(product.available.value_or(0));
    item.weightScale = product.captureWeightOnScale.value_or(false);
    return item;
}

CartItem cartItemOf(const Service &service, Quantity quantity)
{
    CartItem item;
    item.name = service.name.value_or(QString());
    item.quantity = quantity;
    item.amount = priceOf(service.amount);
    item.itemId = service.id.value_or(0);
    item.itemType = ItemType::Service;
    item.courtesy = service.courtesyId.value_or(0);
    return item;
}

QuickCardLayout quickCardLayout(qsizetype productCount, qsizetype serviceCount)
{
    // Example: counts 0 and 0 give Loading, 3 and 0 give ProductsOnly, 0 and 4 give ServicesOnly,
    // and 3 and 4 give Both.
    if (productCount == 0 && serviceCount == 0)
        return QuickCardLayout::Loading;
    if (productCount > 0 && serviceCount > 0)
        return QuickCardLayout::Both;
    return productCount > 0 ? QuickCardLayout::ProductsOnly : QuickCardLayout::ServicesOnly;
}

} // namespace pdv
