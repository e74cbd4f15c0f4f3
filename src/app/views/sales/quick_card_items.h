#pragma once

#include "app/logic/cart.h"
#include "app/models/product.h"
#include "app/models/service.h"

#include <QUrl>

namespace pdv {

// What the quick cards show of an item and what a tap on one adds to the cart.

// A product whose stock is not above 0 is dimmed and refuses taps.
bool isInStock(const Product &product);
// "Qtd. 12.0", or "Indisponível" when out of stock.
QString stockDetail(const Product &product);
// The price line without the symbol: "1.234,50"; an unreadable price shows as 0,00.
Money priceOf(const std::optional<QString> &amount);

// The product's photo, else the default product image of the build.
QUrl photoOf(const Product &product);
QUrl photoOf(const Service &service);

CartItem cartItemOf(const Product &product, Quantity quantity);
CartItem cartItemOf(const Service &service, Quantity quantity);

// Which sections the screen shows, by which of its two lists are loaded.
enum class QuickCardLayout
{
    Loading,      // "SERVIÇOS" over two rows of placeholders
    Both,         // a row of five of each, with their search cards
    ProductsOnly, // up to eleven, wrapping
    ServicesOnly,
};

QuickCardLayout quickCardLayout(qsizetype productCount, qsizetype serviceCount);

// A row of both lists holds this many cards, placeholders making up the rest.
inline constexpr qsizetype cardsInRow = 5;
// A list shown alone shows this many at most, and its search card only past sixShown.
inline constexpr qsizetype cardsAlone = 11;
inline constexpr qsizetype sixShown = 6;

} // namespace pdv
