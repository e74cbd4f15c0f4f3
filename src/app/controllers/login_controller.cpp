#include "login_controller.h"

#include "app/controllers/application_controller.h"
#include "app/views/forget_password_page/forget_password_page.h"
#include "app/views/home_page/home_page.h"
#include "app/views/set_company/company_selection_dialog.h"
#include "platform/window_control.h"
#include "services/api/api_service.h"
#include "ui/feedback.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"

#include <QDebug>

#include <exception>

namespace pdv {

void LoginController::submit(QWidget *page)
{
    if (m_isLoading)
        return;
    runSubmit(page);
}

void LoginController::goToForgetPassword()
{
    ui::Navigator::main()->replace(new ForgetPasswordPage);
}

QCoro::Task<> LoginController::runSubmit(QPointer<QWidget> page)
{
    const auto self = keepAlive(this);
    // The window outlives the page: the user may have left the page when the answer comes.
    const QPointer<QWidget> window = page ? page->window() : nullptr;
    m_isLoading = true;
    notify();

    const QString email = m_email;
    const QString password = m_password;
    bool failed = false;
    try {
        co_await ApiService::signin(email, password);
        if (window)
            openSignedIn(window, page);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The sign-in failed:" << error.what();
        failed = true;
    }
    if (failed) {
        if (window)
            ui::Feedback::result(QStringLiteral("Login inválido"),
                                 QStringLiteral("Email e/ou senha inválido"));
        try {
            co_await ApiService::signout();
        } catch (const std::exception &error) {
            qWarning().noquote() << "The sign-out after a failed sign-in failed:" << error.what();
        }
    }
    m_isLoading = false;
    notify();
}

void LoginController::openSignedIn(QWidget *window, const QPointer<QWidget> &page)
{
    platform::WindowControl::enterCentredFullScreen(window);
    const QList<Company> units = ApplicationController().getCompanies();
    if (units.size() < 2) {
        ui::Navigator::main()->replaceAll(new HomePage(HomePage::newSale));
        return;
    }
    // The dialog belongs over the sign-in page; a user who has moved on signs in again there.
    if (page && ui::Navigator::main()->current() == page)
        ui::OverlayHost::main()->show(new CompanySelectionDialog(units));
}

} // namespace pdv
