#include "ui/fit_scroll_area.h"

#include <QResizeEvent>

namespace pdv::ui {

FitScrollArea::FitScrollArea(int maximumHeight, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMaximumHeight(maximumHeight);
}

QSize FitScrollArea::sizeHint() const
{
    return {QScrollArea::sizeHint().width(), fittingHeight()};
}

QSize FitScrollArea::minimumSizeHint() const
{
    return {QScrollArea::minimumSizeHint().width(), fittingHeight()};
}

bool FitScrollArea::event(QEvent *event)
{
    // A content that grows or shrinks (a record loaded, a list rebuilt) asks for a new height;
    // the viewport passes its layout requests on to here.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::event(event);
}

void FitScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Wrapped texts take another height at another width.
    if (event->size().width() != event->oldSize().width())
        updateGeometry();
}

int FitScrollArea::fittingHeight() const
{
    const QWidget *content = widget();
    if (!content)
        return 0;
    // The width the content gets; before the first layout, the width it asks for.
    int width = viewport()->width();
    if (width <= 0 || !isVisible())
        width = content->sizeHint().width();
    const int height = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                    : content->sizeHint().height();
    return qMin(height + 2 * frameWidth(), maximumHeight());
}

} // namespace pdv::ui
