#pragma once

#include "services/api/api_service_back_office.h"
#include "ui/container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace pdv {

// Books and changes appointments. It keeps no data: each operation tells the user its outcome
// itself, and notifies once when it starts and once when its request has completed. Both
// operations return at once; the dialog that asked has closed by the time the backend answers.
class AppointmentController : public ui::Controller
{
    Q_OBJECT

public:
    using ui::Controller::Controller;
    using Time = ApiService::AppointmentTime;

    void create(std::optional<qint64> professionalId, QString note,
                std::optional<qint64> customerId, std::optional<qint64> serviceId, Time start,
                Time end);
    void updateAppointment(QString appointmentId, std::optional<qint64> professionalId,
                           QString note, std::optional<qint64> customerId, QString status,
                           std::optional<qint64> serviceId, Time start, Time end);

    static void showSuccessDialog();
    static void showErrorDialog();

private:
    QCoro::Task<> runCreate(std::optional<qint64> professionalId, QString note,
                            std::optional<qint64> customerId, std::optional<qint64> serviceId,
                            Time start, Time end);
    QCoro::Task<> runUpdate(QString appointmentId, std::optional<qint64> professionalId,
                            QString note, std::optional<qint64> customerId, QString status,
                            std::optional<qint64> serviceId, Time start, Time end);
    void report(bool done);
};

} // namespace pdv
