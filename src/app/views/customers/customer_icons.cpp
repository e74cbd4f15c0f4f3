/*
 * Draws the customer contact glyphs with a painter onto a pixmap of the size asked for, on the
 * 24-unit grid that the drawing helper scales. Each case starts from a round-capped, 2-unit
 * outline pen with no fill. A case switches to a filled brush with no pen for its solid parts.
 */
#include "customer_icons.h"

#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace pdv {

namespace {

// Drawn on a 24-unit grid, then scaled to the size asked for.
void draw(QPainter &painter, CustomerGlyph glyph, QColor color)
{
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (glyph) {
    case CustomerGlyph::IdentityCard:
        painter.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
        // The portrait, the shoulders and the two text bars are filled without a stroke, unlike
        // the card's outline above.
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(8, 10.5), 2.2, 2.2);
        painter.drawRoundedRect(QRectF(4.5, 13.5, 7, 3), 1.5, 1.5);
        painter.drawRect(QRectF(13.5, 9, 6, 1.8));
        painter.drawRect(QRectF(13.5, 13, 6, 1.8));
        break;
    case CustomerGlyph::Email: {
        painter.drawRoundedRect(QRectF(2.5, 5, 19, 14), 1.5, 1.5);
        QPainterPath flap;
        // The flap runs from the top corners down to the centre at (12, 13), forming the
        // envelope's V.
        flap.moveTo(3, 6);
        flap.lineTo(12, 13);
        flap.lineTo(21, 6);
        painter.drawPath(flap);
        break;
    }
    case CustomerGlyph::Phone: {
        // The handset is one closed, filled shape, so the outline pen is switched off.
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        QPainterPath handset;
        handset.moveTo(6.6, 10.8);
        handset.cubicTo(8, 13.6, 10.4, 16, 13.2, 17.4);
        handset.lineTo(15.4, 15.2);
        handset.cubicTo(15.7, 14.9, 16.1, 14.8, 16.4, 14.9);
        handset.cubicTo(17.5, 15.3, 18.8, 15.5, 20, 15.5);
        handset.cubicTo(20.6, 15.5, 21, 15.9, 21, 16.5);
        handset.lineTo(21, 20);
        handset.cubicTo(21, 20.6, 20.6, 21, 20, 21);
        handset.cubicTo(10.6, 21, 3, 13.4, 3, 4);
        handset.cubicTo(3, 3.4, 3.4, 3, 4, 3);
        handset.lineTo(7.5, 3);
        handset.cubicTo(8.1, 3, 8.5, 3.4, 8.5, 4);
        handset.cubicTo(8.5, 5.3, 8.7, 6.5, 9.1, 7.6);
        handset.cubicTo(9.2, 7.9, 9.1, 8.3, 8.9, 8.6);
        handset.closeSubpath();
        painter.drawPath(handset);
        break;
    }
    }
}

} // namespace

QPixmap customerPixmap(CustomerGlyph glyph, QColor color, int size)
{
    return ui::drawnPixmap(size, [&](QPainter &painter) { draw(painter, glyph, color); });
}

} // namespace pdv
