/*
 * Watches every event of the application through a filter. On the first paint of a widget that
 * passes the caller's test, it removes the filter and posts itself a high-priority event. Handling
 * that event calls the caller's function once and deletes the watcher, so the paint and its flush
 * finish first. The marker prints the monotonic clock only when its environment variable is set.
 */
#include "first_paint_marker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace pdv::platform {

namespace {

class PaintWatch : public QObject
{
public:
    // Parented to the application object, so the watcher is deleted with it even if no matching
    // paint ever comes.
    PaintWatch(std::function<bool(const QWidget *)> isPainted, std::function<void()> done)
        : QObject(QCoreApplication::instance())
        , m_isPainted(std::move(isPainted))
        , m_done(std::move(done))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            m_isPainted(static_cast<const QWidget *>(watched))) {
            QCoreApplication::instance()->removeEventFilter(this);
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        // Returning false lets every event, the matching paint included, go on to its widget.
        return false;
    }

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_done();
        deleteLater();
        return true;
    }

private:
    std::function<bool(const QWidget *)> m_isPainted;
    std::function<void()> m_done;
};

} // namespace

void rightAfterPaint(std::function<bool(const QWidget *)> isPainted, std::function<void()> done)
{
    new PaintWatch(std::move(isPainted), std::move(done));
}

void markFirstPaintWhenAsked(QApplication &)
{
    if (qEnvironmentVariableIsEmpty("PDV_FIRST_PAINT_MARKER"))
        return;
    rightAfterPaint([](const QWidget *widget) { return widget->isVisible(); },
                    [] {
                        const auto now = std::chrono::steady_clock::now().time_since_epoch();
                        std::printf(
                            "first-paint %lld\n",
                            static_cast<long long>(
                                std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                        std::fflush(stdout);
                    });
}

} // namespace pdv::platform
