#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>

namespace pdv::testing {

// The tip shown when the pointer rests at `at` of `widget` (its centre by default), or the
// empty text when none shows.
inline QString tipAt(QWidget *widget, QPoint at = QPoint(-1, -1))
{
    // A tip still fading out from an earlier call would read as this one.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        qWarning("An earlier tip is still shown");
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    QHelpEvent rest(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &rest);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace pdv::testing
