#pragma once

#include "app/models/sale.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace pdv {

// The document of a sale's order receipt, which is not fiscal: the shape of the CF-e sale
// document under a root of its own, Cupom, with every line, services included, the unit's name
// and the sale's totals. It goes to the order receipt layout only, never to the SAT or the
// backend. The unit is read from the store at every call; the catalogue is not consulted.
class cupomService
{
public:
    cupomService() = delete;

    static QString saleXml(const Sale &sale);

    // One det per sale line, products and services alike, numbered from 1.
    static QVariantList items(const Sale &sale);
    // The pgto element, its methods by name.
    static QVariantMap payments(const Sale &sale);
};

} // namespace pdv
