/*
 * Draws the sales screen's glyphs with QPainter and keeps the pixmaps in QPixmapCache. salesPixmap
 * builds a key from the glyph, the colour and the size, and only on a cache miss has
 * ui::drawnPixmap run draw() on a painter. salesIcon wraps that same pixmap in a QIcon. draw()
 * starts every glyph with a round-capped pen 2.2 wide and no brush; each case may replace them for
 * filled shapes or thicker strokes.
 */
#include "sales_icons.h"

#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace pdv {

namespace {

// Every glyph is drawn on a 24-unit grid, then scaled to the size asked for.
void draw(QPainter &painter, SalesGlyph glyph, QColor color)
{
    // Computer is the only glyph drawn with this default pen as it stands.
    QPen pen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (glyph) {
    case SalesGlyph::Search:
        painter.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap));
        // A ring of radius 6.5 centred at (10,10), with a handle from (15,15) to (21,21) near the
        // corner.
        painter.drawEllipse(QPointF(10, 10), 6.5, 6.5);
        painter.drawLine(QPointF(15, 15), QPointF(21, 21));
        break;
    case SalesGlyph::Coin:
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(12, 12), 10, 10);
        // A white ring inside the filled disc, from which the brush is removed first so that the
        // ring is not filled.
        painter.setPen(QPen(Qt::white, 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        break;
    case SalesGlyph::MoneySign: {
        painter.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
        QPainterPath s;
        s.moveTo(16.5, 7.5);
        s.cubicTo(15, 5, 7, 5, 7.5, 9);
        s.cubicTo(8, 12.5, 16.5, 11, 16.5, 15.5);
        s.cubicTo(16.5, 19, 8.5, 19.5, 7, 16.5);
        painter.drawPath(s);
        painter.drawLine(QPointF(12, 3), QPointF(12, 21));
        break;
    }
    case SalesGlyph::CashNote:
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
        painter.setBrush(Qt::white);
        // A white dot in the middle of the filled note; the pen is still NoPen, so it has no
        // outline.
        painter.drawEllipse(QPointF(12, 12), 3.2, 3.2);
        break;
    case SalesGlyph::Bin:
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawRect(QRectF(4, 5, 16, 2.4));
        painter.drawRect(QRectF(9, 3, 6, 2.4));
        painter.drawRoundedRect(QRectF(6, 8.5, 12, 12.5), 1.5, 1.5);
        break;
    case SalesGlyph::Help: {
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(12, 12), 10, 10);
        QFont font = painter.font();
        font.setPixelSize(15);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The question mark is centred in the whole 24-unit square, so it sits on the disc's
        // centre.
        painter.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case SalesGlyph::Computer:
        painter.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
        painter.drawLine(QPointF(12, 16), QPointF(12, 20));
        painter.drawLine(QPointF(7, 20.5), QPointF(17, 20.5));
        break;
    case SalesGlyph::Minus:
        painter.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(6, 12), QPointF(18, 12));
        break;
    case SalesGlyph::Plus:
        painter.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(6, 12), QPointF(18, 12));
        painter.drawLine(QPointF(12, 6), QPointF(12, 18));
        break;
    case SalesGlyph::CloseCircle:
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(12, 12), 10, 10);
        painter.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
        // Two diagonals crossing at (12,12) draw a white X on the disc.
        painter.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
        painter.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
        break;
    }
}

} // namespace

QPixmap salesPixmap(SalesGlyph glyph, QColor color, int size)
{
    // Every row of the cart shows the same few glyphs: each is drawn once, the first time it is
    // asked for, and shared after that.
    const QString key = QStringLiteral("pdv-sales-glyph-%1-%2-%3")
                            .arg(static_cast<int>(glyph))
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(size);
    QPixmap pixmap;
    // QPixmapCache may evict entries; a miss simply draws the glyph again and stores it.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = ui::drawnPixmap(size, [&](QPainter &painter) { draw(painter, glyph, color); });
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

QIcon salesIcon(SalesGlyph glyph, QColor color, int size)
{
    // The icon has this one pixmap at the size asked for.
    return QIcon(salesPixmap(glyph, color, size));
}

} // namespace pdv
