/*
 * Paints the button as a rounded box inset by one pixel, filled with the highlight while the mouse
 * is over it and otherwise with the background it is given, with a 2 px outline while it is
 * current; entering and leaving only ask for a repaint.
 */
#include "ui/hover_button.h"

#include "ui/focus_ring.h"

#include <QPainter>

namespace pdv::ui {

namespace {

const QColor highlight(0xE6, 0xED, 0xEF);
const QColor currentOutline(0x00, 0x37, 0x4B);

} // namespace

HoverButton::HoverButton(int cornerRadius, QWidget *parent)
    : QAbstractButton(parent)
    , m_cornerRadius(cornerRadius)
{
    setCursor(Qt::PointingHandCursor);
    // The focus ring gets the same radius as the painted box, so it follows its corners.
    FocusRing::setCornerRadius(this, cornerRadius);
}

void HoverButton::setCurrent(bool current)
{
    m_current = current;
    update();
}

void HoverButton::paintBox(const QColor &background)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_current ? QPen(currentOutline, 2) : QPen(Qt::NoPen));
    painter.setBrush(underMouse() ? highlight : background);
    // The one-pixel inset keeps the 2 px outline, which is centred on the path, inside the
    // widget's bounds.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_cornerRadius, m_cornerRadius);
}

void HoverButton::paintEvent(QPaintEvent *)
{
    paintBox(Qt::transparent);
}

void HoverButton::enterEvent(QEnterEvent *event)
{
    // underMouse() has just changed, so the box is repainted to switch between highlight and
    // background.
    update();
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent *event)
{
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace pdv::ui
