#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointF>

namespace pdv::ui {

// The soft shadow under a card or a dialog with rounded corners, blurred once for each size the
// widget takes and then only drawn. Qt's own drop shadow draws its widget off screen and blurs
// it at every paint, and every such drawing first walks every widget of the window: a screen
// with a dozen shadowed cards then paints slower the more rows its lists hold.
//
// The widget is drawn on top as it is: only its own shape, a rectangle with the given corner
// radius, casts the shadow.
class CardShadow : public QGraphicsEffect
{
    Q_OBJECT

public:
    CardShadow(qreal blurRadius, QPointF offset, QColor color, qreal cornerRadius,
               QObject *parent = nullptr);

    QRectF boundingRectFor(const QRectF &rect) const override;

    // The shadow of a widget of the given size at the device pixel ratio given, its top left
    // at the widget's moved up and left by the blur radius, rounded up. It is blurred as a Gaussian
    // of a quarter of the blur radius, which fades as Qt's drop shadow of that radius does.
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
