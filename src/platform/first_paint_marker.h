#pragma once

class QApplication;

namespace pdv::platform {

// With PDV_FIRST_PAINT_MARKER set, the program writes one line to standard output once its
// first window has been painted and flushed: "first-paint" and the monotonic clock in
// nanoseconds, the clock a benchmark that started the program reads too. Without the variable
// nothing is installed.
void markFirstPaintWhenAsked(QApplication &application);

} // namespace pdv::platform
