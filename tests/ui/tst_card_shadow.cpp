#include "ui/card_shadow.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

const QColor cardColour(0xFF00374B);
const QColor background(Qt::white);

// A card painted in one colour, casting its shadow on a white page.
class Card : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), cardColour);
    }
};

} // namespace

class CardShadowTest : public QObject
{
    Q_OBJECT

private slots:
    void theCardIsDrawnOverItsShadow_data()
    {
        QTest::addColumn<QRect>("card");
        QTest::addColumn<qreal>("cornerRadius");
        // A card larger than its corners and their blur has its shadow stretched from that of
        // the smallest such card; a smaller one has its own.
        QTest::newRow("a card") << QRect(60, 60, 160, 100) << 0.0;
        QTest::newRow("a card with rounded corners") << QRect(40, 50, 210, 130) << 10.0;
        QTest::newRow("a card smaller than its blur") << QRect(60, 60, 24, 18) << 4.0;
    }

    // The card is drawn as it is, its shadow falls below it, shifted by the offset, and fades to
    // nothing within the blur radius, as the shadow made for that card's size is.
    void theCardIsDrawnOverItsShadow()
    {
        QFETCH(QRect, card);
        QFETCH(qreal, cornerRadius);
        const qreal blur = 10;
        const QPointF offset(0, 3);
        const QColor colour(0, 0, 0, 90);
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, background);
        page.setPalette(palette);
        page.resize(300, 240);
        auto *shown = new Card(&page);
        shown->setGeometry(card);
        shown->setGraphicsEffect(new ui::CardShadow(blur, offset, colour, cornerRadius, shown));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QImage painted = page.grab().toImage().convertToFormat(QImage::Format_RGB32);

        QCOMPARE(painted.pixelColor(card.center()), cardColour);
        const int below = qGray(painted.pixel(card.center().x(), card.bottom() + 1));
        const int beside = qGray(painted.pixel(card.right() + 1, card.center().y()));
        QVERIFY2(below < beside && beside < 240, qPrintable(u"%1 %2"_s.arg(below).arg(beside)));
        QCOMPARE(painted.pixelColor(card.center().x(), card.bottom() + 15), background);
        QCOMPARE(painted.pixelColor(card.right() + 12, card.center().y()), background);

        QImage expected(page.size(), QImage::Format_RGB32);
        expected.fill(background);
        {
            QPainter painter(&expected);
            painter.drawImage(
                QPointF(card.topLeft()) + offset - QPointF(blur, blur),
                ui::CardShadow::shadowImage(card.size(), 1, blur, colour, cornerRadius));
            painter.fillRect(card, cardColour);
        }
        int worst = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x)
                worst = std::max(
                    worst, std::abs(qGray(expected.pixel(x, y)) - qGray(painted.pixel(x, y))));
        }
        QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
    }

    void theShadowFollowsTheShape_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("a normal screen") << 1.0;
        QTest::newRow("a screen at twice the density") << 2.0;
    }

    // Darkest under the card, in the colour given at its opacity; nothing at the outer edge; and
    // a rounded corner casts less than a straight edge.
    void theShadowFollowsTheShape()
    {
        QFETCH(qreal, ratio);
        const QSizeF size(120, 80);
        const qreal blur = 12;
        const QImage shadow =
            ui::CardShadow::shadowImage(size, ratio, blur, QColor(0, 0, 0, 80), 16);
        const int reach = int(std::ceil(blur * ratio));
        QCOMPARE(shadow.size(), QSize(int(size.width() * ratio) + 2 * reach,
                                      int(size.height() * ratio) + 2 * reach));
        QCOMPARE(shadow.devicePixelRatio(), ratio);
        const QColor middle = shadow.pixelColor(shadow.width() / 2, shadow.height() / 2);
        QCOMPARE(middle.alpha(), 80);
        QCOMPARE(middle.rgb(), QColor(Qt::black).rgb());
        for (const QPoint outer : {QPoint(0, 0), QPoint(shadow.width() - 1, shadow.height() / 2),
                                   QPoint(shadow.width() / 2, shadow.height() - 1)})
            QVERIFY2(shadow.pixelColor(outer).alpha() <= 3,
                     qPrintable(QString::number(shadow.pixelColor(outer).alpha())));
        // At the card's own corner and at the middle of its top edge.
        const int corner = shadow.pixelColor(reach, reach).alpha();
        const int edge = shadow.pixelColor(shadow.width() / 2, reach).alpha();
        QVERIFY2(corner < edge, qPrintable(QStringLiteral("%1 %2").arg(corner).arg(edge)));
    }
};

QTEST_MAIN(CardShadowTest)
#include "tst_card_shadow.moc"
