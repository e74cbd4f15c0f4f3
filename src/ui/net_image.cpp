#include "ui/net_image.h"

#include "ui/icons.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace pdv::ui {

namespace {

const QColor loadingGrey(0xE0, 0xE0, 0xE0);
const QColor avatarGrey(0xBD, 0xBD, 0xBD);
const QColor errorIconColour(0, 0, 0, 222);
constexpr int errorIconSize = 24;

QPointer<QNetworkAccessManager> imageManager;

void deleteImageNetwork()
{
    delete imageManager;
}

// One manager and one cache for every picture of the program. It goes while the application
// object is still whole: deleted as one of its children, after its destructor has run, the
// manager's connection thread could still deliver an event to it.
QNetworkAccessManager *imageNetwork()
{
    if (!imageManager) {
        imageManager = new QNetworkAccessManager;
        qAddPostRoutine(deleteImageNetwork);
        auto *cache = new QNetworkDiskCache(imageManager);
        cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                 QStringLiteral("/images"));
        imageManager->setCache(cache);
    }
    return imageManager;
}

bool isLoadable(const QUrl &url)
{
    // Anything but http(s) would let an address from the backend read local files.
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == u"http" || url.scheme() == u"https");
}

// source scaled to cover size, its middle kept.
QPixmap cover(const QImage &source, QSize size, qreal pixelRatio)
{
    const QSize pixels = (QSizeF(size) * pixelRatio).toSize();
    if (source.isNull() || pixels.isEmpty())
        return {};
    const QImage scaled =
        source.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap cropped = QPixmap::fromImage(scaled.copy(QRect(
        QPoint((scaled.width() - pixels.width()) / 2, (scaled.height() - pixels.height()) / 2),
        pixels)));
    cropped.setDevicePixelRatio(pixelRatio);
    return cropped;
}

// Fills shape with picture, whose top left is at the shape's; painting through a brush keeps
// the shape's edge antialiased, which a clip path would not.
void fillWith(QPainter &painter, const QPainterPath &shape, const QPixmap &picture)
{
    QBrush brush(picture);
    const QPointF origin = shape.boundingRect().topLeft();
    brush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
    painter.fillPath(shape, brush);
}

QPainterPath errorSign(QRectF box)
{
    // A round sign with an exclamation mark cut out of it.
    const qreal unit = box.width() / 24.0;
    QPainterPath sign;
    sign.addEllipse(box.center(), 10 * unit, 10 * unit);
    QPainterPath mark;
    mark.addRect(QRectF(box.left() + 11 * unit, box.top() + 6 * unit, 2 * unit, 7 * unit));
    mark.addRect(QRectF(box.left() + 11 * unit, box.top() + 15 * unit, 2 * unit, 2 * unit));
    return sign.subtracted(mark);
}

} // namespace

NetImage::NetImage(QWidget *parent)
    : QWidget(parent)
{}

NetImage::~NetImage()
{
    cancelLoad();
}

void NetImage::setUrl(const QUrl &url)
{
    if (url == m_url && m_state != State::Failed)
        return;
    cancelLoad();
    m_url = url;
    m_image = QImage();
    m_scaled = QPixmap();
    if (!isLoadable(url)) {
        setState(State::Failed);
        return;
    }
    if (loadFromCache(url))
        return;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = imageNetwork()->get(request);
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishLoad(reply); });
    setState(State::Loading);
}

bool NetImage::loadFromCache(const QUrl &url)
{
    // A photo address names a picture that does not change, and image hosts seldom say for how
    // long an answer stays fresh, so a cached picture is shown without asking the host again.
    const std::unique_ptr<QIODevice> cached(imageNetwork()->cache()->data(url));
    if (!cached)
        return false;
    m_image = QImage::fromData(cached->readAll());
    if (m_image.isNull())
        return false;
    setState(State::Loaded);
    return true;
}

void NetImage::setShape(Shape shape)
{
    m_shape = shape;
    m_scaled = QPixmap();
    update();
}

void NetImage::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void NetImage::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void NetImage::setFailurePicture(FailurePicture picture)
{
    m_failure = picture;
    update();
}

void NetImage::setFailurePicture(const QPixmap &picture)
{
    m_failure = FailurePicture::Custom;
    m_failurePixmap = picture;
    update();
}

void NetImage::finishLoad(QNetworkReply *reply)
{
    reply->deleteLater();
    m_reply = nullptr;
    if (reply->error() == QNetworkReply::NoError)
        m_image = QImage::fromData(reply->readAll());
    if (m_image.isNull()) {
        // Neither an error answer nor an undecodable body may stand in the cache for the
        // picture: the next showing asks again.
        imageNetwork()->cache()->remove(reply->url());
        setState(State::Failed);
        return;
    }
    setState(State::Loaded);
}

void NetImage::cancelLoad()
{
    if (!m_reply)
        return;
    // abort() reports finished at once; that answer is no longer wanted.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
    m_reply = nullptr;
}

void NetImage::setState(State state)
{
    m_state = state;
    update();
    emit stateChanged(state);
}

QPainterPath NetImage::outline() const
{
    QPainterPath path;
    const QRectF box = rect();
    switch (m_shape) {
    case Shape::Rectangle:
        path.addRoundedRect(box, m_cornerRadius, m_cornerRadius);
        break;
    case Shape::Circle: {
        const qreal side = std::min(box.width(), box.height());
        QRectF square(0, 0, side, side);
        square.moveCenter(box.center());
        path.addEllipse(square);
        break;
    }
    case Shape::Oval:
        path.addEllipse(box);
        break;
    }
    return path;
}

const QPixmap &NetImage::scaledImage(QSize size)
{
    if (m_scaled.deviceIndependentSize().toSize() != size)
        m_scaled = cover(m_image, size, devicePixelRatioF());
    return m_scaled;
}

void NetImage::paintFailure(QPainter &painter, const QPainterPath &shape) const
{
    const QRectF box = shape.boundingRect();
    switch (m_failure) {
    case FailurePicture::ErrorIcon: {
        QRectF sign(0, 0, errorIconSize, errorIconSize);
        sign.moveCenter(QRectF(rect()).center());
        painter.fillPath(errorSign(sign), errorIconColour);
        break;
    }
    case FailurePicture::DefaultAvatar: {
        painter.fillPath(shape, avatarGrey);
        const int side = static_cast<int>(std::min(box.width(), box.height()) * 0.7);
        QRectF figure(0, 0, side, side);
        figure.moveCenter(box.center());
        painter.drawPixmap(figure.topLeft(), pixmap(Glyph::Person, Qt::white, side));
        break;
    }
    case FailurePicture::Custom:
        fillWith(painter, shape,
                 cover(m_failurePixmap.toImage(), box.size().toSize(), devicePixelRatioF()));
        break;
    }
}

void NetImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QPainterPath shape = outline();
    switch (m_state) {
    case State::Loading:
        painter.fillPath(shape, loadingGrey);
        break;
    case State::Loaded:
        fillWith(painter, shape, scaledImage(shape.boundingRect().size().toSize()));
        break;
    case State::Failed:
        paintFailure(painter, shape);
        break;
    }
}

} // namespace pdv::ui
