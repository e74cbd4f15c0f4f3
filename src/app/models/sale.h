#pragma once

#include "sale_item.h"
#include "sale_payment.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace pdv {

// A sale as the backend returns it, with its lines, payments, fiscal and cancellation data.
struct Sale
{
    std::optional<qint64> id;
    std::optional<qint64> createdById;
    // 0 for a sale whose "customer" is not an object (a counter sale).
    std::optional<qint64> customerId;
    std::optional<qint64> canceledById;
    std::optional<qint64> cashierId;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> emissionAt;
    // The cancellation time.
    std::optional<QDateTime> outAt;
    // "DONE" or "CANCELED".
    std::optional<QString> status;
    // The customer's name.
    std::optional<QString> customer;
    std::optional<QString> customerFederalTaxId;
    std::optional<QString> professionalName;
    std::optional<QString> authorizationXml;
    // Never read from the backend: only the fiscal issue sets the invoice number and series.
    std::optional<QString> invoiceNumber;
    std::optional<QString> invoiceSerie;
    std::optional<QString> accessKey;
    std::optional<QString> reasonForCancel;
    std::optional<QString> cancelXml;
    // The three amounts arrive as decimal texts with a point.
    double total = 0;
    double subtotal = 0;
    double discount = 0;
    QList<SaleItem> saleItems;
    QList<SalePayment> salePayments;
    // The seller as the backend sends it; screens show its "name".
    std::optional<QJsonObject> salesman;

    static Sale fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // Whether a line is of the item type "Product", exactly as the backend spells it.
    bool hasProducts() const;

    // Cancels the sale's CF-e through the SAT of the unit in the store. Once the SAT has
    // returned the cancellation CF-e, the reason, the time and that document are kept on the
    // sale and "cancel_sale_<id>_cfe.xml" is being written (a CF-e that cannot be read is kept
    // as the empty text and not written, the sale being cancelled all the same); until then
    // nothing changes. Fails with SaleCancelError otherwise.
    void cancel(const QString &reason);
    // Whether the SAT cancelled this sale's CF-e already: its cancellation CF-e for this
    // sale's key is on file, complete.
    bool isCancelledAtSat() const;
};

// "Erro no cancelamento da ultima venda", a line break, and why.
class SaleCancelError : public std::runtime_error
{
public:
    explicit SaleCancelError(const QString &why);
};

QList<Sale> salesFromJsonArray(const QJsonArray &array);

} // namespace pdv
