#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointF>

namespace pdv::ui {

// The soft shadow under a card or a dialog with rounded corners, blurred once and then only
// drawn. Qt's own drop shadow draws its widget off screen and blurs it at every paint, and every
// such drawing first walks every widget of the window: a screen with a dozen shadowed cards then
// paints slower the more rows its lists hold.
//
// Only the widget's own shape, a rectangle with the given corner radius, casts the shadow, and
// the widget is drawn on top as it is. Away from the corners an edge's shadow is the same all
// along it, so a widget larger than its corners and their blur draws the shadow of the smallest
// such widget with its edges stretched, made once for all widgets of the same looks; a smaller
// one has its own, made again when its size changes.
class CardShadow : public QGraphicsEffect
{
    Q_OBJECT

public:
    CardShadow(qreal blurRadius, QPointF offset, QColor color, qreal cornerRadius,
               QObject *parent = nullptr);

    QRectF boundingRectFor(const QRectF &rect) const override;

    // The shadow of a widget of the given size at the device pixel ratio given. Its top left
    // lies at the widget's, moved up and left by the blur radius rounded up. It is blurred as a
    // Gaussian of a quarter of the blur radius, which fades as Qt's drop shadow of that radius.
    static QImage shadowImage(QSizeF size, qreal devicePixelRatio, qreal blurRadius, QColor color,
                              qreal cornerRadius);

protected:
    void draw(QPainter *painter) override;

private:
    static int reachOf(qreal blurRadius);
    void drawStretched(QPainter *painter, const QRectF &target, int margin, qreal ratio);

    qreal m_blurRadius;
    QPointF m_offset;
    QColor m_color;
    qreal m_cornerRadius;
    QImage m_shadow;
    QSizeF m_shadowSize;
};

} // namespace pdv::ui
