#pragma once

#include "application_controller.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace pdv {

// Replaces the signed-in user's password at the backend and tells the user how it went.
class ChangePasswordController : public ApplicationController
{
    Q_OBJECT

public:
    using ApplicationController::ApplicationController;

    // Sends the two texts as typed and returns at once; the outcome dialog follows the answer.
    void submit(const QString &password, const QString &newPassword);

private:
    QCoro::Task<> runSubmit(QString password, QString newPassword);
};

} // namespace pdv
