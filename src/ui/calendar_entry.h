#pragma once

#include "app/logic/wall_clock.h"

#include <QColor>
#include <QDate>
#include <QMetaType>
#include <QString>
#include <QTime>

#include <optional>

class QPainter;
class QRect;

namespace pdv::ui {

using pdv::WallClock;

// One appointment as the calendar shows it. The subject is the avatar address, a blank and the
// caption; an address that does not begin with "http" stands for the default avatar.
struct CalendarEntry
{
    WallClock start;
    WallClock end;
    QString subject;
    QColor colour;
    QString notes;
};

// The one drawing of an entry, shared by every layout and the month's agenda: a white box with a
// coloured left border, the avatar and the caption. The avatar itself is a picture widget that
// the calendar lays over avatarRect(), since it may have to come from the network.
namespace entry_painter {

inline constexpr int borderWidth = 5;
inline constexpr int avatarSize = 25;
inline constexpr int textPixelSize = 12;

// The text before the subject's first blank when it is an http(s) address, else none.
QString avatarAddress(const CalendarEntry &entry);
// The subject from its first blank on, without that blank.
QString caption(const CalendarEntry &entry);
// Where the avatar goes in a box: 25 pixels square, smaller in a box too low for it.
QRect avatarRect(const QRect &box);
void paint(QPainter &painter, const QRect &box, const CalendarEntry &entry);

} // namespace entry_painter

} // namespace pdv::ui
