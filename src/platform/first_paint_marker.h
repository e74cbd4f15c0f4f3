#pragma once

#include <functional>

class QApplication;
class QWidget;

namespace pdv::platform {

// With PDV_FIRST_PAINT_MARKER set, the program writes one line to standard output once its
// first window has been painted and flushed: "first-paint" and the monotonic clock in
// nanoseconds, the clock a benchmark that started the program reads too. Without the variable
// nothing is installed.
void markFirstPaintWhenAsked(QApplication &application);

// Calls done once, right after the event in which the first widget for which isPainted holds
// is painted, before any work that the paint let go on. A window paints every widget of it that
// needs painting and flushes within one event; a widget that draws nothing of its own gets no
// paint event, so a window counts as painted once any visible widget of it is.
void rightAfterPaint(std::function<bool(const QWidget *)> isPainted, std::function<void()> done);

} // namespace pdv::platform
