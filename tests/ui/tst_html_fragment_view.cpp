/*
 * Qt Test suite for HtmlFragmentView, which shows an HTML fragment's text but must never load its
 * pictures or act on its links. Picture rows put the same red PNG in a temporary file and on the
 * fake backend, then scan the grabbed viewport for that exact red. For local sources, a plain
 * QTextBrowser is run first as a control, proving the scan can see the picture. Link rows install
 * OpenedUrls before building the view, so anything handed to the desktop is recorded. They then
 * click the link text and also call setSource directly.
 */
#include "support/fake_backend.h"
#include "ui/html_fragment_view.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using ui::HtmlFragmentView;

namespace {

// The only colour the picture contains; showsThePicture treats any pixel of exactly this value as
// the picture being drawn.
const QColor pictureColour(255, 0, 0);

// Encodes a 40 by 40 image filled with pictureColour as PNG bytes, used both for the temporary
// file and for the fake backend's answer.
QByteArray redPng()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(pictureColour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Exact equality is used, so scaled or blended shades of red do not count; the scan stops at the
// first match and returns false only after every pixel was checked.
bool showsThePicture(QTextBrowser &view)
{
    const QImage shot = view.viewport()->grab().toImage();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixelColor(x, y) == pictureColour)
                return true;
        }
    }
    return false;
}

// The fixed size leaves room for the 40 px picture, and the extra 200 ms after exposure lets
// deferred layout and painting finish before any grab.
void showAndSettle(QWidget &view)
{
    view.resize(320, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::qWait(200);
}

// Whatever the desktop would be asked to open.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    // Each listed scheme is routed to the open slot instead of the desktop, and the destructor
    // removes the handlers, so the object must outlive every click and setSource in the test.
    OpenedUrls()
    {
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedUrls() override
    {
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // Every URL the desktop would have been asked to open, in arrival order.
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }

private:
    const QStringList schemes{u"http"_s, u"https"_s, u"file"_s, u"mailto"_s};
};

// The point in the viewport where the first character of text is drawn.
QPoint pointOf(const QTextBrowser &view, const QString &text)
{
    // The caret is placed one past the match, between the first and second character, so the
    // centre of its rectangle lies inside the word rather than on its leading edge.
    const qsizetype at = view.document()->toPlainText().indexOf(text);
    QTextCursor cursor(view.document());
    cursor.setPosition(int(at) + 1);
    return view.cursorRect(cursor).center();
}

} // namespace

class HtmlFragmentViewTest : public QObject
{
    Q_OBJECT

private slots:
    void loadsNoPicture_data();
    void loadsNoPicture();
    void opensNoLink_data();
    void opensNoLink();
};

void HtmlFragmentViewTest::loadsNoPicture_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("remote");
    QTest::newRow("file: address of a real file") << u"file:"_s << false;
    QTest::newRow("bare path of a real file") << u"path"_s << false;
    QTest::newRow("remote address") << u"http"_s << true;
}

void HtmlFragmentViewTest::loadsNoPicture()
{
    QFETCH(QString, source);
    QFETCH(bool, remote);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"foto.png"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(redPng());
    file.close();
    testing::FakeBackend server;
    server.on("GET", u"/foto.png"_s, testing::FakeBackend::Answer{200, redPng(), "image/png", {}});

    // With the file written as foto.png, the "file:" row yields a file URL for that path, "path"
    // the bare path, and "http" the backend's address plus /foto.png.
    const QString address = source == "http"_L1   ? server.url().toString() + u"/foto.png"_s
                            : source == "path"_L1 ? path
                                                  : QUrl::fromLocalFile(path).toString();
    const QString html = u"<p>Situação: <b>Confirmado</b></p><img src=\"%1\" width=\"40\" "
                         "height=\"40\"><p>Observação: franja curta</p>"_s.arg(address);

    // The control is skipped for the remote row, where only the view under test is checked.
    if (!remote) {
        // A plain browser reads the file and draws it: the check below can see the picture.
        QTextBrowser plain;
        plain.setHtml(html);
        showAndSettle(plain);
        QVERIFY(showsThePicture(plain));
    }

    HtmlFragmentView view(html);
    showAndSettle(view);
    QVERIFY(!showsThePicture(view));
    // The view must also refuse the resource when asked directly, not merely fail to paint it.
    QVERIFY(view.loadResource(QTextDocument::ImageResource, QUrl(address)).isNull());
    QVERIFY(view.toPlainText().contains(u"Situação: Confirmado"_s));
    QVERIFY(view.toPlainText().contains(u"Observação: franja curta"_s));
    // The backend serves the picture, so any fetch by the view would show up here as a request.
    QVERIFY(server.requests().isEmpty());
}

void HtmlFragmentViewTest::opensNoLink_data()
{
    QTest::addColumn<QString>("link");
    // The rows cover a remote address, a local file, an in-fragment anchor and a relative name,
    // and the view must follow none of them.
    QTest::newRow("remote page") << u"https://example.com/agenda"_s;
    QTest::newRow("local file") << u"file:///etc/hostname"_s;
    QTest::newRow("anchor inside the fragment") << u"#fim"_s;
    QTest::newRow("relative page") << u"detalhes.html"_s;
}

void HtmlFragmentViewTest::opensNoLink()
{
    QFETCH(QString, link);
    OpenedUrls opened;
    HtmlFragmentView view(u"<p>Cliente: <a href=\"%1\">Maria Souza</a></p>"
                          "<p>Situação: <b>Cancelado</b></p><a name=\"fim\"></a>"_s.arg(link));
    showAndSettle(view);
    const QString shown = view.toPlainText();
    QSignalSpy clicked(&view, &QTextBrowser::anchorClicked);
    QSignalSpy moved(&view, &QTextBrowser::sourceChanged);

    // The click targets the link text "Maria Souza".
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pointOf(view, u"Maria"_s));
    QTest::qWait(100);
    // The click did land on the link, and nothing came of it.
    QCOMPARE(clicked.size(), 1);
    // The signal carries the href exactly as written, so relative and anchor links stay
    // unresolved.
    QCOMPARE(clicked.constFirst().constFirst().toUrl(), QUrl(link));

    // Calling setSource directly must likewise open nothing, emit no sourceChanged, leave source
    // empty and keep the text from before the click.
    view.setSource(QUrl(link));
    QVERIFY(opened.urls.isEmpty());
    QCOMPARE(moved.size(), 0);
    QVERIFY(view.source().isEmpty());
    QCOMPARE(view.toPlainText(), shown);
    QVERIFY(view.toPlainText().contains(u"Cliente: Maria Souza"_s));
}

QTEST_MAIN(HtmlFragmentViewTest)
#include "tst_html_fragment_view.moc"
