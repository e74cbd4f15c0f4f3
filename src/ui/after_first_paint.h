#pragma once

#include <functional>

class QWidget;

namespace pdv::ui {

// Runs work on the event loop once the window has first been painted on screen: for what a
// later screen needs and the first one does not, so that it neither delays that first screen
// nor the one that needs it.
void afterFirstPaint(QWidget *window, std::function<void()> work);

} // namespace pdv::ui
