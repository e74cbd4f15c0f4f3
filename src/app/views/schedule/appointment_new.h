#pragma once

#include "app/logic/appointment_form.h"
#include "app/logic/wall_clock.h"
#include "app/models/appoitment_model.h"
#include "app/models/professional.h"
#include "app/models/service.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace pdv {

class AppointmentController;

namespace ui {
class Overlay;
} // namespace ui

// The form in which staff book an appointment, or change the one given. Its times are wall-clock
// values of the shop's clock; a valid submit hands them to AppointmentController and closes the
// form, and the dialogs beneath it, at once.
class AppointmentNew : public ui::AlertDialog
{
    Q_OBJECT

public:
    static constexpr int dialogWidth = 760;

    // date: the tapped slot for a new appointment; the appointment's start on the shop's clock
    // for an edit.
    explicit AppointmentNew(WallClock date, std::optional<AppoitmentModel> appointment = {},
                            QWidget *parent = nullptr);

    static ui::Overlay *open(WallClock date, std::optional<AppoitmentModel> appointment = {});

    // The start and the end the form would send now.
    WallClock start() const { return m_times.start(); }
    WallClock end() const { return m_times.end(); }

signals:
    // "CANCELAR": the form goes and nothing is sent.
    void finished();

private:
    class FilterDate;
    class FilterTime;
    class FilterDuration;

    QCoro::Task<> fetchProfissionals();
    QCoro::Task<> fetchServices();
    void handleSelectedCustomer(std::optional<qint64> id, const QString &name);
    void rebuild();
    void showEndTime();
    void chooseProfessional(int index);
    void chooseService(int index);
    bool validate();
    void submit();

    std::optional<AppoitmentModel> m_appointment;
    std::shared_ptr<AppointmentController> m_controller;
    // The edited appointment's professional as decimal text; empty for a new appointment.
    QString m_professionalController;
    std::optional<qint64> m_professionalId;
    std::optional<qint64> m_serviceId;
    std::optional<qint64> m_customerId;
    std::optional<QString> m_customerName;
    AppointmentTimes m_times;
    QList<Professional> m_allprofessional;
    QList<Service> m_allservices;

    QLineEdit *m_customerField;
    QComboBox *m_professionalChoice;
    QLabel *m_professionalError;
    QComboBox *m_serviceChoice;
    QLabel *m_serviceError;
    QLineEdit *m_endTimeField;
    QPlainTextEdit *m_noteController;
};

} // namespace pdv
