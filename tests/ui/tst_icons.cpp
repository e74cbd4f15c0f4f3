/*
 * Checks the painted output of pdv::ui's glyphs and logos. Each Glyph in allGlyphs is painted at
 * 24 and 64 px in the primary colour and in white. The tests require icon() and pixmap() to agree,
 * the paint to stay in the asked colour and clear of the edges, the disabled form to carry 0.38 of
 * the alpha, and no two glyphs to be alike. measure() reduces a pixmap to a Coverage summary
 * shared by the glyph and logo checks. The logo tests compare the cached logo pixmaps with the
 * resource files scaled the plain way, and the two logos' alpha masks with each other.
 */
#include "app/tarvik_pdv.h"
#include "ui/icons.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <utility>

using pdv::ui::Glyph;
using pdv::ui::Logo;

// Registering the enum types lets them serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Glyph)
Q_DECLARE_METATYPE(Logo)

namespace {

// Every data row and the distinctness check iterate this table, so a glyph absent from it is never
// tested; the string becomes the row name and the failure message.
const std::pair<Glyph, const char *> allGlyphs[] = {
    {Glyph::Add, "Add"},
    {Glyph::ShoppingCart, "ShoppingCart"},
    {Glyph::People, "People"},
    {Glyph::Money, "Money"},
    {Glyph::Storage, "Storage"},
    {Glyph::Person, "Person"},
    {Glyph::Lock, "Lock"},
    {Glyph::Exit, "Exit"},
    {Glyph::Minimise, "Minimise"},
    {Glyph::Close, "Close"},
    {Glyph::Menu, "Menu"},
    {Glyph::Wifi, "Wifi"},
    {Glyph::WifiOff, "WifiOff"},
    {Glyph::CheckCircle, "CheckCircle"},
    {Glyph::ArrowBack, "ArrowBack"},
    {Glyph::ExpandMore, "ExpandMore"},
    {Glyph::ExpandLess, "ExpandLess"},
    {Glyph::Reply, "Reply"},
    {Glyph::Calendar, "Calendar"},
};

// Summary of one pixmap, filled by measure in a single pass over its pixels.
struct Coverage
{
    // Counts every pixel whose alpha is above zero, however faint.
    int painted = 0; // pixels with any alpha
    int maxAlpha = 0;
    int offColour = 0; // clearly visible pixels of another colour
    // Set when any painted pixel lies in the outermost row or column.
    bool touchesEdge = false;
};

// Antialiased edges lose precision when un-premultiplied, so only well-covered pixels are held
// to the colour.
Coverage measure(const QPixmap &pixmap, QColor colour)
{
    // Conversion to non-premultiplied ARGB32 makes qRed and the other channel functions report the
    // straight colour.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    Coverage coverage;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int alpha = qAlpha(pixel);
            if (alpha == 0)
                continue;
            ++coverage.painted;
            coverage.maxAlpha = std::max(coverage.maxAlpha, alpha);
            // Each channel may differ by at most 3, and only pixels with alpha of 64 or more are
            // judged; a pixel at alpha 200 with red off by 4 counts, while one at alpha 40 off by
            // 50 does not.
            if (alpha >= 64 && (std::abs(qRed(pixel) - colour.red()) > 3 ||
                                std::abs(qGreen(pixel) - colour.green()) > 3 ||
                                std::abs(qBlue(pixel) - colour.blue()) > 3))
                ++coverage.offColour;
            if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1)
                coverage.touchesEdge = true;
        }
    }
    return coverage;
}

} // namespace

class IconsTest : public QObject
{
    Q_OBJECT

private slots:
    void paintsEveryGlyphInTheAskedColour_data()
    {
        QTest::addColumn<Glyph>("glyph");
        QTest::addColumn<int>("size");
        QTest::addColumn<QColor>("colour");
        const QColor primary = QColor::fromRgba(pdv::TarvikPDV::primaryColor);
        for (const auto &[glyph, name] : allGlyphs) {
            // The table holds 19 glyphs, giving 19 × 2 sizes × 2 colours = 76 rows.
            for (const int size : {24, 64}) {
                QTest::addRow("%s %d px primary", name, size) << glyph << size << primary;
                QTest::addRow("%s %d px white", name, size) << glyph << size << QColor(Qt::white);
            }
        }
    }

    void paintsEveryGlyphInTheAskedColour()
    {
        QFETCH(Glyph, glyph);
        QFETCH(int, size);
        QFETCH(QColor, colour);

        const QPixmap fromIcon = pdv::ui::icon(glyph, colour).pixmap(size, size);
        QCOMPARE(fromIcon.size(), QSize(size, size));
        // Image equality compares pixels, so the icon route and the direct pixmap route must paint
        // identically.
        QCOMPARE(fromIcon.toImage(), pdv::ui::pixmap(glyph, colour, size).toImage());

        const Coverage normal = measure(fromIcon, colour);
        QCOMPARE(normal.maxAlpha, 255);
        // At least one pixel must be fully opaque, at least as many pixels as the size must be
        // touched (24 for the small rows), and a margin must stay clear of the edges.
        QVERIFY2(normal.painted >= size, "too little of the glyph is painted");
        QCOMPARE(normal.offColour, 0);
        QVERIFY2(!normal.touchesEdge, "the glyph is cut off at the edge of its square");
    }

    // Reuses the glyph rows, so the disabled check runs over the same 76 cases.
    void disabledFormIsFainter_data() { paintsEveryGlyphInTheAskedColour_data(); }

    void disabledFormIsFainter()
    {
        QFETCH(Glyph, glyph);
        QFETCH(int, size);
        QFETCH(QColor, colour);

        const QIcon icon = pdv::ui::icon(glyph, colour);
        // Alpha8 keeps only coverage, so the comparison ignores colour entirely.
        const QImage normal =
            icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_Alpha8);
        const QImage disabled = icon.pixmap(size, size, QIcon::Disabled)
                                    .toImage()
                                    .convertToFormat(QImage::Format_Alpha8);
        QCOMPARE(disabled.size(), normal.size());
        for (int y = 0; y < normal.height(); ++y) {
            for (int x = 0; x < normal.width(); ++x) {
                // The expected disabled alpha is the normal alpha times 0.38, rounded, with ±2
                // allowed; 255 gives 97, so 95 to 99 pass.
                const int expected = qRound(qAlpha(normal.pixel(x, y)) * 0.38);
                const int actual = qAlpha(disabled.pixel(x, y));
                // Fails at the first pixel out of tolerance, naming its position and both alphas.
                if (std::abs(actual - expected) > 2)
                    QFAIL(qPrintable(QStringLiteral("alpha %1 at (%2, %3), expected %4")
                                         .arg(actual)
                                         .arg(x)
                                         .arg(y)
                                         .arg(expected)));
            }
        }
    }

    void glyphsAreAllDifferent()
    {
        QList<QImage> seen;
        for (const auto &[glyph, name] : allGlyphs) {
            // Each glyph is painted black at 24 px and compared with all earlier ones, and a match
            // fails with the later glyph's name.
            const QImage image = pdv::ui::pixmap(glyph, Qt::black, 24).toImage();
            QVERIFY2(!seen.contains(image), name);
            seen.append(image);
        }
    }

    void logosLoadFromTheResource_data()
    {
        QTest::addColumn<Logo>("logo");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QColor>("colour");
        // Each row pairs a logo with its resource path and the colour its visible pixels must
        // have.
        QTest::newRow("blue") << Logo::Blue << ":/assets/images/logo_blue.png"
                              << QColor::fromRgba(pdv::TarvikPDV::primaryColor);
        QTest::newRow("white") << Logo::White << ":/assets/images/logo_white.png"
                               << QColor(Qt::white);
    }

    void logosLoadFromTheResource()
    {
        QFETCH(Logo, logo);
        QFETCH(QString, path);
        QFETCH(QColor, colour);

        // Widgets may name the file directly, before anything has asked for a logo.
        QVERIFY(!QPixmap(path).isNull());
        // The logo is wide: at 165 px high it must be more than 495 px wide.
        const QPixmap full = pdv::ui::logo(logo, 165);
        QCOMPARE(full.height(), 165);
        QVERIFY(full.width() > 3 * full.height());

        // At the file's own height the pixmap holds the kept image itself: nothing was
        // converted on the UI thread.
        QCOMPARE(full.toImage().constBits(), pdv::ui::logoImage(logo).constBits());

        const QPixmap appBar = pdv::ui::logo(logo, 56);
        QCOMPARE(appBar.height(), 56);
        // The width follows the aspect ratio and is rounded; a 600 px wide full logo gives
        // qRound(203.6) = 204 at 56 px.
        QCOMPARE(appBar.width(), qRound(full.width() * 56.0 / 165.0));
        // The very pixels of the file read and scaled the plain way.
        QCOMPARE(full.toImage(),
                 QPixmap(path).scaledToHeight(165, Qt::SmoothTransformation).toImage());
        QCOMPARE(appBar.toImage(),
                 QPixmap(path).scaledToHeight(56, Qt::SmoothTransformation).toImage());

        const Coverage coverage = measure(full, colour);
        QCOMPARE(coverage.maxAlpha, 255);
        QCOMPARE(coverage.offColour, 0);
        // Fewer than half the pixels may be painted, so the background must be mostly transparent.
        QVERIFY2(coverage.painted < full.width() * full.height() / 2, "background not transparent");
    }

    void bothLogosHaveTheSameShape()
    {
        // Only alpha is kept, so equal images mean the two logos cover exactly the same pixels
        // whatever their colour.
        const QImage blue =
            pdv::ui::logo(Logo::Blue, 165).toImage().convertToFormat(QImage::Format_Alpha8);
        const QImage white =
            pdv::ui::logo(Logo::White, 165).toImage().convertToFormat(QImage::Format_Alpha8);
        QVERIFY(!blue.isNull());
        QCOMPARE(blue, white);
    }
};

QTEST_MAIN(IconsTest)
#include "tst_icons.moc"
