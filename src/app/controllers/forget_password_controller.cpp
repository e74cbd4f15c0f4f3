/*
 * Keeps the recovery form's e-mail and loading flag and sends the recovery request. isLoading is
 * true from the first notify to the last, and submit ignores calls in between.
 */
#include "forget_password_controller.h"

#include "app/views/login_page/login_page.h"
#include "services/api/api_service.h"
#include "ui/feedback.h"
#include "ui/navigator.h"

#include <QDebug>

#include <exception>

namespace pdv {

void ForgetPasswordController::submit()
{
    // Blocks a second request while one runs. runSubmit sets the flag before its first suspension.
    if (m_isLoading)
        return;
    runSubmit();
}

void ForgetPasswordController::goToLogin()
{
    ui::Navigator::main()->replace(new LoginPage);
}

QCoro::Task<> ForgetPasswordController::runSubmit()
{
    const auto self = keepAlive(this);
    m_isLoading = true;
    notify();

    // Copied so that a setEmail during the request does not change what is sent.
    const QString email = m_email;
    bool sent = false;
    try {
        co_await ApiService::forgetPassword(email);
        sent = true;
    } catch (const std::exception &error) {
        qWarning().noquote() << "The password recovery was refused:" << error.what();
    }
    if (sent)
        ui::Feedback::result(
            QStringLiteral("Email enviado"),
            QStringLiteral("Você receberá no seu email as instruções para gerar uma nova senha"),
            QStringLiteral("Ok"));
    else
        ui::Feedback::result(QStringLiteral("Email inválido"),
                             QStringLiteral("Email não encontrado na nossa base de dados"));
    m_isLoading = false;
    notify();
}

} // namespace pdv
