#pragma once

#include <functional>

class QWidget;

namespace pdv::ui {

// Runs work on the event loop once the window has first been painted on screen: for what a
// later screen needs and the first one does not, so that it neither delays that first screen
// nor the one that needs it. A window that is not painted by then (shown minimised, say) gets
// the work latestMs after it was asked for all the same.
constexpr int afterFirstPaintLatestMs = 3000;
void afterFirstPaint(QWidget *window, std::function<void()> work);

} // namespace pdv::ui
