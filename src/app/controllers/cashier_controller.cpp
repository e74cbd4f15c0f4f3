#include "cashier_controller.h"

#include "app/views/home_page/home_page.h"
#include "services/api/api_service_cashier.h"
#include "ui/feedback.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"

#include <QDebug>
#include <QTimer>

#include <exception>

namespace pdv {

void CashierController::create(double startAmount)
{
    runCreate(startAmount);
}

QCoro::Task<> CashierController::runCreate(double startAmount)
{
    // The dialog that asked has closed before the answer comes.
    const auto self = keepAlive(this);
    notify();
    bool opened = false;
    try {
        opened = co_await ApiService::postNewCashier(startAmount);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The register could not be opened:" << error.what();
    }
    if (opened) {
        ui::Overlay *card =
            ui::Feedback::success(QStringLiteral("Caixa aberto com sucesso!"), std::nullopt);
        // The new shell takes the card with the routes it replaces. Its new-sale screen checks
        // the register again and so finds the one just opened.
        QTimer::singleShot(homeDelayMilliseconds, card, [] {
            ui::Navigator::main()->replaceAll(new HomePage(HomePage::newSale));
        });
    } else {
        ui::Feedback::result(QStringLiteral("Erro"),
                             QStringLiteral("Não foi possivel abrir o caixa! Tente novamente!"));
    }
    notify();
}

} // namespace pdv
