#pragma once

#include "app/logic/money.h"
#include "app/models/company.h"
#include "app/models/sale.h"
#include "services/api/api_service_sales.h"
#include "ui/container.h"

#include <QDateTime>
#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace pdv {

// Whether a cancellation goes through the SAT: a unit in "SP", a sale with products, not
// cancelled yet, issued less than fifteen minutes before now (instants compared, whatever
// their offsets).
bool cancelsThroughSat(const Sale &sale, const std::optional<Company> &unit, const QDateTime &now);

// Every action on a sale: posting it, then its fiscal receipt and its order receipt. It keeps
// no data of its own; each operation tells the user its outcome.
class SalesController : public ui::Controller
{
    Q_OBJECT

public:
    using ui::Controller::Controller;

    // How long the success card, or the card's issue and print, keep the screen before the
    // new-sale screen comes back.
    static constexpr int homeDelayMilliseconds = 2000;

    // Posts a finished sale and returns at once; the success card or the error dialog follows the
    // backend's answer. The task, which nobody needs to await, ends true once the sale is posted.
    QCoro::Task<bool> create(std::optional<qint64> customerId, Money total, Money subtotal,
                             Money discount, qint64 cashierId, qint64 salesmanId,
                             QList<ApiService::SalePaymentRequest> payments,
                             QList<ApiService::SaleItemRequest> items);

    // Issues the sale's fiscal receipt; returns at once.
    QCoro::Task<> emitNfe(qint64 saleId);
    // Prints the sale's order receipt; returns at once.
    QCoro::Task<> printCupom(qint64 saleId);
    // Prints the fiscal receipt from the sale's authorization XML.
    QCoro::Task<> printCfe(Sale sale);
    // Cancels the sale: through the SAT first while its CF-e can still be cancelled there, then
    // at the backend, whose answer shows as a card or an error dialog. False, with the SAT's
    // failure shown and the backend not asked, when the SAT step failed.
    bool cancelSale(Sale sale, const QString &reason,
                    const QDateTime &now = QDateTime::currentDateTime());

private:
    void showSuccess();
    QCoro::Task<> cancelAtBackend(Sale sale, QString reason);
};

} // namespace pdv
