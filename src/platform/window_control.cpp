#include "window_control.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>

#include <chrono>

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

// A window manager frames a window only once it is shown, or once it has left full screen, and
// the widget gets no event when the frame comes; until then Qt's frame geometry is the inner
// one, and a window centred by it lands off the centre by half its frame. A window manager may
// also give a window that leaves full screen its size from before, over the size asked for
// meanwhile. So this looks again at every tick until the window has its frame in its normal
// state, gives it its size again and centres it once more; where no frame ever comes
// (offscreen) it gives up after a while, having changed nothing.
class CentreWhenFramed final : public QObject
{
public:
    static void followUp(QWidget *window, QSize size)
    {
        // The latest request is the one to carry out.
        const QObjectList children = window->children();
        for (QObject *child : children)
            delete dynamic_cast<CentreWhenFramed *>(child);
        new CentreWhenFramed(window, size);
    }

protected:
    void timerEvent(QTimerEvent *) override
    {
        if (++m_ticks > maxTicks) {
            finish();
            return;
        }
        if (m_window->windowState() &
                (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized) ||
            m_window->frameGeometry().size() == m_window->size())
            return;
        if (m_window->size() != m_size) {
            m_window->resize(m_size);
            return;
        }
        centre(m_window);
        finish();
    }

private:
    static constexpr std::chrono::milliseconds tick{20};
    static constexpr int maxTicks = 250;

    CentreWhenFramed(QWidget *window, QSize size)
        : QObject(window)
        , m_window(window)
        , m_size(size)
        , m_timer(startTimer(tick))
    {}

    void finish()
    {
        killTimer(m_timer);
        deleteLater();
    }

    QWidget *m_window;
    QSize m_size;
    int m_timer;
    int m_ticks = 0;
};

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
    // A window that is shown in its normal state has its frame already.
    const bool framed = window->isVisible() && !window->isFullScreen() &&
                        window->frameGeometry().size() != window->size();
    restore(window);
    window->resize(size);
    centre(window);
    if (!framed)
        CentreWhenFramed::followUp(window, size);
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
