#include "ui/focus_ring.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace pdv::ui {

namespace {

const char *const cornerRadiusProperty = "pdvFocusRingRadius";
const char *const marksItsOwnFocusProperty = "pdvMarksItsOwnFocus";
constexpr int defaultCornerRadius = 4;

// The ring itself, over the whole of the control and transparent to the mouse.
class Mark : public QWidget
{
public:
    Mark(QWidget *control, QColor color)
        : QWidget(control)
        , m_color(color)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        const QVariant radius = control->property(cornerRadiusProperty);
        m_radius = radius.isValid() ? radius.toInt() : defaultCornerRadius;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        FocusRing::paint(painter, rect(), m_color, m_radius);
    }

private:
    QColor m_color;
    int m_radius;
};

} // namespace

FocusRing::FocusRing(QWidget *window, QColor color)
    : QObject(window)
    , m_window(window)
    , m_color(color)
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { follow(now); });
}

void FocusRing::setCornerRadius(QWidget *control, int radius)
{
    control->setProperty(cornerRadiusProperty, radius);
}

void FocusRing::setMarksItsOwnFocus(QWidget *view)
{
    view->setProperty(marksItsOwnFocusProperty, true);
}

void FocusRing::paint(QPainter &painter, const QRectF &rect, QColor color, int radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Three pixels of the colour along the edge, one of white inside them.
    painter.setPen(QPen(color, 3));
    painter.drawRoundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    const qreal inner = qMax(0, radius - 3);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRoundedRect(rect.adjusted(3.5, 3.5, -3.5, -3.5), inner, inner);
    painter.restore();
}

QWidget *FocusRing::marked() const
{
    return m_mark ? m_mark->parentWidget() : nullptr;
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (m_mark && watched == m_mark->parentWidget()) {
        if (event->type() == QEvent::Resize)
            m_mark->setGeometry(m_mark->parentWidget()->rect());
        // A child the control makes later would lie over the ring.
        else if (event->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(m_mark, &QWidget::raise, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FocusRing::follow(QWidget *focused)
{
    // A field that takes typing shows its caret in its own focused frame, which a ring over it
    // would cross (an outlined field's label sits on that frame).
    const bool markable = focused && focused->window() == m_window &&
                          (focused->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
                          !focused->testAttribute(Qt::WA_InputMethodEnabled) &&
                          !focused->property(marksItsOwnFocusProperty).toBool();
    if (markable && marked() == focused)
        return;
    if (m_mark) {
        m_mark->parentWidget()->removeEventFilter(this);
        delete m_mark;
    }
    if (!markable)
        return;
    m_mark = new Mark(focused, m_color);
    focused->installEventFilter(this);
    m_mark->setGeometry(focused->rect());
    m_mark->show();
    m_mark->raise();
}

} // namespace pdv::ui
