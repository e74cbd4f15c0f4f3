/*
 * Tests NetImage, a widget that fetches a picture by URL and paints it. The picture is painted
 * clipped to a rectangle, circle or oval shape and at a set opacity, and a failure picture is
 * shown when loading fails. initTestCase points the cache at a temporary folder before any load
 * and registers the fake backend's routes, which every test shares. Frame places the widget over a
 * white box, so sampled pixels outside the shape read white. Other tests check that failures are
 * retried rather than cached, that no backend headers are sent, that a second load is served from
 * the disk cache, and that deleting the widget mid-load gives the request up.
 */
#include "support/fake_backend.h"
#include "ui/net_image.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace pdv;
using ui::NetImage;

namespace {

// A small solid image, so after scaling into a larger widget any sample inside the shape reads the
// one colour.
QByteArray png(QColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

testing::FakeBackend::Answer picture(QColor colour)
{
    return testing::FakeBackend::Answer{200, png(colour), "image/png", {}};
}

// A white box with the picture in it at its top left, so what the shape leaves out is white.
struct Frame
{
    // The box paints itself white and the image covers it fully from its top-left corner, so only
    // what the shape leaves out shows white.
    explicit Frame(QSize size)
    {
        box.setAutoFillBackground(true);
        QPalette palette = box.palette();
        palette.setColor(QPalette::Window, Qt::white);
        box.setPalette(palette);
        box.resize(size);
        image->resize(size);
        box.show();
    }

    // Grabs the box with its child each time, so every sample reflects the current paint.
    QColor pixel(QPoint point) { return box.grab().toImage().pixelColor(point); }

    QWidget box;
    // Parented to box, so the image is destroyed with the frame.
    NetImage *image = new NetImage(&box);
};

// Allows up to 3 per channel, for rounding in scaling and blending.
bool near(QColor actual, QColor expected)
{
    return std::abs(actual.red() - expected.red()) <= 3 &&
           std::abs(actual.green() - expected.green()) <= 3 &&
           std::abs(actual.blue() - expected.blue()) <= 3;
}

// On failure, prints both colours by name so the mismatch is readable.
#define COMPARE_COLOUR(actual, expected)                                                           \
    QVERIFY2(                                                                                      \
        near(actual, expected),                                                                    \
        qPrintable(QStringLiteral("%1, expected %2").arg((actual).name(), (expected).name())))

// Counts recorded requests whose path matches exactly.
qsizetype requestsFor(const testing::FakeBackend &backend, const QString &path)
{
    return std::count_if(backend.requests().cbegin(), backend.requests().cend(),
                         [&](const testing::FakeBackend::Request &r) { return r.path == path; });
}

// True as soon as any regular file exists at any depth below folder.
bool holdsAFile(const QString &folder)
{
    return QDirIterator(folder, QDir::Files, QDirIterator::Subdirectories).hasNext();
}

} // namespace

class NetImageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsThePictureInItsShape_data();
    void showsThePictureInItsShape();
    void showsTheFailurePictureWhenNothingLoads_data();
    void showsTheFailurePictureWhenNothingLoads();
    void loadsWithoutBackendHeadersAndOnceFromTheNetwork();
    void survivesBeingDeletedWhileLoading();

private:
    QTemporaryDir m_cacheHome;
    testing::FakeBackend m_backend;
};

void NetImageTest::initTestCase()
{
    // The cache folder is chosen at the first load: this keeps it inside the test's own.
    QVERIFY(m_cacheHome.isValid());
    qputenv("XDG_CACHE_HOME", m_cacheHome.path().toUtf8());
    m_backend.on("GET", "/red.png", picture(Qt::red));
    m_backend.on("GET", "/blue.png", picture(Qt::blue));
    m_backend.on("GET", "/not-an-image",
                 testing::FakeBackend::Answer{200, "<html>", "text/html", {}});
}

void NetImageTest::showsThePictureInItsShape_data()
{
    QTest::addColumn<NetImage::Shape>("shape");
    QTest::addColumn<qreal>("opacity");
    QTest::addColumn<QColor>("middle");
    QTest::addColumn<QColor>("corner");
    QTest::addColumn<QColor>("side"); // at the middle of the left edge

    const QColor red(Qt::red);
    const QColor white(Qt::white);
    // In a 60 by 40 frame the centre (30, 20) is inside every shape; the circle, as tall as the
    // frame, misses both the corner (1, 1) and the side point (3, 20), while the oval fills the
    // width and so covers (3, 20).
    QTest::newRow("rectangle") << NetImage::Shape::Rectangle << 1.0 << red << red << red;
    QTest::newRow("circle") << NetImage::Shape::Circle << 1.0 << red << white << white;
    QTest::newRow("oval") << NetImage::Shape::Oval << 1.0 << red << white << red;
    // Red at half opacity over white gives 255 red and 0.5 × 255 = 127.5, about 128, for green and
    // blue.
    QTest::newRow("half opacity") << NetImage::Shape::Rectangle << 0.5 << QColor(255, 128, 128)
                                  << QColor(255, 128, 128) << QColor(255, 128, 128);
}

void NetImageTest::showsThePictureInItsShape()
{
    QFETCH(NetImage::Shape, shape);
    QFETCH(qreal, opacity);
    QFETCH(QColor, middle);
    QFETCH(QColor, corner);
    QFETCH(QColor, side);

    Frame frame(QSize(60, 40));
    frame.image->setShape(shape);
    frame.image->setOpacity(opacity);
    frame.image->setUrl(m_backend.url().resolved(QUrl("/red.png")));
    QTRY_COMPARE(frame.image->state(), NetImage::State::Loaded);

    COMPARE_COLOUR(frame.pixel({30, 20}), middle);
    COMPARE_COLOUR(frame.pixel({1, 1}), corner);
    COMPARE_COLOUR(frame.pixel({3, 20}), side);
}

void NetImageTest::showsTheFailurePictureWhenNothingLoads_data()
{
    QTest::addColumn<QString>("address"); // relative ones go to the fake backend
    QTest::addColumn<int>("requestsEachTime");

    // A missing file and a non-image answer each cost one request per attempt, while an empty or
    // non-http address must fail without any request.
    QTest::newRow("not found") << "/missing.png" << 1;
    QTest::newRow("not an image") << "/not-an-image" << 1;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("not http") << "file:///etc/hostname" << 0;
}

void NetImageTest::showsTheFailurePictureWhenNothingLoads()
{
    QFETCH(QString, address);
    QFETCH(int, requestsEachTime);
    // Addresses with a leading slash are resolved against the backend; the others are used as
    // written.
    const QUrl url =
        address.startsWith(u'/') ? m_backend.url().resolved(QUrl(address)) : QUrl(address);
    // A solid blue failure picture, so the centre pixel shows whether it was painted.
    QPixmap failure(10, 10);
    failure.fill(Qt::blue);
    const qsizetype before = m_backend.requests().size();

    // Twice: a failure must not stay in the cache in place of the picture.
    for (int time = 1; time <= 2; ++time) {
        Frame frame(QSize(40, 40));
        frame.image->setFailurePicture(failure);
        frame.image->setUrl(url);
        QTRY_COMPARE(frame.image->state(), NetImage::State::Failed);
        COMPARE_COLOUR(frame.pixel({20, 20}), QColor(Qt::blue));
        // The count is cumulative: after the second attempt it must be twice the per-attempt
        // figure, so the failure was tried again rather than served from the cache.
        QCOMPARE(m_backend.requests().size() - before, time * requestsEachTime);
    }
}

void NetImageTest::loadsWithoutBackendHeadersAndOnceFromTheNetwork()
{
    const QUrl url = m_backend.url().resolved(QUrl("/blue.png"));
    {
        // Scoped so the first widget is destroyed before the second one loads.
        Frame first(QSize(20, 20));
        first.image->setUrl(url);
        QTRY_COMPARE(first.image->state(), NetImage::State::Loaded);
    }
    QCOMPARE(requestsFor(m_backend, "/blue.png"), 1);
    const testing::FakeBackend::Request &request = m_backend.lastRequest();
    // Neither the authorization header nor the company header may go out with a picture request.
    QVERIFY(!request.headers.contains("authorization"));
    QVERIFY(!request.headers.contains("x-company-id"));
    // The first load leaves a file somewhere under the cache home set in initTestCase.
    QVERIFY(holdsAFile(m_cacheHome.path()));

    Frame second(QSize(20, 20));
    second.image->setUrl(url);
    QTRY_COMPARE(second.image->state(), NetImage::State::Loaded);
    COMPARE_COLOUR(second.pixel({10, 10}), QColor(Qt::blue));
    // Still a single request: the second widget got the picture without going to the network.
    QCOMPARE(requestsFor(m_backend, "/blue.png"), 1);
}

void NetImageTest::survivesBeingDeletedWhileLoading()
{
    // A server that holds the answer back until the widget is gone.
    QTcpServer slow;
    // A bare listener that accepts the connection but sends nothing until the test writes.
    QVERIFY(slow.listen(QHostAddress::LocalHost));
    auto image = std::make_unique<NetImage>();
    image->setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/slow.png").arg(slow.serverPort())));
    QTRY_VERIFY(slow.hasPendingConnections());
    QTcpSocket *connection = slow.nextPendingConnection();
    // Waiting for request bytes makes sure the request is really in flight before the widget is
    // destroyed.
    QTRY_VERIFY(connection->bytesAvailable() > 0);
    QCOMPARE(image->state(), NetImage::State::Loading);

    image.reset();
    const QByteArray body = png(Qt::red);
    // The full answer is sent only after the widget is gone, so any handling still tied to it
    // would run now.
    connection->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // The request was given up, not left running for nobody.
    QTRY_COMPARE(connection->state(), QAbstractSocket::UnconnectedState);
}

QTEST_MAIN(NetImageTest)

#include "tst_net_image.moc"
