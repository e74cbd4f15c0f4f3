/*
 * Builds the sample catalogue, sale lines, payments, sales and company unit that the fiscal tests
 * give to the document builders and readers. Each function returns a fresh value, so a case can
 * change one field of its copy without affecting any other case. productLine, serviceLine and
 * payment make the parts that sale and totalled put together. unitWithEnvironment supplies the
 * unit that the tests set as the signed-in company.
 */
#pragma once

#include "app/models/company.h"
#include "app/models/product.h"
#include "app/models/sale.h"

#include <QMetaType>
#include <QString>

#include <optional>

// Registering Product and Sale as metatypes lets QTest data columns and QVariant hold them.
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
    // originId is numeric while the other fiscal codes are texts; the shampoo carries 0 and the
    // pomada 2.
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

// The unit price goes into amount, and the subtotal is computed unrounded in double as qty × price
// − discount. For example, 2 × 34.90 − 5 gives about 64.80, and 0.345 × 13 about 4.485, which is
// left for the code under test to round.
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

// A service line is always one unit at its price with no discount, so its subtotal equals the
// price.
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

// Leaves paymentMethodName unset; paidBy adds it for the cases that need the name.
inline SalePayment payment(const std::optional<QString> &sefazId, double amount)
{
    SalePayment paid;
    paid.sefazID = sefazId;
    paid.amount = amount;
    return paid;
}

// A shampoo at 34,90 and a haircut at 80,00: 114,90, of which a CF-e carries 34,90.
inline QList<SaleItem> shampooAndHaircut()
{
    return {productLine(shampoo(), 1, 34.90),
            serviceLine(7, QStringLiteral("Corte & Escova Modeladora"), 80)};
}

// 0,345 kg at 13,00 (4,485, an exact half, to the even 4,48), 1,255 at 7,99 less 0,50 (10,02745
// to 10,03, less 0,50: 9,53) and a manicure at 35,00: 49,01, of which a CF-e carries 14,01.
inline QList<SaleItem> weighedProductsAndManicure()
{
    return {productLine(shampoo(), 0.345, 13), productLine(pomada(), 1.255, 7.99, 0.50),
            serviceLine(8, QStringLiteral("Manicure e Pedicure"), 35)};
}

// A payment whose method is named as the payment dialog names it.
inline SalePayment paidBy(const QString &method, const QString &sefazId, double amount)
{
    SalePayment paid = payment(sefazId, amount);
    paid.paymentMethodName = method;
    return paid;
}

// Cash and credit card carry the fiscal ids 1 and 3 beside the names the dialog shows.
inline SalePayment cash(double amount)
{
    return paidBy(QStringLiteral("Dinheiro"), QStringLiteral("1"), amount);
}

inline SalePayment credit(double amount)
{
    return paidBy(QStringLiteral("Cartão de Crédito"), QStringLiteral("3"), amount);
}

// Every sale gets id 4821 and status DONE. Subtotal and discount stay at their defaults, and the
// total too unless totalled sets it. With taxId and customer absent, the builders write a counter
// sale.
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

// Takes the sale by value and returns the copy with only its total changed.
inline Sale totalled(Sale sold, double total)
{
    sold.total = total;
    return sold;
}

// A unit in São Paulo with its own fiscal data, which only production documents carry.
inline Company unitWithEnvironment(std::optional<qint64> envId)
{
    Company unit;
    unit.id = 12;
    // envId is passed through as given, nullopt included; the cupom tests treat 1 as production,
    // and 2 or none as the test environment.
    unit.envId = envId;
    unit.name = QStringLiteral("Studio Ipê Beleza - Pinheiros");
    unit.state = QStringLiteral("SP");
    unit.federalTaxId = QStringLiteral("11.222.333/0001-81");
    unit.stateTaxId = QStringLiteral("123.456.789.110");
    unit.satSignAc = QStringLiteral("ASSINATURA-DO-AC-DE-PRODUCAO");
    return unit;
}

} // namespace pdv::testing
