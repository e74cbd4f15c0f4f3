#pragma once

#include "app/models/appoitment_model.h"
#include "app/models/professional.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;

namespace pdv {

class AppointmentController;

namespace ui {
class Overlay;
} // namespace ui

// One appointment with the actions its status allows. It loads the appointment and the staff
// itself; until both are in it shows a progress indicator, and when either cannot be had it
// turns into the error form.
class AppointmentDetails : public ui::AlertDialog
{
    Q_OBJECT

public:
    explicit AppointmentDetails(qint64 appointmentId, QWidget *parent = nullptr);

    static ui::Overlay *open(qint64 appointmentId);

    qint64 appointmentId() const { return m_appointmentId; }
    // The appointment shown, once it has been found.
    const std::optional<AppoitmentModel> &appointment() const { return m_appointment; }

private:
    QCoro::Task<> load();
    // Every appointment of the unit; none when the request fails.
    QCoro::Task<QList<AppoitmentModel>> getAppointments();
    // "Indiferente" then every user, whatever the profile; fetched once per dialog.
    QCoro::Task<QList<Professional>> fetchProfessionals();
    // The name of the service with that id; fails when no service has it.
    QCoro::Task<QString> getServiceName(qint64 serviceId);
    QCoro::Task<> showServiceName(std::optional<qint64> serviceId, QPointer<QLabel> value);
    QCoro::Task<> openHistory();

    void showProgress();
    void showErrorForm();
    void showDetails(const QList<Professional> &staff);
    void sendStatus(const QString &status);
    // Sends the status and closes this dialog without waiting for the backend.
    void changeStatus(const QString &status);
    void askToCancel();
    void editAppointment();
    // Closes this dialog, and only this one.
    void closeDetails();

    qint64 m_appointmentId;
    std::shared_ptr<AppointmentController> m_controller;
    std::optional<QList<Professional>> m_professionals;
    std::optional<AppoitmentModel> m_appointment;
};

} // namespace pdv
