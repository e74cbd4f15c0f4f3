/*
 * Posts a stock adjustment to the backend and tells the user how it went. create starts the run
 * coroutine without awaiting it. run keeps the controller alive across the request and notifies
 * before it and again after the dialog. A refusal and a thrown exception both end in the error
 * dialog.
 */
#include "adjust_controller.h"

#include "services/api/api_service_back_office.h"
#include "ui/feedback.h"

#include <QDebug>

#include <exception>

namespace pdv {

void AdjustController::create(qint64 itemId, QString reason, QString direction, qint64 quantity)
{
    run(itemId, std::move(reason), std::move(direction), quantity);
}

QCoro::Task<> AdjustController::run(qint64 itemId, QString reason, QString direction,
                                    qint64 quantity)
{
    const auto self = keepAlive(this);
    notify();
    bool adjusted = false;
    try {
        // An exception only reaches the log; adjusted stays false, so the user sees the error
        // dialog.
        adjusted = co_await ApiService::postAdjusts(itemId, reason, direction, quantity);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The stock could not be adjusted:" << error.what();
    }
    if (adjusted)
        showSuccessDialog();
    else
        showErrorDialog();
    notify();
}

void AdjustController::showSuccessDialog()
{
    ui::Feedback::success(QStringLiteral("Ajuste concluído com sucesso!"),
                          ui::Feedback::successMilliseconds);
}

void AdjustController::showErrorDialog()
{
    ui::Feedback::result(QStringLiteral("Erro"),
                         QStringLiteral("Não foi possível realizar o ajuste!"));
}

} // namespace pdv
