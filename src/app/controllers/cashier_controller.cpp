#include "cashier_controller.h"

#include "app/controllers/request_outcome.h"
#include "app/views/home_page/home_page.h"
#include "services/api/api_service_cashier.h"
#include "services/storage/signed_in_state.h"
#include "ui/feedback.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"

#include <QDebug>
#include <QTimer>

#include <exception>

namespace pdv {

void CashierController::create(double startAmount, Answered answered)
{
    runCreate(startAmount, std::move(answered));
}

namespace {

// The success card, closed two seconds after it shows; `next` follows. A card gone with its
// routes before then (a sign-out) takes `next` with it.
void showSuccessThen(const QString &message, std::function<void()> next)
{
    ui::Overlay *card = ui::Feedback::success(message, std::nullopt);
    QTimer::singleShot(CashierController::homeDelayMilliseconds, card, [card, next] {
        card->dismiss();
        next();
    });
}

// The success card, then the home shell at `body` in place of every route.
void showSuccessThenHome(const QString &message, HomePage::Body body)
{
    showSuccessThen(message, [body] { ui::Navigator::main()->replaceAll(new HomePage(body)); });
}

} // namespace

QCoro::Task<> CashierController::runCreate(double startAmount, Answered answered)
{
    // The dialog that asked has closed before the answer comes.
    const auto self = keepAlive(this);
    notify();
    const QString message = QStringLiteral("Caixa aberto com sucesso!");
    const RequestOutcome outcome = co_await outcomeOf(ApiService::postNewCashier(startAmount),
                                                      "The register could not be opened:");
    if (outcome != RequestOutcome::Done) {
        // Whoever asks for a register next checks for an open one first, whichever failure it
        // was.
        const QString failed = QStringLiteral("Não foi possivel abrir o caixa! Tente novamente!");
        ui::Feedback::result(QStringLiteral("Erro"),
                             outcome == RequestOutcome::Unknown ? unknownOpeningMessage : failed);
        if (answered)
            answered(false);
    } else if (answered) {
        // The payment that asked for the register goes on over the same cart.
        showSuccessThen(message, [answered] { answered(true); });
    } else {
        // The new-sale screen checks the register again and so finds the one just opened.
        showSuccessThenHome(message, HomePage::newSale);
    }
    notify();
}

void CashierController::closeCashier(double deposit, double endAmount)
{
    runCloseCashier(deposit, endAmount);
}

QCoro::Task<> CashierController::runCloseCashier(double deposit, double endAmount)
{
    const auto self = keepAlive(this);
    notify();
    if (co_await outcomeOf(ApiService::postCloseCashier(deposit, endAmount),
                           "The register could not be closed:") == RequestOutcome::Done) {
        SignedInState::setCashierID(-1);
        showSuccessThenHome(QStringLiteral("Caixa fechado com sucesso!"), HomePage::salesList);
    } else {
        ui::Feedback::result(QStringLiteral("Erro"),
                             QStringLiteral("Não foi possivel fechar o caixa! Tente novamente!"));
    }
    notify();
}

void CashierController::newStartAmount(qint64 cashierId, double startAmount)
{
    runNewStartAmount(cashierId, startAmount);
}

QCoro::Task<> CashierController::runNewStartAmount(qint64 cashierId, double startAmount)
{
    const auto self = keepAlive(this);
    notify();
    if (co_await outcomeOf(ApiService::postNewStartAmount(cashierId, startAmount),
                           "The opening amount could not be changed:") == RequestOutcome::Done) {
        showSuccessThenHome(QStringLiteral("Valor de abertura alterado com sucesso!"),
                            HomePage::newSale);
    } else {
        ui::Feedback::result(
            QStringLiteral("Erro"),
            QStringLiteral("Não foi possivel alterar o valor de abertura! Tente novamente!"));
    }
    notify();
}

} // namespace pdv
