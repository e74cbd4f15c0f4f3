#pragma once

#include "app/models/credit.h"
#include "app/models/payment.h"
#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/sale.h"
#include "app/models/service.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace pdv::ApiService {

// One cart row as the sale is posted.
struct SaleItemRequest
{
    // "Product" or "Service".
    QString itemType;
    qint64 itemId = 0;
    // The unit price.
    double price = 0;
    // A count or a weight.
    double qty = 0;
    double discount = 0;
    double subtotal = 0;
};

// One payment as the payment dialog took it.
struct SalePaymentRequest
{
    qint64 paymentMethodId = 0;
    // What was handed over.
    double amount = 0;
    // What went back to the customer out of amount.
    double change = 0;
    // The number of instalments in decimal digits, or a single blank without instalments.
    QString parcels;
    // The card transaction number (NSU) the operator typed; none for a payment without one,
    // which is then posted without the key.
    std::optional<QString> nsu = std::nullopt;
};

QCoro::Task<QList<Product>> getProducts();
// The first page of eleven products, for the quick cards.
QCoro::Task<QList<Product>> getProductsLimit();
QCoro::Task<QList<Product>> getProductsFilter(QString search);
QCoro::Task<QList<Service>> getServices();
QCoro::Task<QList<Professional>> getProfessionals();
QCoro::Task<QList<Payment>> getPayment();
// The card brands.
QCoro::Task<QList<Credit>> getCredit();

// The sales of the day of date, of one salesman or of all.
QCoro::Task<QList<Sale>> getSales(QDateTime date, std::optional<qint64> salesmanId);
// Fails with an ApiError of kind Message.
QCoro::Task<Sale> saleShow(qint64 saleId);
QCoro::Task<Sale> getSale(qint64 saleId);
// Keeps the new sale's id as idXML before it returns. A counter sale has no customer.
QCoro::Task<bool> postSales(std::optional<qint64> customerId, double total, double subtotal,
                            double discount, qint64 cashierId, qint64 salesmanId,
                            QList<SaleItemRequest> items, QList<SalePaymentRequest> payments);
// Fails with false on any other status than 200, without reading the answer.
QCoro::Task<bool> cancelSale(Sale sale, QString reason);

// Reports the CF-e the SAT issued for the sale, its XML declared as the UTF-8 it is sent in;
// gives the backend's "content" map.
QCoro::Task<QJsonObject> postIssueCfe(Sale sale);
// Has the backend issue the NFC-e of the sale; gives its whole answer, which holds the
// authorization data at the top level. An answer longer than maxXmlSize fails the call.
QCoro::Task<QJsonObject> sendDanfe(qint64 saleId);

} // namespace pdv::ApiService
