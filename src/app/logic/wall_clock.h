#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace pdv {

// A date and a time of day as read on a wall clock, tied to no time zone. Appointment times are
// kept, shown and sent this way, so no daylight-saving rule of the computer can move them.
struct WallClock
{
    QDate date;
    QTime time;

    bool isValid() const { return date.isValid() && time.isValid(); }
    // Counted on a clock without gaps or repeats: every day has 24 hours.
    WallClock addSecs(qint64 seconds) const;
    qint64 secsTo(const WallClock &later) const;

    friend bool operator==(const WallClock &, const WallClock &) = default;
    friend bool operator<(const WallClock &left, const WallClock &right)
    {
        return left.date != right.date ? left.date < right.date : left.time < right.time;
    }
};

} // namespace pdv
