// The window moves of the screens, under a window manager that frames the window: a window
// that was never shown has no frame yet, and Qt's frame geometry is then its inner one.
#include "platform/window_control.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace pdv::platform;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QSize signInSize(800, 600);

// How far the centre of the window's frame is from the centre of the screen's free area.
QPoint offCentre(const QWidget &window)
{
    return window.frameGeometry().center() - window.screen()->availableGeometry().center();
}

bool framed(const QWidget &window)
{
    return window.frameGeometry().size() != window.size();
}

} // namespace

class WindowControlTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != "xcb"_L1)
            QSKIP("Needs a window manager that frames windows: CTest runs this test on an X "
                  "server of its own under openbox (tests/platform/with_window_manager.sh)");
    }

    void showCentredCentresTheFrame_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("a window never shown") << u"never shown"_s;
        QTest::newRow("a small window in a corner") << u"in a corner"_s;
        QTest::newRow("a window in full screen, as at sign-out") << u"full screen"_s;
    }

    void showCentredCentresTheFrame()
    {
        QFETCH(QString, before);
        QWidget window;
        window.setWindowTitle(u"Tarvik PDV"_s);
        if (before == "in a corner"_L1) {
            window.resize(320, 200);
            window.move(0, 0);
            window.show();
            QTRY_VERIFY(framed(window));
        } else if (before == "full screen"_L1) {
            WindowControl::enterCentredFullScreen(&window);
            QTRY_VERIFY(window.isFullScreen());
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }

        WindowControl::showCentred(&window, signInSize);

        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY2(framed(window), "the window manager gave the window no frame");
        QTRY_COMPARE(window.size(), signInSize);
        // Within the pixel that halving an odd size rounds away.
        QTRY_VERIFY2(offCentre(window).manhattanLength() <= 2,
                     qPrintable(u"frame %1,%2 %3x%4, off the centre by %5,%6"_s
                                    .arg(window.frameGeometry().x())
                                    .arg(window.frameGeometry().y())
                                    .arg(window.frameGeometry().width())
                                    .arg(window.frameGeometry().height())
                                    .arg(offCentre(window).x())
                                    .arg(offCentre(window).y())));
    }
};

QTEST_MAIN(WindowControlTest)
#include "tst_window_control.moc"
