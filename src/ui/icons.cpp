#include "icons.h"

#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <initializer_list>

// The logos live in pdv_ui, a static library: the linker keeps the compiled resource only when
// code refers to it, and the macro has to be used outside any namespace.
static void initAssetResources()
{
    Q_INIT_RESOURCE(assets);
}

namespace pdv::ui {

namespace {

// Every glyph is one filled path on a 24 × 24 grid with 2-unit strokes, so it keeps its weight
// from 16 to 64 px.
constexpr qreal gridSize = 24.0;
constexpr qreal strokeWidth = 2.0;
// The clear space around a stroke that crosses another shape.
constexpr qreal gap = 1.25;
constexpr qreal disabledOpacity = 0.38;
constexpr int iconSizes[] = {16, 24, 32, 48, 64};

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path(*points.begin());
    for (auto point = points.begin() + 1; point != points.end(); ++point)
        path.lineTo(*point);
    return path;
}

QPainterPath stroked(const QPainterPath &centreLine, qreal width = strokeWidth,
                     Qt::PenCapStyle cap = Qt::SquareCap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::MiterJoin);
    return stroker.createStroke(centreLine).simplified();
}

QPainterPath united(std::initializer_list<QPainterPath> parts)
{
    QPainterPath result;
    for (const QPainterPath &part : parts)
        result = result.united(part);
    return result;
}

QPainterPath rect(qreal x, qreal y, qreal width, qreal height, qreal radius = 0)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, width, height), radius, radius);
    return path;
}

QPainterPath circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// Head and shoulders: the shoulders fill `body`, rounded at the top.
QPainterPath figure(QPointF head, qreal headRadius, QRectF body)
{
    const qreal middle = body.center().x();
    const qreal shoulder = body.top() + body.height() * 0.6;
    QPainterPath shoulders(body.bottomLeft());
    shoulders.lineTo(body.left(), shoulder);
    shoulders.cubicTo(body.left(), body.top() + body.height() * 0.15, middle - body.width() * 0.3,
                      body.top(), middle, body.top());
    shoulders.cubicTo(middle + body.width() * 0.3, body.top(), body.right(),
                      body.top() + body.height() * 0.15, body.right(), shoulder);
    shoulders.lineTo(body.bottomRight());
    shoulders.closeSubpath();
    return united({circle(head, headRadius), shoulders});
}

// `shape` with a clear margin cut around `front`, so that `front` reads as standing before it.
QPainterPath behind(const QPainterPath &shape, const QPainterPath &front)
{
    const QPainterPath margin = stroked(front, 2 * gap, Qt::RoundCap);
    return shape.subtracted(united({front, margin}));
}

QPainterPath box(qreal x, qreal y)
{
    constexpr qreal side = 8.75;
    constexpr qreal height = 8;
    constexpr qreal handleWidth = 3;
    return rect(x, y, side, height, 1)
        .subtracted(rect(x + (side - handleWidth) / 2, y + 1.75, handleWidth, 1.25));
}

QPainterPath wifi()
{
    const QPointF centre(12, 18.5);
    QPainterPath arcs;
    for (const qreal radius : {5.0, 9.0, 13.0}) {
        const QRectF bounds(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        QPainterPath arc;
        arc.arcMoveTo(bounds, 135);
        arc.arcTo(bounds, 135, -90);
        arcs = arcs.united(stroked(arc, strokeWidth, Qt::RoundCap));
    }
    return united({arcs, circle(centre, 1.8)});
}

QPainterPath glyphPath(Glyph glyph)
{
    switch (glyph) {
    case Glyph::Add:
        return united({rect(5, 11, 14, 2), rect(11, 5, 2, 14)});
    case Glyph::ShoppingCart: {
        // The handle runs down the basket's side to the rail the wheels hang from.
        const QPainterPath frame = stroked(polyline({{2.5, 4}, {4.8, 4}, {8.6, 16}, {19, 16}}));
        QPainterPath basket(QPointF(5.4, 6));
        basket.lineTo(21.5, 6);
        basket.lineTo(19, 13);
        basket.lineTo(7.65, 13);
        basket.closeSubpath();
        return united({frame, basket, circle({9.5, 20}, 1.9), circle({17.5, 20}, 1.9)});
    }
    case Glyph::People: {
        const QPainterPath front = figure({9, 8}, 3.5, QRectF(1.5, 14, 15, 6));
        const QPainterPath back = figure({16.5, 7.5}, 3, QRectF(11, 13.5, 11.5, 6.5));
        return united({behind(back, front), front});
    }
    case Glyph::Money:
        return united({stroked(rect(3, 6, 18, 12, 1.5)), circle({12, 12}, 3), circle({6.5, 12}, 1),
                       circle({17.5, 12}, 1)});
    case Glyph::Storage:
        return united({box(7.625, 3.5), box(2.5, 13), box(12.75, 13)});
    case Glyph::Person:
        return figure({12, 8}, 4, QRectF(4, 14, 16, 6));
    case Glyph::Lock: {
        QPainterPath shackle(QPointF(8, 11));
        shackle.lineTo(8, 7.5);
        shackle.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
        shackle.lineTo(16, 11);
        const QPainterPath keyhole = united({circle({12, 15}, 1.7), rect(11.25, 15, 1.5, 3.2)});
        return united({stroked(shackle, strokeWidth, Qt::FlatCap),
                       rect(5, 10, 14, 11, 2).subtracted(keyhole)});
    }
    case Glyph::Exit:
        return united({stroked(polyline({{11, 4}, {5, 4}, {5, 20}, {11, 20}})),
                       stroked(polyline({{10, 12}, {19.5, 12}}), strokeWidth, Qt::FlatCap),
                       stroked(polyline({{16, 8}, {20, 12}, {16, 16}}))});
    case Glyph::Minimise:
        return rect(6, 17, 12, 2);
    case Glyph::Close:
        return united(
            {stroked(polyline({{6, 6}, {18, 18}})), stroked(polyline({{18, 6}, {6, 18}}))});
    case Glyph::Menu:
        return united({rect(3, 6, 18, 2), rect(3, 11, 18, 2), rect(3, 16, 18, 2)});
    case Glyph::Wifi:
        return wifi();
    case Glyph::WifiOff: {
        const QPainterPath slash =
            stroked(polyline({{3.5, 3.5}, {20.5, 20.5}}), strokeWidth, Qt::RoundCap);
        return united({behind(wifi(), slash), slash});
    }
    case Glyph::CheckCircle:
        return circle({12, 12}, 10)
            .subtracted(stroked(polyline({{7, 12.5}, {10.5, 16}, {17.5, 9}}), 2.2));
    case Glyph::ArrowBack:
        return united({stroked(polyline({{6, 12}, {20, 12}}), strokeWidth, Qt::FlatCap),
                       stroked(polyline({{11.5, 5.5}, {5, 12}, {11.5, 18.5}}))});
    case Glyph::ExpandMore:
        return stroked(polyline({{6.5, 9.5}, {12, 15}, {17.5, 9.5}}));
    case Glyph::ExpandLess:
        return stroked(polyline({{6.5, 14.5}, {12, 9}, {17.5, 14.5}}));
    case Glyph::Reply: {
        // The arrow turns back over a tail that bends down to the right.
        QPainterPath tail(QPointF(6, 11.5));
        tail.lineTo(12, 11.5);
        tail.cubicTo(16.5, 11.5, 20, 14, 20, 19.5);
        return united({stroked(tail, strokeWidth, Qt::FlatCap),
                       stroked(polyline({{10.5, 5}, {4, 11.5}, {10.5, 18}}))});
    }
    case Glyph::Calendar: {
        // A page with its top band filled, hung from two rings.
        const QPainterPath page = rect(3, 5, 18, 16, 2).subtracted(rect(5, 11, 14, 8));
        return united(
            {page, stroked(polyline({{8, 3}, {8, 7}})), stroked(polyline({{16, 3}, {16, 7}}))});
    }
    }
    return {};
}

// A glyph's path is built of boolean operations on outlines, which take far longer than filling
// it, and an icon is filled at five sizes in two states: each path is built once.
const QPainterPath &cachedGlyphPath(Glyph glyph)
{
    static QHash<Glyph, QPainterPath> paths;
    auto known = paths.constFind(glyph);
    if (known == paths.constEnd())
        known = paths.insert(glyph, glyphPath(glyph));
    return *known;
}

QPixmap paint(Glyph glyph, QColor color, int size, qreal opacity)
{
    QPixmap canvas(size, size);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    painter.scale(size / gridSize, size / gridSize);
    painter.fillPath(cachedGlyphPath(glyph), color);
    return canvas;
}

} // namespace

QIcon icon(Glyph glyph, QColor color)
{
    QIcon result;
    for (const int size : iconSizes) {
        result.addPixmap(paint(glyph, color, size, 1.0), QIcon::Normal);
        result.addPixmap(paint(glyph, color, size, disabledOpacity), QIcon::Disabled);
    }
    return result;
}

QPixmap pixmap(Glyph glyph, QColor color, int size)
{
    return paint(glyph, color, size, 1.0);
}

const QImage &logoImage(Logo which)
{
    static const bool registered = (initAssetResources(), true);
    Q_UNUSED(registered);
    // Read as the PNG it is: a reader left to find the format itself first loads every image
    // plugin of the system to ask it, which took longer than the rest of the sign-in page. The
    // images are kept, as the pixmap cache kept the files' pixmaps, in the form a pixmap holds
    // them, so that making one from them on the UI thread converts nothing.
    const auto read = [](const QString &path) {
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    };
    if (which == Logo::Blue) {
        static const QImage blue = read(QStringLiteral(":/assets/images/logo_blue.png"));
        return blue;
    }
    static const QImage white = read(QStringLiteral(":/assets/images/logo_white.png"));
    return white;
}

QPixmap logo(Logo which, int height)
{
    return QPixmap::fromImage(logoImage(which)).scaledToHeight(height, Qt::SmoothTransformation);
}

QPixmap drawnPixmap(int size, const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    draw(painter);
    return pixmap;
}

} // namespace pdv::ui
