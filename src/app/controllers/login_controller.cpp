#include "login_controller.h"

#include "app/controllers/application_controller.h"
#include "app/tarvik_pdv.h"
#include "app/views/forget_password_page/forget_password_page.h"
#include "app/views/home_page/home_page.h"
#include "app/views/set_company/company_selection_dialog.h"
#include "platform/window_control.h"
#include "services/api/api_service.h"
#include "services/storage/disk_write_failures.h"
#include "services/storage/store_error.h"
#include "ui/feedback.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"

#include <QDebug>

#include <exception>
#include <optional>

namespace pdv {

namespace {

// What the dialog of a failed sign-in says.
struct SignInFailure
{
    QString title;
    QString message;
    bool diskWrite;
};

// A store that did not keep the signed-in state is told as what it is: the backend had taken
// the e-mail and password, and the person must not be sent to type them again.
SignInFailure failureOf(const std::exception &error)
{
    if (dynamic_cast<const storage::StoreFileError *>(&error))
        return {QStringLiteral("Erro"), QString::fromUtf8(TarvikPDV::diskWriteFailure), true};
    // The store is open while the sign-in page is up: what it refuses is a value of the answer,
    // such as an id beyond the integers it can keep.
    if (dynamic_cast<const storage::StoreError *>(&error))
        return {QStringLiteral("Erro"),
                QStringLiteral("O servidor enviou um dado que não pode "
                               "ser gravado neste computador."),
                false};
    return {QStringLiteral("Login inválido"), QStringLiteral("Email e/ou senha inválido"), false};
}

} // namespace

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
    // A write of the sign-in that the disk does not take is told in its dialog, not in a snack
    // bar behind it.
    DiskWriteFailures::Hold diskFailures;
    std::optional<SignInFailure> failure;
    try {
        co_await ApiService::signin(email, password);
        if (window)
            openSignedIn(window, page);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The sign-in failed:" << error.what();
        failure = failureOf(error);
    }
    if (failure) {
        if (window) {
            ui::Feedback::result(failure->title, failure->message);
            if (failure->diskWrite)
                diskFailures.told();
        }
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
