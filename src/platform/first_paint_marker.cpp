#include "first_paint_marker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace pdv::platform {

namespace {

class FirstPaintMarker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window that paints nothing of its own gets no paint event: the first widget
        // painted on screen stands for its window.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isVisible()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // A window's widgets are painted and the window flushed within one event; the line
            // is written once that event is done, before any work that the paint let go on.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        report();
        return true;
    }

private:
    void report()
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first-paint %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        deleteLater();
    }
};

} // namespace

void markFirstPaintWhenAsked(QApplication &application)
{
    if (qEnvironmentVariableIsEmpty("PDV_FIRST_PAINT_MARKER"))
        return;
    application.installEventFilter(new FirstPaintMarker(&application));
}

} // namespace pdv::platform
