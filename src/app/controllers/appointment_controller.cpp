/*
 * Books and changes appointments through ApiService as coroutines, which create and
 * updateAppointment start without awaiting. Each run keeps the controller alive and notifies as it
 * starts. It ends in report, which shows a success card or an error dialog and then notifies
 * again. A thrown exception is only logged and is reported as a failure.
 */
#include "appointment_controller.h"

#include "ui/feedback.h"

#include <QDebug>

#include <exception>

namespace pdv {

void AppointmentController::create(std::optional<qint64> professionalId, QString note,
                                   std::optional<qint64> customerId,
                                   std::optional<qint64> serviceId, Time start, Time end)
{
    // The coroutine takes its parameters by value, so it owns them after create has returned and
    // the caller's values have gone.
    runCreate(professionalId, std::move(note), customerId, serviceId, std::move(start),
              std::move(end));
}

void AppointmentController::updateAppointment(QString appointmentId,
                                              std::optional<qint64> professionalId, QString note,
                                              std::optional<qint64> customerId, QString status,
                                              std::optional<qint64> serviceId, Time start, Time end)
{
    runUpdate(std::move(appointmentId), professionalId, std::move(note), customerId,
              std::move(status), serviceId, std::move(start), std::move(end));
}

QCoro::Task<> AppointmentController::runCreate(std::optional<qint64> professionalId, QString note,
                                               std::optional<qint64> customerId,
                                               std::optional<qint64> serviceId, Time start,
                                               Time end)
{
    const auto self = keepAlive(this);
    notify();
    bool done = false;
    try {
        done = co_await ApiService::postAppointment(professionalId, note, customerId, serviceId,
                                                    start, end);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The appointment could not be booked:" << error.what();
    }
    report(done);
}

QCoro::Task<> AppointmentController::runUpdate(QString appointmentId,
                                               std::optional<qint64> professionalId, QString note,
                                               std::optional<qint64> customerId, QString status,
                                               std::optional<qint64> serviceId, Time start,
                                               Time end)
{
    const auto self = keepAlive(this);
    notify();
    bool done = false;
    bool isNumber = false;
    // The id arrives as text but the backend takes a number: "42" gives 42, while "42a" or an
    // empty string leaves isNumber false.
    const qint64 id = appointmentId.toLongLong(&isNumber);
    try {
        // Thrown inside the try, so a bad id is logged and reported like a failed request, and the
        // backend is never asked.
        if (!isNumber)
            throw std::invalid_argument("not an appointment id: " + appointmentId.toStdString());
        done = co_await ApiService::updateAppointment(id, professionalId, note, customerId, status,
                                                      serviceId, start, end);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The appointment could not be changed:" << error.what();
    }
    report(done);
}

// Both runs end here, so the dialog always shows before the second notify.
void AppointmentController::report(bool done)
{
    if (done)
        showSuccessDialog();
    else
        showErrorDialog();
    notify();
}

void AppointmentController::showSuccessDialog()
{
    // The card closes itself; whatever dialog the user has opened since stays.
    ui::Feedback::success(QStringLiteral("Agendamento concluído com sucesso!"));
}

void AppointmentController::showErrorDialog()
{
    ui::Feedback::result(QStringLiteral("Erro"),
                         QStringLiteral("Não foi possível realizar o cadastro!"));
}

} // namespace pdv
