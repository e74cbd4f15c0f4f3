#include "window_control.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace pdv::platform::WindowControl {

namespace {

void restore(QWidget *window)
{
    window->setWindowState(window->windowState() &
                           ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
}

void centre(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void showAndFocus(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void enterCentredFullScreen(QWidget *window)
{
    restore(window);
    centre(window);
    window->setWindowState(window->windowState() | Qt::WindowFullScreen);
    showAndFocus(window);
}

void showCentred(QWidget *window, QSize size)
{
    restore(window);
    window->resize(size);
    centre(window);
    showAndFocus(window);
}

void minimise(QWidget *window)
{
    window->setWindowState(window->windowState() | Qt::WindowMinimized);
}

void close(QWidget *window)
{
    window->close();
}

} // namespace pdv::platform::WindowControl
