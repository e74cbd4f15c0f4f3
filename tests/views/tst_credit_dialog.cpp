/*
 * Tests for the credit instalment dialog, run against a fake backend that serves the card brand
 * list. Each test builds a Screen, which signs in, puts a blank page under the dialog, opens the
 * dialog for a value and records every PaymentDetails handed back in given. The dialog asks for
 * brands each time it opens, so the answer is served before opening. The checks drive the tiles,
 * the plus and minus buttons, the NSU field and the confirm and cancel buttons, and read the
 * labels, the overlay stack and the backend's request log.
 */
#include "app/views/sales/credit_dialog.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"
#include "ui/net_image.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

const QString creditsPath = u"/cms/v1/payment_method_flags/list"_s;
// The money labels put this character between "R$" and the amount, so "150.00" is expected as
// "R$", this space, then "150,00".
const QString noBreakSpace = QString(QChar(0x00A0));
// Title of the dialog that rises over the credit dialog when it is confirmed with no brand chosen.
const QString refusal = u"Selecione uma bandeira válida!"_s;
// Long enough for an answer that has reached the client to be handled.
constexpr int requestWindow = 300;

// Brands A0, A1, ... with ids 100, 101, ... in the backend's order; their pictures are on the
// fake backend, which has none, so each tile shows its failure picture.
QByteArray brandsAnswer(const FakeBackend &backend, int count)
{
    QJsonArray brands;
    for (int index = 0; index < count; ++index) {
        const QString picture = u"/flags/A%1.png"_s.arg(index);
        // Index 3, for example, gives id 103, name A3 and an absolute URL made by resolving
        // /flags/A3.png against the backend's base URL.
        brands.append(QJsonObject{{u"id"_s, 100 + index},
                                  {u"name"_s, u"A%1"_s.arg(index)},
                                  {u"image_url"_s, backend.url().resolved(picture).toString()}});
    }
    // Compact JSON with the list under "content".
    return QJsonDocument(QJsonObject{{u"content"_s, brands}}).toJson(QJsonDocument::Compact);
}

// Counts only GET requests to the brand path, so a test can wait until the dialog's own request
// has gone out before waiting for its answer.
int creditRequests(const FakeBackend &backend)
{
    int count = 0;
    for (const FakeBackend::Request &request : backend.requests()) {
        if (request.method == "GET" && request.path == creditsPath)
            ++count;
    }
    return count;
}

QStringList tileNames(const CreditDialog *dialog)
{
    QStringList names;
    // Tiles carry the brand name as their tooltip; names come in the order brandTiles() returns,
    // which the tests treat as the display order.
    for (const QAbstractButton *tile : dialog->brandTiles())
        names.append(tile->toolTip());
    return names;
}

QList<bool> checkedTiles(const CreditDialog *dialog)
{
    QList<bool> checked;
    for (const QAbstractButton *tile : dialog->brandTiles())
        checked.append(tile->isChecked());
    return checked;
}

// A window with a page under the dialog, signed in so the brands can be asked for.
struct Screen
{
    // env is a member, so it is already built when this body runs; the store is signed in and the
    // page pushed before any dialog opens.
    Screen()
    {
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
    }

    // Guarded pointers, so a test can see whether the overlay or the dialog has been deleted
    // instead of reading a dangling pointer.
    struct Opened
    {
        QPointer<ui::Overlay> overlay;
        QPointer<CreditDialog> dialog;
    };

    Opened open(const QString &value)
    {
        // The callback holds this, so the Screen must outlive any call it gets.
        ui::Overlay *overlay = CreditDialog::open(
            value, [this](const PaymentDetails &details) { given.append(details); });
        return Opened{overlay, qobject_cast<CreditDialog *>(overlay->card())};
    }

    void serveBrands(int count)
    {
        // The answer is a 200 with count brands; failing answers are set up with backend.on
        // directly, as confirmingWithoutABrandIsRefused does.
        env.backend.on("GET", creditsPath,
                       FakeBackend::json(200, brandsAnswer(env.backend, count)));
    }

    testing::UiTestEnvironment env;
    QList<PaymentDetails> given;
};

} // namespace

class CreditDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheValueInOneInstalmentAndAsksForTheBrandsEachTime()
    {
        Screen screen;
        screen.serveBrands(8);
        Screen::Opened opened = screen.open(u"150.00"_s);
        CreditDialog *dialog = opened.dialog;
        // The overlay on top is titled Parcelamento, and the dialog starts at one instalment equal
        // to the whole value.
        QCOMPARE(screen.env.topDialogTitle(), u"Parcelamento"_s);
        QCOMPARE(dialog->findChild<QLabel *>(u"creditValue"_s)->text(),
                 u"Valor a ser pago: R$"_s + noBreakSpace + u"150,00"_s);
        QCOMPARE(dialog->parcels(), 1);
        QCOMPARE(dialog->parcelsLabel()->text(), u"1"_s);
        QCOMPARE(dialog->instalmentValueLabel()->text(),
                 u"Valor da parcela: R$"_s + noBreakSpace + u"150,00"_s);
        QVERIFY(dialog->nsuField()->text().isEmpty());
        // Until the brands arrive there are none to choose from.
        QVERIFY(dialog->noCreditsLabel()->isVisible());
        QCOMPARE(dialog->noCreditsLabel()->text(), u"Nenhum crédito disponível"_s);
        QVERIFY(dialog->brandTiles().isEmpty());

        // The answer comes asynchronously, so this polls until the eight tiles exist; only then
        // does the no-credits label hide.
        QTRY_COMPARE(dialog->brandTiles().size(), 8);
        QVERIFY(!dialog->noCreditsLabel()->isVisible());
        QCOMPARE(creditRequests(screen.env.backend), 1);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // Cancel removes the overlay at once, with no wait.
        QVERIFY(screen.env.overlays().overlays().isEmpty());

        Screen::Opened again = screen.open(u"150.00"_s);
        QTRY_COMPARE(again.dialog->brandTiles().size(), 8);
        // Reopening asks the backend again instead of reusing the earlier list, so there are now
        // two requests.
        QCOMPARE(creditRequests(screen.env.backend), 2);
        QVERIFY(screen.given.isEmpty());
    }

    void keepsTheCountBetweenOneAndTwelve_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("ups");
        QTest::addColumn<int>("downs"); // after the ups
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("instalment"); // after "Valor da parcela: R$"
        QTest::newRow("down at 1 changes nothing")
            << u"100.00"_s << 0 << 1 << 1 << noBreakSpace + u"100,00"_s;
        // Two ups from one give three instalments; 100.00 / 3 = 33.333..., shown as 33,33.
        QTest::newRow("100.00 in 3") << u"100.00"_s << 2 << 0 << 3 << noBreakSpace + u"33,33"_s;
        // Twelve ups from one would reach 13, but the count stops at 12, giving 100 / 12 = 8,33;
        // one down from there gives 11 and 100 / 11 = 9,09.
        QTest::newRow("up at 12 changes nothing")
            << u"100.00"_s << 12 << 0 << 12 << noBreakSpace + u"8,33"_s;
        QTest::newRow("down from 12") << u"100.00"_s << 12 << 1 << 11 << noBreakSpace + u"9,09"_s;
        // With no value the count still moves, and the label reads R$ followed directly by 0,00
        // with no space.
        QTest::newRow("an empty value") << QString() << 1 << 0 << 2 << u"0,00"_s;
    }

    void keepsTheCountBetweenOneAndTwelve()
    {
        QFETCH(QString, value);
        QFETCH(int, ups);
        QFETCH(int, downs);
        QFETCH(int, count);
        QFETCH(QString, instalment);
        Screen screen;
        screen.serveBrands(8);
        CreditDialog *dialog = screen.open(value).dialog;
        QTRY_COMPARE(dialog->brandTiles().size(), 8);
        // All ups run before any downs, so a row's count is 1 + ups capped at 12, then minus downs
        // floored at 1.
        for (int step = 0; step < ups; ++step)
            QTest::mouseClick(dialog->increaseButton(), Qt::LeftButton);
        for (int step = 0; step < downs; ++step)
            QTest::mouseClick(dialog->decreaseButton(), Qt::LeftButton);
        QCOMPARE(dialog->parcels(), count);
        QCOMPARE(dialog->parcelsLabel()->text(), QString::number(count));
        QCOMPARE(dialog->instalmentValueLabel()->text(), u"Valor da parcela: R$"_s + instalment);
    }

    void showsAtMostEightBrandsInDisplayOrder_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<QStringList>("shown");
        // The tiles follow this fixed order of names, not the backend's order.
        const QStringList eight{u"A7"_s, u"A5"_s, u"A2"_s, u"A3"_s,
                                u"A4"_s, u"A1"_s, u"A0"_s, u"A6"_s};
        // With five listed, the names of the order that exist are shown in the same relative
        // order: A2, A3, A4, A1, A0. With ten, the same eight as with eight are shown.
        QTest::newRow("five") << 5 << QStringList{u"A2"_s, u"A3"_s, u"A4"_s, u"A1"_s, u"A0"_s};
        QTest::newRow("eight") << 8 << eight;
        QTest::newRow("ten") << 10 << eight;
    }

    void showsAtMostEightBrandsInDisplayOrder()
    {
        QFETCH(int, listed);
        QFETCH(QStringList, shown);
        Screen screen;
        screen.serveBrands(listed);
        CreditDialog *dialog = screen.open(u"100.00"_s).dialog;
        // Waits on credits(), which holds every listed brand, ten in the last row, while
        // brandTiles() holds at most eight.
        QTRY_COMPARE(dialog->credits().size(), listed);
        QCOMPARE(tileNames(dialog), shown);
        // No tile is checked until the user taps one.
        QCOMPARE(checkedTiles(dialog), QList<bool>(shown.size(), false));
        // The first shown tile's picture is 100 wide and loads from that brand's image_url,
        // /flags/A7.png when eight are listed.
        auto *picture = dialog->brandTiles().first()->findChild<ui::NetImage *>();
        QCOMPARE(picture->width(), 100);
        const QString first = u"/flags/%1.png"_s.arg(shown.first());
        QCOMPARE(picture->url(), screen.env.backend.url().resolved(first));
    }

    void confirmingWithoutABrandIsRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer"); // empty: eight brands
        QTest::addColumn<int>("tiles");
        QTest::newRow("brands listed, none chosen") << 200 << QByteArray() << 8;
        // An empty list, a failed request and an entry with a string id and no image_url all leave
        // the dialog with no tiles.
        QTest::newRow("no brands listed") << 200 << QByteArray(R"({"content": []})") << 0;
        QTest::newRow("the request failed") << 500 << QByteArray(R"({"messages": ["erro"]})") << 0;
        QTest::newRow("a brand of the wrong kind")
            << 200 << QByteArray(R"({"content": [{"id": "1", "name": "Visa"}]})") << 0;
    }

    void confirmingWithoutABrandIsRefused()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, tiles);
        Screen screen;
        screen.env.backend.on("GET", creditsPath,
                              FakeBackend::json(status, answer.isEmpty()
                                                            ? brandsAnswer(screen.env.backend, 8)
                                                            : answer));
        Screen::Opened opened = screen.open(u"100.00"_s);
        // With no tiles expected there is nothing to poll for, so the test waits for the request
        // to go out and then a fixed time for its answer to be handled.
        QTRY_COMPARE(creditRequests(screen.env.backend), 1);
        QTest::qWait(requestWindow);
        QCOMPARE(opened.dialog->brandTiles().size(), tiles);
        // The no-credits label shows exactly when there are no tiles.
        QCOMPARE(opened.dialog->noCreditsLabel()->isVisible(), tiles == 0);

        QTest::mouseClick(opened.dialog->confirmButton(), Qt::LeftButton);
        // The refusal opens as a second overlay on top of the credit dialog.
        QCOMPARE(screen.env.overlays().overlays().size(), 2);
        QCOMPARE(screen.env.topDialogTitle(), refusal);
        QVERIFY(screen.given.isEmpty());
        QTest::mouseClick(screen.env.topDialog()->findChild<QPushButton *>(u"okButton"_s),
                          Qt::LeftButton);
        // OK closes only the refusal; the credit dialog's overlay is back on top and still nothing
        // was handed back.
        QCOMPARE(screen.env.overlays().overlays().size(), 1);
        QCOMPARE(screen.env.overlays().top(), opened.overlay.data());
        QVERIFY(screen.given.isEmpty());
    }

    void confirmingHandsTheChoiceBackAndCloses_data()
    {
        QTest::addColumn<QList<int>>("taps"); // shown positions, in order
        QTest::addColumn<int>("ups");
        QTest::addColumn<QString>("nsu");
        QTest::addColumn<QString>("creditId");
        QTest::addColumn<QString>("parcels");
        QTest::addColumn<QString>("parcelValue");
        // Shown position 0 is A7, id 107; two ups make 3 instalments, and 100.00 / 3 comes back as
        // the string 33.33, with a dot.
        QTest::newRow("first shown, 3 instalments, no NSU")
            << QList<int>{0} << 2 << QString() << u"107"_s << u"3"_s << u"33.33"_s;
        // Position 6 is A0, id 100; the NSU comes back as typed, leading zeros included.
        QTest::newRow("in one, with an NSU")
            << QList<int>{6} << 0 << u"004521"_s << u"100"_s << u"1"_s << u"100.00"_s;
        // Tapping position 1 (A5) then 4 (A4) keeps only A4, id 104; eleven ups make 12
        // instalments of 8.33.
        QTest::newRow("the last tap counts")
            << QList<int>{1, 4} << 11 << u"98"_s << u"104"_s << u"12"_s << u"8.33"_s;
        // Tapping position 2 (A2) twice leaves it chosen rather than clearing it; one up gives 2
        // instalments of 50.00.
        QTest::newRow("a second tap keeps the brand")
            << QList<int>{2, 2} << 1 << QString() << u"102"_s << u"2"_s << u"50.00"_s;
    }

    void confirmingHandsTheChoiceBackAndCloses()
    {
        QFETCH(QList<int>, taps);
        QFETCH(int, ups);
        QFETCH(QString, nsu);
        QFETCH(QString, creditId);
        QFETCH(QString, parcels);
        QFETCH(QString, parcelValue);
        Screen screen;
        screen.serveBrands(8);
        Screen::Opened opened = screen.open(u"100.00"_s);
        CreditDialog *dialog = opened.dialog;
        QTRY_COMPARE(dialog->brandTiles().size(), 8);
        for (const int shown : taps)
            QTest::mouseClick(dialog->brandTiles().at(shown), Qt::LeftButton);
        // Only the last tapped tile may be checked, so the tiles act as one exclusive choice.
        QList<bool> checked(8, false);
        checked[taps.constLast()] = true;
        QCOMPARE(checkedTiles(dialog), checked);
        for (int step = 0; step < ups; ++step)
            QTest::mouseClick(dialog->increaseButton(), Qt::LeftButton);
        // An empty nsu types nothing, and an empty NSU is then expected back.
        QTest::keyClicks(dialog->nsuField(), nsu);

        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // Confirm hands back exactly one PaymentDetails and closes the dialog's overlay.
        QCOMPARE(screen.given.size(), 1);
        QCOMPARE(screen.given.first().creditId, creditId);
        QCOMPARE(screen.given.first().parcels, parcels);
        QCOMPARE(screen.given.first().parcelValue, parcelValue);
        QCOMPARE(screen.given.first().nsu, nsu);
        QVERIFY(screen.env.overlays().overlays().isEmpty());
    }

    void cancelarClosesWithoutHandingAnythingBack()
    {
        Screen screen;
        screen.serveBrands(8);
        CreditDialog *dialog = screen.open(u"100.00"_s).dialog;
        QTRY_COMPARE(dialog->brandTiles().size(), 8);
        // A brand chosen and an NSU typed before Cancel are still dropped.
        QTest::mouseClick(dialog->brandTiles().first(), Qt::LeftButton);
        QTest::keyClicks(dialog->nsuField(), u"123"_s);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(screen.env.overlays().overlays().isEmpty());
        QVERIFY(screen.given.isEmpty());
    }

    void brandsArrivingAfterTheDialogClosedAreDropped()
    {
        Screen screen;
        screen.serveBrands(8);
        Screen::Opened opened = screen.open(u"100.00"_s);
        // Dismiss only schedules deletion; flushing deferred deletes destroys the dialog before
        // its brand answer can arrive.
        opened.overlay->dismiss();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(opened.dialog.isNull());

        // The request was already on its way; after it arrives and the window passes, nothing has
        // opened and nothing was handed back.
        QTRY_COMPARE(creditRequests(screen.env.backend), 1);
        QTest::qWait(requestWindow);
        QVERIFY(screen.env.overlays().overlays().isEmpty());
        QVERIFY(screen.given.isEmpty());
    }
};

QTEST_MAIN(CreditDialogTest)
#include "tst_credit_dialog.moc"
