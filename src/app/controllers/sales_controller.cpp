/*
 * Runs a sale from posting through its receipts to its cancellation, and shows each outcome as a
 * card, dialog or snack bar. When attempts records a post whose answer was lost, create first
 * reads the day's sales through findLostPost, so that a stored sale is not posted twice. After
 * posting, showSuccess either offers issue, print and new-sale buttons or, following the unit's
 * autoIssue, issues at once. The new-sale screen then returns after homeDelayMilliseconds.
 * cancelSale refetches the sale, cancels at the SAT when cancelsThroughSat allows, and hands the
 * rest to cancelAtBackend without awaiting it.
 */
#include "sales_controller.h"

#include "app/controllers/fiscal_issue.h"
#include "app/controllers/printer_controller.h"
#include "app/controllers/request_outcome.h"
#include "app/views/home_page/home_page.h"
#include "services/fiscal/cupom/cupom_service.h"
#include "services/fiscal/xml/parker_json.h"
#include "services/storage/signed_in_state.h"
#include "ui/alert_dialog.h"
#include "ui/feedback.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <exception>

namespace pdv {

namespace {

// Swaps every screen of the main navigator for a HomePage opened in its newSale mode.
void openNewSale()
{
    ui::Navigator::main()->replaceAll(new HomePage(HomePage::newSale));
}

// The new-sale screen comes back after the delay, unless the page under the card has gone by
// then (a sign-out).
void openNewSaleLater()
{
    // The current page is the timer's context object, so Qt drops the pending call if that page is
    // destroyed first.
    QTimer::singleShot(SalesController::homeDelayMilliseconds, ui::Navigator::main()->current(),
                       openNewSale);
}

void showCancelFailure()
{
    ui::Feedback::result(QStringLiteral("Erro"),
                         QStringLiteral("Não foi possivel cancelar a venda!"));
}

// Builds one pill button of the success card. name is the object name showSuccess later finds it
// by, and the fixed height of 38 with a 19 px radius rounds its ends.
QPushButton *cardButton(const QString &text, int width, const char *color, const char *name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(width, 38);
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px "
                                         "solid #79747e; border-radius: 19px; font-size: 14px; }"
                                         "QPushButton:hover { background: #f3f0f4; }")
                              .arg(QLatin1String(color)));
    return button;
}

} // namespace

QCoro::Task<bool> SalesController::create(std::optional<qint64> customerId, Money total,
                                          Money subtotal, Money discount, qint64 cashierId,
                                          qint64 salesmanId,
                                          QList<ApiService::SalePaymentRequest> payments,
                                          QList<ApiService::SaleItemRequest> items,
                                          std::shared_ptr<SaleAttempts> attempts)
{
    // The payment dialog has closed before the answer comes.
    const auto self = keepAlive(this);
    // The first of two notify calls: every co_return below is preceded by the second one.
    notify();
    // Taken before any await, so the time recorded for a lost answer comes before the post itself.
    const QDateTime pressedAt = QDateTime::currentDateTime();
    const SalePost post{
        customerId,          total,           subtotal, discount, cashierId, salesmanId,
        std::move(payments), std::move(items)};
    // Only a previous post whose answer was lost triggers the lookup; with no attempts, or none
    // unsure, the sale is posted straight away.
    if (attempts && attempts->unsureSince()) {
        QCoro::Task<PostCheck> checking = findLostPost(post, *attempts->unsureSince());
        const PostCheck check = co_await std::move(checking);
        // When the day's sales cannot be read, nothing is posted and false is returned, because
        // posting again could store the sale twice.
        if (check.failed) {
            ui::Feedback::result(QStringLiteral("Erro"), uncheckedPostMessage);
            notify();
            co_return false;
        }
        // Found or not, the lost post is settled: either it is this sale, or it was never
        // stored.
        attempts->settled();
        if (check.saleId) {
            qInfo() << "The sale whose answer was lost is sale" << *check.saleId;
            SignedInState::setIdXML(*check.saleId);
            showSuccess();
            notify();
            co_return true;
        }
    }

    // The Money values reach the API as plain numbers through toNumber.
    QCoro::Task<bool> posting = ApiService::postSales(
        post.customerId, post.total.toNumber(), post.subtotal.toNumber(), post.discount.toNumber(),
        post.cashierId, post.salesmanId, post.items, post.payments);
    const RequestOutcome outcome =
        co_await outcomeOf(std::move(posting), "The sale could not be posted:");
    // Only Done counts as posted; Unknown and Failed both return false, but they record and show
    // different things.
    const bool posted = outcome == RequestOutcome::Done;
    if (posted) {
        showSuccess();
    } else if (outcome == RequestOutcome::Unknown) {
        // Only an Unknown outcome marks attempts, so a later create given the same attempts checks
        // the day's sales before posting.
        if (attempts)
            attempts->answerLost(pressedAt);
        ui::Feedback::result(QStringLiteral("Erro"), unknownPostMessage);
    } else {
        ui::Feedback::result(QStringLiteral("Erro"),
                             QStringLiteral("Não foi possivel realizar a venda!"));
    }
    notify();
    co_return posted;
}

QCoro::Task<SalesController::PostCheck> SalesController::findLostPost(SalePost post,
                                                                      QDateTime since)
{
    // An exception from either read marks the check failed and leaves saleId empty, so create
    // posts nothing.
    ui::Feedback::snackBar(checkingPostMessage);
    PostCheck check;
    try {
        // Today's sales, and those of the first press's day when that was before midnight.
        const QDateTime now = QDateTime::currentDateTime();
        QCoro::Task<QList<Sale>> today = ApiService::getSales(now, std::nullopt);
        QList<Sale> sales = co_await std::move(today);
        // Example: since at 23:58 yesterday and now at 00:03 today gives two reads, with the
        // earlier day's sales appended after today's.
        if (since.date() < now.date()) {
            QCoro::Task<QList<Sale>> firstDay = ApiService::getSales(since, std::nullopt);
            sales += co_await std::move(firstDay);
        }
        // saleId is whatever postedSaleOf finds among both days' sales for this post since the
        // first press, or none.
        check.saleId = postedSaleOf(post, sales, since);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The day's sales could not be read:" << error.what();
        check.failed = true;
    }
    co_return check;
}

void SalesController::showSuccess()
{
    // A missing id becomes 0, and that 0 still reaches the card's actions and emitNfe.
    const qint64 saleId = SignedInState::idXML().value_or(0);
    // Read now, not when the controller was made: the unit may have changed since.
    const std::optional<bool> autoIssue = SignedInState::company().value_or(Company()).autoIssue;

    QWidget *buttons = nullptr;
    // autoIssue has three states: false gets the three buttons, true issues at once, and unset
    // only shows the card before returning to a new sale.
    if (autoIssue == false) {
        buttons = new QWidget;
        buttons->setFixedWidth(470);
        auto *row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        row->addWidget(cardButton(QStringLiteral(" EMITIR NFE"), 140, "#00374b", "issueButton"));
        row->addWidget(
            cardButton(QStringLiteral(" IMPRIMIR PEDIDO"), 155, "#00374b", "printButton"));
        row->addWidget(cardButton(QStringLiteral("NOVA VENDA"), 135, "#505050", "newSaleButton"));
    }
    ui::Overlay *card = ui::Feedback::success(QStringLiteral("Venda concluída com sucesso!"),
                                              std::nullopt, buttons);

    if (buttons) {
        // The card's buttons keep the controller while the card is up: the payment dialog that
        // registered it has gone.
        const auto self = keepAlive(this);
        // The card is held through a QPointer, so closeThen dismisses it only while it still
        // exists.
        const QPointer<ui::Overlay> shown(card);
        // closeThen takes a member pointer to emitNfe or printCupom and calls it on the kept
        // controller with the sale id. It does not await the returned task before scheduling the
        // new-sale screen.
        const auto closeThen = [shown, self, saleId](auto operation) {
            if (shown)
                shown->dismiss();
            (self.get()->*operation)(saleId);
            openNewSaleLater();
        };
        connect(buttons->findChild<QPushButton *>(QStringLiteral("issueButton")),
                &QPushButton::clicked, card, [closeThen] { closeThen(&SalesController::emitNfe); });
        connect(buttons->findChild<QPushButton *>(QStringLiteral("printButton")),
                &QPushButton::clicked, card,
                [closeThen] { closeThen(&SalesController::printCupom); });
        auto *newSaleButton = buttons->findChild<QPushButton *>(QStringLiteral("newSaleButton"));
        // New sale opens the home screen at once, without the delay the other two buttons wait
        // for.
        connect(newSaleButton, &QPushButton::clicked, card, openNewSale);
        // Enter ends the sale's flow as the card's main button does; issuing or printing is
        // asked for with a click or Tab, never by a reflex Enter after the payment.
        qobject_cast<ui::AlertDialog *>(card->card())->setPrimaryAction(newSaleButton);
        return;
    }
    // Automatic issue starts the fiscal receipt and, without waiting for it, the new-sale
    // countdown.
    if (autoIssue == true)
        emitNfe(saleId);
    openNewSaleLater();
}

QCoro::Task<> SalesController::emitNfe(qint64 saleId)
{
    const auto self = keepAlive(this);
    // FiscalIssue is given a callback that prints the sale it hands back through printCfe, on the
    // held controller.
    QCoro::Task<> issue =
        FiscalIssue::emitNfe(saleId, [self](Sale sale) { return self->printCfe(std::move(sale)); });
    co_await std::move(issue);
}

QCoro::Task<> SalesController::printCupom(qint64 saleId)
{
    const auto self = keepAlive(this);
    Sale sale;
    try {
        // A failed load is only logged; unlike a failed print, the operator gets no snack bar for
        // it.
        sale = co_await ApiService::getSale(saleId);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The sale to print could not be loaded:" << error.what();
        co_return;
    }
    try {
        PrinterController().printCustomLayout(parkerMap(cupomService::saleXml(sale)));
        ui::Feedback::snackBar(QStringLiteral("Cupom Fiscal impresso com sucesso."));
    } catch (const std::exception &error) {
        ui::Feedback::snackBar(QStringLiteral("Erro ao imprimir Cupom Fiscal: ") +
                               QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> SalesController::printCfe(Sale sale)
{
    PrinterController printer;
    // A sale without its authorization XML has no fiscal receipt to print.
    const std::optional<print::FiscalReceipt> receipt =
        printer.parseXml(sale.authorizationXml.value_or(QString()));
    // A receipt that cannot be parsed ends with a snack bar only; nothing is thrown back to the
    // caller.
    if (!receipt) {
        ui::Feedback::snackBar(QStringLiteral("Erro ao processar o XML do Cupom Fiscal."));
        co_return;
    }
    try {
        printer.printNFE(*receipt);
        ui::Feedback::snackBar(QStringLiteral("Cupom Fiscal impresso com sucesso."));
    } catch (const std::exception &error) {
        ui::Feedback::snackBar(QStringLiteral("Erro ao imprimir Cupom Fiscal: ") +
                               QString::fromUtf8(error.what()));
    }
}

// The fifteen-minute window is strict. Example: with emission at 10:00, now at 10:14:59 passes,
// while 10:15:00 does not.
bool cancelsThroughSat(const Sale &sale, const std::optional<Company> &unit, const QDateTime &now)
{
    constexpr qint64 satCancellationSeconds = 900;
    return unit && unit->state == QStringLiteral("SP") && sale.hasProducts() && !sale.outAt &&
           sale.status != QStringLiteral("CANCELED") && sale.emissionAt &&
           now < sale.emissionAt->addSecs(satCancellationSeconds);
}

QCoro::Task<bool> SalesController::cancelSale(Sale sale, QString reason)
{
    const auto self = keepAlive(this);
    notify();
    // The caller's copy may have been read before the sale's CF-e was issued, or before the
    // sale was cancelled elsewhere: only the backend's copy tells what the SAT has to undo.
    std::optional<Sale> held;
    try {
        // A sale without an id is never fetched, so held stays empty and the cancellation fails
        // with its dialog.
        if (sale.id)
            held = co_await ApiService::getSale(*sale.id);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The sale to cancel could not be loaded:" << error.what();
    }
    if (!held) {
        showCancelFailure();
        notify();
        co_return false;
    }
    // A cancellation the SAT made while the backend's failed is not asked of the SAT again.
    if (cancelsThroughSat(*held, SignedInState::company(), QDateTime::currentDateTime()) &&
        !held->isCancelledAtSat()) {
        try {
            // An exception from the SAT step stops here: its text is shown as is and the backend
            // is not asked.
            held->cancel(reason);
        } catch (const std::exception &error) {
            ui::Feedback::snackBar(QString::fromUtf8(error.what()));
            notify();
            co_return false;
        }
    }
    // Not awaited: cancelSale ends true as soon as the backend request starts, and cancelAtBackend
    // makes the closing notify call.
    cancelAtBackend(std::move(*held), std::move(reason));
    co_return true;
}

QCoro::Task<> SalesController::cancelAtBackend(Sale sale, QString reason)
{
    const auto self = keepAlive(this);
    bool cancelled = false;
    try {
        // A thrown request counts as not cancelled and ends in the same error dialog as a false
        // answer.
        cancelled = co_await ApiService::cancelSale(sale, reason);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The sale could not be cancelled:" << error.what();
    }
    if (cancelled)
        ui::Feedback::success(QStringLiteral("Venda cancelada com sucesso!"));
    else
        showCancelFailure();
    notify();
}

} // namespace pdv
