/*
 * Sends a password change to the backend in a coroutine that submit starts without awaiting, and
 * shows a dialog with the outcome. Listeners are notified once before the request and once after
 * the dialog is shown.
 */
#include "change_password_controller.h"

#include "services/api/api_service.h"
#include "ui/feedback.h"

#include <QDebug>

#include <exception>

namespace pdv {

void ChangePasswordController::submit(const QString &password, const QString &newPassword)
{
    // The task is not awaited, so submit returns to its caller while the request is still pending.
    runSubmit(password, newPassword);
}

QCoro::Task<> ChangePasswordController::runSubmit(QString password, QString newPassword)
{
    // The dialog that asked is closed before the answer comes.
    const auto self = keepAlive(this);
    notify();
    // A request that throws leaves this false, so a network error and a refusal show the same
    // invalid-password dialog.
    bool changed = false;
    try {
        changed = co_await ApiService::changePassword(password, newPassword);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The password could not be changed:" << error.what();
    }
    if (changed) {
        ui::Feedback::result(QStringLiteral("Senha Alterada"),
                             QStringLiteral("Você alterou sua senha com sucesso!"),
                             QStringLiteral("Ok"));
    } else {
        ui::Feedback::result(QStringLiteral("Nova senha inválida"),
                             QStringLiteral("Erro ao trocar de senha. Tente novamente ou consulte "
                                            "os requisitos para uma nova senha."));
    }
    notify();
}

} // namespace pdv
