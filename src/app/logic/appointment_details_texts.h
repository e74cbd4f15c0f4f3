#pragma once

#include "app/logic/appointment_clock.h"
#include "app/models/appoitment_model.h"
#include "app/models/professional.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// What the appointment details show of one appointment, every fallback applied.
struct AppointmentDetailsTexts
{
    // The actions of the details, in the order they are offered.
    enum class Action
    {
        History,
        NewSale,
        Reopen,
        Edit,
        Confirm,
        Cancel,
    };

    // "-" for a customer text the appointment lacks.
    QString customer;
    QString phone;
    QString email;
    appointment_clock::State state = appointment_clock::State::Scheduled;
    QString stateText;
    // The staff member's name, "N/A" when none of the staff has that id.
    QString professional;
    // "dd/MM/yyyy HH:mm - HH:mm" on the shop's clock; "-" when a time does not read.
    QString scheduled;
    // "-" without a note.
    QString note;
    QString createdBy;
    QString createdAt;
    QList<Action> actions;

    // now decides lateness; staff is the list the names are looked up in.
    static AppointmentDetailsTexts of(const AppoitmentModel &appointment,
                                      const QList<Professional> &staff, const QDateTime &now);
    // A record's creation as it was read, without any shift: "dd/MM/yyyy HH:mm", "-" without one.
    static QString createdText(const std::optional<QDateTime> &createdAt);
};

// What a status action sends back: the appointment's own values, only the status changed, its
// times the instants it was read with.
struct AppointmentStatusChange
{
    QString appointmentId;
    std::optional<qint64> professionalId;
    QString note;
    std::optional<qint64> customerId;
    QString status;
    std::optional<qint64> serviceId;
    // In UTC; invalid when the appointment's time does not read.
    QDateTime start;
    QDateTime end;

    static AppointmentStatusChange of(const AppoitmentModel &appointment, const QString &status);
};

} // namespace pdv
