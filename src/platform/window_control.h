#pragma once

#include <QSize>

class QWidget;

namespace pdv::platform {

// The window moves the screens ask for, over the window's own API.
namespace WindowControl {

// Leaves full screen, un-maximises and restores the window, centres it and switches it to full
// screen; then shows it and gives it the focus.
void enterCentredFullScreen(QWidget *window);
// Leaves full screen, un-maximises and restores the window, gives it size and centres it;
// then shows it and gives it the focus.
void showCentred(QWidget *window, QSize size);
void minimise(QWidget *window);
// Closing the program's window ends the run.
void close(QWidget *window);

} // namespace WindowControl

} // namespace pdv::platform
