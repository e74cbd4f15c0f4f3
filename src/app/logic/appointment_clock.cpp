/*
 * Reads appointment times as UTC instants, shifts them by the shop's fixed offset for display, and
 * derives the state an appointment is drawn in along with its label. stateOf compares now with the
 * raw instant from instantOf, never the shifted one.
 */
#include "app/logic/appointment_clock.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv::appointment_clock {

std::optional<QDateTime> instantOf(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QDateTime read = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    if (!read.isValid())
        return std::nullopt;
    // A text with neither Z nor an offset reads as local time; its fields are kept and relabelled
    // UTC, so the computer's zone never shifts it.
    if (read.timeSpec() == Qt::LocalTime)
        read = QDateTime(read.date(), read.time(), Qt::UTC);
    return read.toUTC();
}

WallClock shown(const QDateTime &instant)
{
    // Example: 02:30 UTC becomes 23:30 of the previous day, so the date can change along with the
    // time.
    const QDateTime moved = instant.toUTC().addSecs(shownOffsetSeconds);
    return {moved.date(), moved.time()};
}

State stateOf(const AppoitmentModel &appointment, const QDateTime &now)
{
    const QString status = appointment.status.value_or(QString());
    // Statuses match exactly, case included; anything else, an empty or absent status too, falls
    // through to Scheduled.
    if (status == "CONFIRMED"_L1)
        return State::Confirmed;
    if (status == "CANCELED"_L1)
        return State::Canceled;
    if (status == "SCHEDULED"_L1) {
        const std::optional<QDateTime> start = instantOf(appointment.startedAt);
        if (start && *start < now)
            return State::Late;
    }
    return State::Scheduled;
}

QString stateText(State state)
{
    switch (state) {
    case State::Late:
        return u"ATRASADO"_s;
    case State::Confirmed:
        return u"CONFIRMADO"_s;
    case State::Scheduled:
        return u"AGENDADO"_s;
    case State::Canceled:
        break;
    }
    return {};
}

} // namespace pdv::appointment_clock
