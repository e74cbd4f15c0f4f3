#include "ui/shimmer.h"

#include <QTest>

using namespace pdv;

class ShimmerTest : public QObject
{
    Q_OBJECT

private slots:
    void sweepsOnlyWhileVisible();
};

void ShimmerTest::sweepsOnlyWhileVisible()
{
    QWidget page;
    auto *shimmer = new ui::Shimmer(&page);
    shimmer->resize(120, 60);
    QVERIFY(!shimmer->isAnimating());

    page.show();
    QVERIFY(shimmer->isAnimating());
    // The band moves: two moments of the sweep look different.
    const QImage before = shimmer->grab().toImage();
    QTest::qWait(300);
    QVERIFY(shimmer->grab().toImage() != before);

    // Hidden with the page it sits on, as when the screen goes away.
    page.hide();
    QVERIFY(!shimmer->isAnimating());
    page.show();
    QVERIFY(shimmer->isAnimating());
}

QTEST_MAIN(ShimmerTest)

#include "tst_shimmer.moc"
