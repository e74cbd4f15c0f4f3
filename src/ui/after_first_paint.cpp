#include "after_first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace pdv::ui {

namespace {

// A window paints every widget of it that needs painting, and flushes, within one event; a
// widget that draws nothing of its own gets no paint event, so the window counts as painted
// once any visible widget in it is.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget *window, std::function<void()> work)
        : QObject(window)
        , m_window(window)
        , m_work(std::move(work))
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(afterFirstPaintLatestMs, this, &FirstPaintWatch::run);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto *widget = static_cast<QWidget *>(watched);
            if (widget->isVisible() && widget->window() == m_window)
                run();
        }
        return false;
    }

private:
    void run()
    {
        if (!m_work)
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, m_window, std::exchange(m_work, nullptr));
        deleteLater();
    }

    QWidget *m_window;
    std::function<void()> m_work;
};

} // namespace

void afterFirstPaint(QWidget *window, std::function<void()> work)
{
    new FirstPaintWatch(window, std::move(work));
}

} // namespace pdv::ui
