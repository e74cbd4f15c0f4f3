/*
 * Lists the appointment durations a form offers, formats them as hours and minutes, and pairs a
 * shown start with a duration. ofAppointment takes that duration from the appointment's own times
 * when they read. Durations are in seconds throughout.
 */
#include "app/logic/appointment_form.h"

#include "app/logic/appointment_clock.h"

namespace pdv {

namespace {

constexpr qint64 minute = 60;
constexpr qint64 hour = 60 * minute;
constexpr qint64 quarter = 15 * minute;
constexpr qint64 longest = 12 * hour;
// From this hour on, the quarter before each full hour is not offered.
constexpr qint64 firstHourWithoutItsLastQuarter = 7;

QList<qint64> offeredDurations()
{
    QList<qint64> offered;
    // Example: stepping by quarters from 15 minutes to 12 hours gives 48 values. 0:45 through 6:45
    // stay, while 7:45 through 11:45 are skipped, leaving 43.
    for (qint64 duration = quarter; duration <= longest; duration += quarter) {
        const bool lastQuarter = duration % hour == 3 * quarter;
        if (lastQuarter && duration / hour >= firstHourWithoutItsLastQuarter)
            continue;
        offered.append(duration);
    }
    return offered;
}

} // namespace

const QList<qint64> &AppointmentTimes::durations()
{
    // Built once on first call; a function-local static is initialized only once, even across
    // threads.
    static const QList<qint64> offered = offeredDurations();
    return offered;
}

QString AppointmentTimes::durationText(qint64 duration)
{
    // Example: 5400 seconds is 90 minutes, shown as 01:30; leftover seconds under a minute are
    // dropped.
    const qint64 minutes = duration / minute;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> AppointmentTimes::durationIndex(qint64 duration)
{
    // Only listed values have an index, so 7:45 or any span that is not a whole quarter returns
    // none.
    const qsizetype index = durations().indexOf(duration);
    if (index < 0)
        return std::nullopt;
    return int(index);
}

// Example: 23:00 plus two hours gives 01:00; the modulo also keeps whole days out of the int cast.
QTime AppointmentTimes::calculateEndTime(QTime time, qint64 duration)
{
    // QTime counts on a 24-hour dial, so the sum wraps past midnight by itself.
    return time.addSecs(int(duration % (24 * hour)));
}

AppointmentTimes::AppointmentTimes(WallClock start, qint64 duration)
    : m_start(start)
    , m_duration(duration)
{}

AppointmentTimes AppointmentTimes::ofAppointment(WallClock shownStart,
                                                 const AppoitmentModel &appointment)
{
    const std::optional<QDateTime> started = appointment_clock::instantOf(appointment.startedAt);
    const std::optional<QDateTime> ended = appointment_clock::instantOf(appointment.endedAt);
    // An unreadable or non-positive span keeps defaultDuration; the span comes from the instants,
    // never from shownStart.
    qint64 duration = defaultDuration;
    if (started && ended && started->secsTo(*ended) > 0)
        duration = started->secsTo(*ended);
    return AppointmentTimes(shownStart, duration);
}

} // namespace pdv
