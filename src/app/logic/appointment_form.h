#pragma once

#include "app/logic/wall_clock.h"
#include "app/models/appoitment_model.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace pdv {

// The times of the appointment form, kept on the zone-free wall clock: the day, the start time
// and the length the user picked, and the end they give. The end is the start moved on by the
// length, so an appointment that runs past midnight ends on the next day, never before it
// starts.
class AppointmentTimes
{
public:
    // A new appointment lasts half an hour unless the user picks another length.
    static constexpr qint64 defaultDuration = 30 * 60;

    // The lengths the form offers, in seconds and in order: every quarter of an hour from 15
    // minutes to 12 hours, except 7:45, 8:45, 9:45, 10:45 and 11:45.
    static const QList<qint64> &durations();
    // A length as two-digit hours, ":" and two-digit minutes: "01:45".
    static QString durationText(qint64 duration);
    // The position of duration among the offered lengths, none when it is not offered.
    static std::optional<int> durationIndex(qint64 duration);

    // The time of day duration after time, wrapping past midnight (23:00 + 02:00 is 01:00).
    static QTime calculateEndTime(QTime time, qint64 duration);

    explicit AppointmentTimes(WallClock start, qint64 duration = defaultDuration);
    // An edit: the start as shown on the shop's clock, and the appointment's own length (its
    // end instant less its start instant). An appointment whose times do not read, or whose
    // end is not after its start, gets the default length.
    static AppointmentTimes ofAppointment(WallClock shownStart, const AppoitmentModel &appointment);

    QDate selectedDate() const { return m_start.date; }
    QTime selectedTime() const { return m_start.time; }
    qint64 selectedDuration() const { return m_duration; }

    void setDate(QDate date) { m_start.date = date; }
    void setTime(QTime time) { m_start.time = time; }
    void setDuration(qint64 duration) { m_duration = duration; }

    // What the form sends as the start and the end.
    WallClock start() const { return m_start; }
    WallClock end() const { return m_start.addSecs(m_duration); }
    // The end's time of day, as the form shows it.
    QTime endTime() const { return calculateEndTime(m_start.time, m_duration); }

private:
    WallClock m_start;
    qint64 m_duration;
};

} // namespace pdv
