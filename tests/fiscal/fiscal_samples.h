#pragma once

#include "app/models/company.h"
#include "app/models/product.h"
#include "app/models/sale.h"

#include <QMetaType>
#include <QString>

#include <optional>

Q_DECLARE_METATYPE(pdv::Product)
Q_DECLARE_METATYPE(pdv::Sale)

namespace pdv::testing {

// Two products of a salon's catalogue, with their fiscal codes.
inline Product shampoo()
{
    Product product;
    product.id = 58;
    product.name = QStringLiteral("Shampoo Hidratante Ervas 300 ml");
    product.ncmId = QStringLiteral("33051000");
    product.cfop = QStringLiteral("5102");
    product.unitId = QStringLiteral("UN");
    product.originId = 0;
    product.csosnId = QStringLiteral("102");
    product.pisId = QStringLiteral("49");
    product.cofinsId = QStringLiteral("49");
    return product;
}

inline Product pomada()
{
    Product product;
    product.id = 59;
    product.name = QStringLiteral("Pomada Modeladora");
    product.ncmId = QStringLiteral("34049029");
    product.cfop = QStringLiteral("5405");
    product.unitId = QStringLiteral("UN");
    product.originId = 2;
    product.csosnId = QStringLiteral("500");
    product.pisId = QStringLiteral("04");
    product.cofinsId = QStringLiteral("04");
    return product;
}

inline SaleItem productLine(const Product &product, double qty, double price, double discount = 0)
{
    SaleItem item;
    item.itemType = QStringLiteral("Product");
    item.itemId = product.id;
    item.itemName = product.name;
    item.qty = qty;
    item.amount = price;
    item.discount = discount;
    item.subtotal = qty * price - discount;
    return item;
}

inline SaleItem serviceLine(qint64 id, const QString &name, double price)
{
    SaleItem item;
    item.itemType = QStringLiteral("Service");
    item.itemId = id;
    item.itemName = name;
    item.qty = 1;
    item.amount = price;
    item.subtotal = price;
    return item;
}

inline SalePayment payment(const std::optional<QString> &sefazId, double amount)
{
    SalePayment paid;
    paid.sefazID = sefazId;
    paid.amount = amount;
    return paid;
}

inline Sale sale(const QList<SaleItem> &items, const QList<SalePayment> &payments,
                 const std::optional<QString> &taxId = std::nullopt,
                 const std::optional<QString> &customer = std::nullopt)
{
    Sale sold;
    sold.id = 4821;
    sold.status = QStringLiteral("DONE");
    sold.saleItems = items;
    sold.salePayments = payments;
    sold.customerFederalTaxId = taxId;
    sold.customer = customer;
    return sold;
}

// A unit in São Paulo with its own fiscal data, which only production documents carry.
inline Company unitWithEnvironment(std::optional<qint64> envId)
{
    Company unit;
    unit.id = 12;
    unit.envId = envId;
    unit.name = QStringLiteral("Studio Ipê Beleza - Pinheiros");
    unit.state = QStringLiteral("SP");
    unit.federalTaxId = QStringLiteral("11.222.333/0001-81");
    unit.stateTaxId = QStringLiteral("123.456.789.110");
    unit.satSignAc = QStringLiteral("ASSINATURA-DO-AC-DE-PRODUCAO");
    return unit;
}

} // namespace pdv::testing
