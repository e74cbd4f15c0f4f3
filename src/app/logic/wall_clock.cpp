#include "app/logic/wall_clock.h"

#include <QDateTime>

namespace pdv {

namespace {

// A UTC date-time serves only as a clock without daylight-saving changes.
QDateTime gaplessClock(const WallClock &clock)
{
    return QDateTime(clock.date, clock.time, Qt::UTC);
}

} // namespace

WallClock WallClock::addSecs(qint64 seconds) const
{
    const QDateTime moved = gaplessClock(*this).addSecs(seconds);
    return {moved.date(), moved.time()};
}

qint64 WallClock::secsTo(const WallClock &later) const
{
    return gaplessClock(*this).secsTo(gaplessClock(later));
}

} // namespace pdv
