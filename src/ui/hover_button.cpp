#include "ui/hover_button.h"

#include <QPainter>

namespace pdv::ui {

HoverButton::HoverButton(int cornerRadius, QWidget *parent)
    : QAbstractButton(parent)
    , m_cornerRadius(cornerRadius)
{
    setCursor(Qt::PointingHandCursor);
}

void HoverButton::paintEvent(QPaintEvent *)
{
    if (!underMouse())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE6, 0xED, 0xEF));
    painter.drawRoundedRect(rect(), m_cornerRadius, m_cornerRadius);
}

void HoverButton::enterEvent(QEnterEvent *event)
{
    update();
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent *event)
{
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace pdv::ui
