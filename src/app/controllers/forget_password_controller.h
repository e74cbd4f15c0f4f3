#pragma once

#include "app/controllers/application_controller.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace pdv {

// The password-recovery form's state and its request.
class ForgetPasswordController : public ApplicationController
{
    Q_OBJECT

public:
    using ApplicationController::ApplicationController;

    bool isLoading() const { return m_isLoading; }

    QString email() const { return m_email; }
    void setEmail(const QString &email) { m_email = email; }

    // Asks the backend to e-mail the instructions for a new password to the text as typed, and
    // tells the user the outcome. Returns at once; a request already running is left to end.
    void submit();
    void goToLogin();

private:
    QCoro::Task<> runSubmit();

    bool m_isLoading = false;
    QString m_email;
};

} // namespace pdv
