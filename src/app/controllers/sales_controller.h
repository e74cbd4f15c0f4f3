#pragma once

#include "app/logic/money.h"
#include "app/logic/posted_sale.h"
#include "app/models/company.h"
#include "app/models/sale.h"
#include "services/api/api_service_sales.h"
#include "ui/container.h"

#include <QDateTime>
#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace pdv {

// Whether a cancellation goes through the SAT: a unit in "SP", a sale with products, not
// cancelled yet (no cancellation time, nor the status "CANCELED"), issued less than fifteen
// minutes before now (instants compared, whatever their offsets).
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
    // A post whose answer was lost is recorded in attempts; while one is, the day's sales are
    // read first, and a sale found there that this post would repeat is taken as posted (its
    // card, issue and print follow) instead of being posted again.
    QCoro::Task<bool> create(std::optional<qint64> customerId, Money total, Money subtotal,
                             Money discount, qint64 cashierId, qint64 salesmanId,
                             QList<ApiService::SalePaymentRequest> payments,
                             QList<ApiService::SaleItemRequest> items,
                             std::shared_ptr<SaleAttempts> attempts = nullptr);

    static inline const QString checkingPostMessage =
        QStringLiteral("Verificando se a venda foi registrada…");
    static inline const QString unknownPostMessage = QStringLiteral(
        "A resposta do servidor não chegou e a venda pode ter sido registrada. Ao tentar de "
        "novo, o sistema verifica se ela foi registrada antes de enviá-la outra vez.");
    static inline const QString uncheckedPostMessage = QStringLiteral(
        "Não foi possível verificar se a venda foi registrada. Nada foi enviado de novo: "
        "tente outra vez.");

    // Issues the sale's fiscal receipt; returns at once.
    QCoro::Task<> emitNfe(qint64 saleId);
    // Prints the sale's order receipt; returns at once.
    QCoro::Task<> printCupom(qint64 saleId);
    // Prints the fiscal receipt from the sale's authorization XML.
    QCoro::Task<> printCfe(Sale sale);
    // Cancels the sale of sale's id as the backend holds it now, not as the caller read it: the
    // caller's copy may predate the sale's CF-e. Through the SAT first while that CF-e can
    // still be cancelled there, then at the backend, whose answer shows later as a card or an
    // error dialog. The task ends true once the backend has been asked; false, with nothing
    // cancelled, when the sale could not be fetched (the cancellation's error dialog shown) or
    // the SAT step failed (its failure shown, the backend not asked).
    QCoro::Task<bool> cancelSale(Sale sale, QString reason);

private:
    // What the day's sales say of a post whose answer was lost.
    struct PostCheck
    {
        // They could not be read.
        bool failed = false;
        // The sale the post stored, when it is there.
        std::optional<qint64> saleId;
    };

    QCoro::Task<PostCheck> findLostPost(SalePost post, QDateTime since);
    void showSuccess();
    QCoro::Task<> cancelAtBackend(Sale sale, QString reason);
};

} // namespace pdv
