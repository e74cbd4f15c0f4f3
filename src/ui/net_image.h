#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QNetworkReply;
class QPainter;
class QPainterPath;

namespace pdv::ui {

// A picture loaded from an address, kept in a disk cache in the application's cache folder so
// catalogue photos and avatars are fetched once. It is a grey box while it loads and shows its
// failure picture when the address is empty, not http(s), does not answer or is not an image.
// The picture covers the widget's shape, cropped to it. Requests carry no backend headers:
// photo addresses point at any host, and the backend's token goes to the backend only.
class NetImage : public QWidget
{
    Q_OBJECT

public:
    enum class Shape
    {
        Rectangle, // with the corner radius, square corners by default
        Circle,    // the largest circle centred in the widget
        Oval,      // the ellipse that fills the widget
    };
    Q_ENUM(Shape)

    enum class FailurePicture
    {
        ErrorIcon,     // a small error sign in the middle; the background shows around it
        DefaultAvatar, // a person on grey, filling the shape
        Custom,        // the pixmap given to setFailurePicture, filling the shape
    };

    enum class State
    {
        Loading,
        Loaded,
        Failed,
    };
    Q_ENUM(State)

    explicit NetImage(QWidget *parent = nullptr);
    ~NetImage() override;

    // Starts loading the picture at url; an answer for an address set before is ignored.
    void setUrl(const QUrl &url);
    QUrl url() const { return m_url; }

    void setShape(Shape shape);
    void setCornerRadius(qreal radius);
    // The opacity the whole widget is painted at, grey box and failure picture included.
    void setOpacity(qreal opacity);
    void setFailurePicture(FailurePicture picture);
    void setFailurePicture(const QPixmap &picture);

    State state() const { return m_state; }

signals:
    void stateChanged(pdv::ui::NetImage::State state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool loadFromCache(const QUrl &url);
    void finishLoad(QNetworkReply *reply);
    void cancelLoad();
    void setState(State state);
    QPainterPath outline() const;
    void paintFailure(QPainter &painter, const QPainterPath &shape) const;
    const QPixmap &scaledImage(QSize size);

    QUrl m_url;
    QPointer<QNetworkReply> m_reply;
    State m_state = State::Failed;
    QImage m_image;
    QPixmap m_scaled; // m_image cropped to the shape's size, made again when the size changes
    Shape m_shape = Shape::Rectangle;
    qreal m_cornerRadius = 0;
    qreal m_opacity = 1.0;
    FailurePicture m_failure = FailurePicture::ErrorIcon;
    QPixmap m_failurePixmap;
};

} // namespace pdv::ui
