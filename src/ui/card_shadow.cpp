/*
 * Builds a card's shadow as a premultiplied image: the rounded rectangle is painted into an alpha
 * mask with a margin of the blur reach on every side, blurred by two one-dimensional Gaussian
 * passes, then tinted with the colour. draw chooses between two paths. A widget wide and tall
 * enough gets one small patch, cached for every instance with the same blur, colour, corner radius
 * and pixel ratio, and drawn as nine stretched pieces. A smaller widget gets its own image in
 * m_shadow, remade when its size or pixel ratio changes. The widget is drawn over its shadow in
 * both cases.
 */
#include "card_shadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace pdv::ui {

namespace {

// The weights of a Gaussian of sigma, from -reach to reach, adding up to one.
std::vector<float> gaussian(float sigma, int reach)
{
    // Weight i sits at index i + reach: reach 2 gives five weights for i = -2 to 2.
    std::vector<float> weights(std::size_t(2 * reach + 1));
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const float weight = std::exp(-float(i * i) / (2 * sigma * sigma));
        weights[std::size_t(i + reach)] = weight;
        sum += weight;
    }
    // Normalised so a flat run of full alpha stays at one after blurring.
    for (float &weight : weights)
        weight /= sum;
    return weights;
}

// One pass of the blur along rows (step 1) or columns (step width), in place.
void blurAlong(std::vector<float> &values, int width, int height, bool alongRows,
               const std::vector<float> &weights)
{
    // An odd count of weights gives the reach on each side: five weights give two.
    const int reach = int(weights.size() / 2);
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const int step = alongRows ? 1 : width;
    // Results go to a separate line first, so every sum reads unblurred values; writing in place
    // would feed already blurred neighbours into the later sums.
    std::vector<float> line(static_cast<std::size_t>(length));
    for (int at = 0; at < lines; ++at) {
        // A row starts at its first pixel and steps by one; a column starts at its x and steps by
        // a whole row.
        const int start = alongRows ? at * width : at;
        for (int i = 0; i < length; ++i) {
            float sum = 0;
            for (int k = -reach; k <= reach; ++k) {
                const int j = i + k;
                // Samples past the image's edge add nothing, so they count as transparent.
                if (j >= 0 && j < length)
                    sum += weights[std::size_t(k + reach)] * values[std::size_t(start + j * step)];
            }
            line[std::size_t(i)] = sum;
        }
        for (int i = 0; i < length; ++i)
            values[std::size_t(start + i * step)] = line[std::size_t(i)];
    }
}

} // namespace

CardShadow::CardShadow(qreal blurRadius, QPointF offset, QColor color, qreal cornerRadius,
                       QObject *parent)
    : QGraphicsEffect(parent)
    , m_blurRadius(blurRadius)
    , m_offset(offset)
    , m_color(color)
    , m_cornerRadius(cornerRadius)
{}

QRectF CardShadow::boundingRectFor(const QRectF &rect) const
{
    // Example: a 100 by 50 rect at the origin, offset (0, 4) and blur 7.5 give reach 8, so the
    // shadow spans (-8, -4) to (108, 62); the union keeps the widget inside too.
    const qreal reach = reachOf(m_blurRadius);
    return rect.united(rect.translated(m_offset).adjusted(-reach, -reach, reach, reach));
}

int CardShadow::reachOf(qreal blurRadius)
{
    // Rounded up, so the margin always holds the whole blur: 7.2 gives 8.
    return int(std::ceil(blurRadius));
}

QImage CardShadow::shadowImage(QSizeF size, qreal devicePixelRatio, qreal blurRadius, QColor color,
                               qreal cornerRadius)
{
    // The reach is in device pixels: blur 8 at ratio 1.5 gives 12, and a 100 wide widget gets 150
    // + 24 = 174 pixels.
    const int reach = int(std::lround(reachOf(blurRadius) * devicePixelRatio));
    const int width = int(std::ceil(size.width() * devicePixelRatio)) + 2 * reach;
    const int height = int(std::ceil(size.height() * devicePixelRatio)) + 2 * reach;
    if (size.isEmpty())
        return {};

    // The widget's shape, as its own paint gives it: antialiased rounded corners.
    QImage shape(width, height, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio, devicePixelRatio);
        // The painter is scaled, so the margin goes back to logical units: 12 / 1.5 = 8.
        const qreal margin = reach / devicePixelRatio;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(QPointF(margin, margin), size), cornerRadius, cornerRadius);
    }
    std::vector<float> alpha(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar *line = shape.constScanLine(y);
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y * width + x)] = float(line[x]) / 255.0F;
    }
    // With no blur the mask keeps the antialiased shape's hard edge.
    if (reach > 0 && blurRadius > 0) {
        // Sigma is a quarter of the blur in device pixels, so the reach covers four sigmas: blur 8
        // at ratio 1 gives sigma 2 over eight pixels each side.
        const std::vector<float> weights =
            gaussian(float(blurRadius * devicePixelRatio / 4), reach);
        blurAlong(alpha, width, height, true, weights);
        blurAlong(alpha, width, height, false, weights);
    }

    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    const float red = float(color.redF());
    const float green = float(color.greenF());
    const float blue = float(color.blueF());
    const float opacity = float(color.alphaF());
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Clamped because the float sums can stray past the range; the colour's own alpha then
            // scales the shadow.
            const float a = std::clamp(alpha[std::size_t(y * width + x)], 0.0F, 1.0F) * opacity;
            // Premultiplied format: each colour channel is multiplied by the pixel's alpha.
            line[x] = qRgba(int(std::lround(red * a * 255)), int(std::lround(green * a * 255)),
                            int(std::lround(blue * a * 255)), int(std::lround(a * 255)));
        }
    }
    // Set so drawImage paints the image at its logical size.
    shadow.setDevicePixelRatio(devicePixelRatio);
    return shadow;
}

void CardShadow::draw(QPainter *painter)
{
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const int reach = reachOf(m_blurRadius);
    // The shadow image's top left is the widget's moved out by the reach, then shifted by the
    // offset.
    const QRectF target = source.adjusted(-reach, -reach, reach, reach).translated(m_offset);
    // The corners and their blur, which the stretching leaves as they are.
    const int margin = int(std::ceil(m_cornerRadius)) + 2 * reach;
    // The widget size whose shadow holds the two margins and one middle pixel. Example: corner 12
    // and blur 8 give reach 8, margin 28 and smallest 41, whose image is 41 + 16 = 57 = 28 + 1 +
    // 28.
    const qreal smallest = 2 * (margin - reach) + 1;
    if (source.width() >= smallest && source.height() >= smallest) {
        drawStretched(painter, target, margin, ratio);
    } else {
        // Remade only when there is no image yet, or the size or the pixel ratio has changed.
        if (m_shadow.isNull() || m_shadowSize != source.size() ||
            !qFuzzyCompare(m_shadow.devicePixelRatio(), ratio)) {
            m_shadow = shadowImage(source.size(), ratio, m_blurRadius, m_color, m_cornerRadius);
            m_shadowSize = source.size();
        }
        painter->drawImage(target.topLeft(), m_shadow);
    }
    // Drawn last, so the widget lies over its shadow.
    drawSource(painter);
}

void CardShadow::drawStretched(QPainter *painter, const QRectF &target, int margin, qreal ratio)
{
    using Key = std::tuple<qreal, QRgb, qreal, qreal>;
    // Shared by every CardShadow; entries are only ever added here.
    static std::map<Key, QImage> made;
    // The ratio is part of the key because the patch is made in device pixels.
    const Key key{m_blurRadius, m_color.rgba(), m_cornerRadius, ratio};
    auto found = made.find(key);
    if (found == made.end()) {
        const qreal smallest = 2 * (margin - reachOf(m_blurRadius)) + 1;
        found = made.emplace(key, shadowImage(QSizeF(smallest, smallest), ratio, m_blurRadius,
                                              m_color, m_cornerRadius))
                    .first;
    }
    const QImage &patch = found->second;
    // The three columns and rows, in the picture's pixels and on the widget.
    const qreal inPicture = std::round(margin * ratio);
    // At ratio 1 the 57 pixel patch splits at 0, 28, 29 and 57, so only its one-pixel middle is
    // stretched.
    const qreal sourceX[] = {0, inPicture, patch.width() - inPicture, qreal(patch.width())};
    const qreal sourceY[] = {0, inPicture, patch.height() - inPicture, qreal(patch.height())};
    const qreal targetX[] = {target.left(), target.left() + margin, target.right() - margin,
                             target.right()};
    const qreal targetY[] = {target.top(), target.top() + margin, target.bottom() - margin,
                             target.bottom()};
    // Corners are drawn at their own size, edges stretched along their length, and the centre
    // stretched both ways.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            painter->drawImage(QRectF(QPointF(targetX[column], targetY[row]),
                                      QPointF(targetX[column + 1], targetY[row + 1])),
                               patch,
                               QRectF(QPointF(sourceX[column], sourceY[row]),
                                      QPointF(sourceX[column + 1], sourceY[row + 1])));
        }
    }
}

} // namespace pdv::ui
