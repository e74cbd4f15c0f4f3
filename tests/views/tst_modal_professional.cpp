/*
 * Tests the dialog that lists the backend's users as tiles and hands the tapped one to a callback.
 * Each case builds a UiTestEnvironment, signs the store in, puts a plain widget under the
 * navigator, registers an answer for the users path on the fake backend, and only then opens the
 * dialog through openDialog, whose callback appends every hand-over to a Choice list. Tiles,
 * names, photos and the close button are found by object name, and usersRequests counts the
 * fetches. This lets the tests check that each opening fetches anew, and that closing, a failed
 * load or a late answer never reach the callback.
 */
#include "app/views/sales/modal_professional.h"
#include "support/fixtures.h"
#include "support/optional_values.h"
#include "support/signed_in_store.h"
#include "support/tips.h"
#include "support/ui_test_environment.h"
#include "ui/net_image.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// Every users fetch is a GET to this path; usersRequests counts only those, so requests to other
// paths never change the counts.
const QString usersPath = u"/cms/v1/users/list"_s;
// Long enough for a request that was sent to reach the fake backend and be answered.
constexpr int requestWindow = 300;

// One call of the dialog's callback, kept as received; id is optional because a user without an id
// is handed over as an empty optional, as the "without an id" row expects.
struct Choice
{
    std::optional<qint64> id;
    QString name;
    QString photo;
};

// The users of tests/fixtures/users.json (an admin and two professionals, one without a photo),
// their photos moved to the fake backend so no test reaches out of the machine.
QByteArray usersAnswer(const FakeBackend &backend)
{
    // The fixture's answer is an object whose "content" array holds the users; only that array is
    // rewritten, the rest of the answer goes back unchanged.
    QJsonObject answer = testing::fixture(u"users.json"_s).object();
    QJsonArray users = answer.value("content"_L1).toArray();
    for (qsizetype index = 0; index < users.size(); ++index) {
        QJsonObject user = users.at(index).toObject();
        // Only string addresses are moved, so a null or absent avatar_url stays as it is and that
        // user keeps no photo address, as the second tile expects. For example an address whose
        // path is /avatars/41.jpg becomes that path resolved against the fake backend's URL, the
        // exact URL the first test checks.
        if (user.value("avatar_url"_L1).isString()) {
            const QUrl photo(user.value("avatar_url"_L1).toString());
            user.insert("avatar_url"_L1, backend.url().resolved(QUrl(photo.path())).toString());
        }
        // toObject returns a copy, so the edited user must be written back into the array, and the
        // array back into the answer below, or the change is lost.
        users.replace(index, user);
    }
    answer.insert("content"_L1, users);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// Tiles are the dialog's buttons named professionalTile, searched through all its descendants; the
// name comparisons rely on this order matching the order of the backend's list.
QList<QAbstractButton *> tiles(const ModalProfessional *modal)
{
    return modal->findChildren<QAbstractButton *>(u"professionalTile"_s);
}

QStringList tileNames(const ModalProfessional *modal)
{
    QStringList names;
    for (const QAbstractButton *tile : tiles(modal))
        names.append(tile->findChild<QLabel *>(u"professionalName"_s)->text());
    return names;
}

// Counts the fetches made so far; a test that closes and reopens expects one more per opening.
int usersRequests(const FakeBackend &backend)
{
    int count = 0;
    for (const FakeBackend::Request &request : backend.requests()) {
        if (request.method == "GET" && request.path == usersPath)
            ++count;
    }
    return count;
}

// Guarded pointers turn null when the overlay or card is deleted, so a test can tell a closed and
// destroyed dialog from an open one.
struct Dialog
{
    QPointer<ui::Overlay> overlay;
    QPointer<ModalProfessional> modal;
};

// The callback captures choices by reference, so the list must outlive the dialog; every test
// declares it before opening.
Dialog openDialog(QList<Choice> &choices)
{
    ui::Overlay *overlay = ModalProfessional::open(
        [&choices](std::optional<qint64> id, const QString &name, const QString &photo) {
            choices.append(Choice{id, name, photo});
        });
    // The card is the overlay's content; qobject_cast gives null if it is not a ModalProfessional.
    return Dialog{overlay, qobject_cast<ModalProfessional *>(overlay->card())};
}

} // namespace

class ModalProfessionalTest : public QObject
{
    Q_OBJECT

private slots:
    void showsEveryUserOfTheBackendInItsOrderAtEachOpening()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        env.backend.on("GET", usersPath, FakeBackend::json(200, usersAnswer(env.backend)));
        QList<Choice> choices;
        Dialog dialog = openDialog(choices);
        QCOMPARE(env.topDialogTitle(), u"SELECIONE O(A) PROFISSIONAL"_s);
        QCOMPARE(dialog.modal->size(), QSize(1050, 750));
        // The users arrive asynchronously, so right after opening there are no tiles yet; the QTRY
        // checks below poll until the answer has been handled.
        QVERIFY(tiles(dialog.modal).isEmpty());

        // Every profile, not only "PROFESSIONAL", and not the staff kept in the store.
        const QStringList backendNames{u"Marina Albuquerque Teixeira"_s,
                                       u"Rafael Nogueira Campos"_s, u"Juliana Freitas Moraes"_s};
        QTRY_COMPARE(tileNames(dialog.modal), backendNames);
        const QList<QAbstractButton *> shown = tiles(dialog.modal);
        // A fifth of the 1280 window less 100.
        QCOMPARE(shown.first()->width(), 156);
        const auto photo = [&](int index) {
            return shown.at(index)->findChild<ui::NetImage *>(u"professionalPhoto"_s);
        };
        QCOMPARE(photo(0)->size(), QSize(100, 100));
        QCOMPARE(photo(0)->url(), env.backend.url().resolved(QUrl(u"/avatars/41.jpg"_s)));
        // No address: the default avatar at once.
        QCOMPARE(photo(1)->url(), QUrl());
        QCOMPARE(photo(1)->state(), ui::NetImage::State::Failed);
        QCOMPARE(usersRequests(env.backend), 1);

        QTest::mouseClick(dialog.modal->findChild<QPushButton *>(u"professionalClose"_s),
                          Qt::LeftButton);
        // Closing removes the overlay at once; the reopened dialog fetches again instead of
        // reusing the earlier list, which the count of two checks, and neither opening nor closing
        // calls the callback.
        QVERIFY(env.overlays().overlays().isEmpty());
        Dialog again = openDialog(choices);
        QTRY_COMPARE(tileNames(again.modal), backendNames);
        QCOMPARE(usersRequests(env.backend), 2);
        QVERIFY(choices.isEmpty());
    }

    void fitsTheWindowItOpensIn_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("height");
        // 768 less the backdrop's margin above and below the dialog.
        QTest::newRow("1366×768") << QSize(1366, 768) << 720;
        // The larger window holds the dialog's full 750 height; the 768-high one shrinks it to
        // 720.
        QTest::newRow("1920×1080") << QSize(1920, 1080) << 750;
    }

    void fitsTheWindowItOpensIn()
    {
        QFETCH(QSize, window);
        QFETCH(int, height);
        testing::UiTestEnvironment env;
        // The window is resized before opening, so the dialog sizes itself to this window.
        env.window->resize(window);
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        // Ids 100 to 129 give the 30 users counted below, each name carrying an apostrophe, an
        // accent and an ampersand.
        QJsonArray users;
        // More than the dialog holds at once.
        for (qint64 id = 100; id < 130; ++id)
            users.append(QJsonObject{{u"id"_s, id},
                                     {u"name"_s, u"Profissional %1 D’Ávila & Filhos"_s.arg(id)},
                                     {u"profile"_s, u"PROFESSIONAL"_s}});
        env.backend.on("GET", usersPath,
                       FakeBackend::json(200, QJsonDocument(QJsonObject{{u"content"_s, users}})
                                                  .toJson(QJsonDocument::Compact)));
        QList<Choice> choices;
        Dialog dialog = openDialog(choices);
        QTRY_COMPARE(tiles(dialog.modal).size(), 30);
        QTRY_COMPARE(dialog.modal->height(), height);

        QCOMPARE(dialog.modal->width(), 1050);
        // The dialog's top-left is mapped into window coordinates so its rectangle can be compared
        // with the window's own rect.
        const QRect inWindow(dialog.modal->mapTo(env.window.get(), QPoint(0, 0)),
                             dialog.modal->size());
        QVERIFY2(env.window->rect().contains(inWindow),
                 qPrintable(u"The dialog takes %1 to %2 of a window %3 high"_s.arg(inWindow.top())
                                .arg(inWindow.bottom())
                                .arg(env.window->height())));
        const auto *close = dialog.modal->findChild<QPushButton *>(u"professionalClose"_s);
        QVERIFY(close->isVisible());
        // The close button's rectangle in dialog coordinates is shifted by the dialog's offset in
        // the window, so both rectangles are in window coordinates; the button must lie wholly
        // inside the dialog.
        QVERIFY(inWindow.contains(QRect(close->mapTo(dialog.modal, QPoint(0, 0)), close->size())
                                      .translated(inWindow.topLeft())));
        // The tiles that do not fit scroll, and the scroll bar says so.
        const auto *scroll =
            dialog.modal->findChild<QAbstractScrollArea *>(u"professionalScroll"_s);
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        // A maximum above zero means the tiles are taller than the visible area.
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    }

    void aCutNameShowsWholeInATip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("long") << u"Maria Conceição D’Ávila & Filhos — Estética Albuquerque"_s
                              << true;
        QTest::newRow("short") << u"Ana D’Ávila"_s << false;
    }

    void aCutNameShowsWholeInATip()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        testing::UiTestEnvironment env;
        // A fixed window fixes the tile width, so the long name is cut and the short one is not.
        env.window->resize(1366, 768);
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        // A single user with only an id and a name: no profile and no avatar_url.
        const QJsonArray users{QJsonObject{{u"id"_s, 100}, {u"name"_s, name}}};
        env.backend.on("GET", usersPath,
                       FakeBackend::json(200, QJsonDocument(QJsonObject{{u"content"_s, users}})
                                                  .toJson(QJsonDocument::Compact)));
        QList<Choice> choices;
        Dialog dialog = openDialog(choices);
        QTRY_COMPARE(tileNames(dialog.modal), QStringList{name});
        auto *label = tiles(dialog.modal).constFirst()->findChild<QLabel *>(u"professionalName"_s);
        QTRY_VERIFY(label->isVisible());

        // The label's right edge stays inside its tile, so a long name is shortened rather than
        // spilling over.
        QVERIFY(label->geometry().right() < label->parentWidget()->width());
        // The tip holds the whole name only when it was cut; a name that fits gets no tip at all.
        QCOMPARE(testing::tipAt(label), cut ? name : QString());
    }

    void aTapHandsTheProfessionalOverAndCloses_data()
    {
        QTest::addColumn<QByteArray>("users"); // empty: the fixture's
        QTest::addColumn<int>("tapped");
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("photoPath"); // on the fake backend; empty: none
        QTest::newRow("an admin") << QByteArray() << 0 << std::optional<qint64>(41)
                                  << u"Marina Albuquerque Teixeira"_s << u"/avatars/41.jpg"_s;
        QTest::newRow("without a photo") << QByteArray() << 1 << std::optional<qint64>(44)
                                         << u"Rafael Nogueira Campos"_s << QString();
        QTest::newRow("the last one") << QByteArray() << 2 << std::optional<qint64>(47)
                                      << u"Juliana Freitas Moraes"_s << u"/avatars/47.jpg"_s;
        // A user with no name is handed over with an empty name, and a null avatar_url with an
        // empty photo.
        QTest::newRow("without a name")
            << QByteArray(R"({"content": [{"id": 50, "profile": "ADMIN"}]})") << 0
            << std::optional<qint64>(50) << QString() << QString();
        QTest::newRow("without an id")
            << QByteArray(R"({"content": [{"name": "Sem Cadastro", "avatar_url": null}]})") << 0
            << std::optional<qint64>() << u"Sem Cadastro"_s << QString();
    }

    void aTapHandsTheProfessionalOverAndCloses()
    {
        QFETCH(QByteArray, users);
        QFETCH(int, tapped);
        QFETCH(std::optional<qint64>, id);
        QFETCH(QString, name);
        QFETCH(QString, photoPath);
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        env.backend.on("GET", usersPath,
                       FakeBackend::json(200, users.isEmpty() ? usersAnswer(env.backend) : users));
        QList<Choice> choices;
        Dialog dialog = openDialog(choices);
        // Waits until the tile to tap exists; index 2, for example, needs all three fixture users.
        QTRY_VERIFY(tiles(dialog.modal).size() > tapped);

        QTest::mouseClick(tiles(dialog.modal).at(tapped), Qt::LeftButton);
        // The callback runs during the click itself, so no polling is needed here.
        QCOMPARE(choices.size(), 1);
        QCOMPARE(choices.first().id, id);
        QCOMPARE(choices.first().name, name);
        // The expected photo is rebuilt the same way usersAnswer moved it onto the fake backend.
        const QString photo = photoPath.isEmpty()
                                  ? QString()
                                  : env.backend.url().resolved(QUrl(photoPath)).toString();
        QCOMPARE(choices.first().photo, photo);
        // Tapping also closes the dialog.
        QVERIFY(env.overlays().overlays().isEmpty());
    }

    void fecharClosesWithoutAChoiceWhetherOrNotTheUsersCame_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("loaded") << 200;
        QTest::newRow("the load failed") << 500;
    }

    void fecharClosesWithoutAChoiceWhetherOrNotTheUsersCame()
    {
        QFETCH(int, status);
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        // The failing answer carries a messages body, the shape of an error answer.
        env.backend.on("GET", usersPath,
                       status == 200 ? FakeBackend::json(200, usersAnswer(env.backend))
                                     : FakeBackend::json(status, R"({"messages": ["erro"]})"));
        QList<Choice> choices;
        Dialog dialog = openDialog(choices);
        // Waits for the request to be sent, then gives its answer time to be handled before the
        // tiles are counted.
        QTRY_COMPARE(usersRequests(env.backend), 1);
        QTest::qWait(requestWindow);
        // A failed load leaves the dialog open and empty, and shows nothing else.
        QCOMPARE(tiles(dialog.modal).size(), status == 200 ? 3 : 0);
        QCOMPARE(env.overlays().overlays().size(), 1);

        QTest::mouseClick(dialog.modal->findChild<QPushButton *>(u"professionalClose"_s),
                          Qt::LeftButton);
        QVERIFY(env.overlays().overlays().isEmpty());
        // Closing hands nothing over in either case.
        QVERIFY(choices.isEmpty());
    }

    void anAnswerAfterTheDialogClosedIsDropped()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        env.backend.on("GET", usersPath, FakeBackend::json(200, usersAnswer(env.backend)));
        QList<Choice> choices;
        Dialog dialog = openDialog(choices);
        // The dialog is dismissed before the users can arrive.
        dialog.overlay->dismiss();
        // Runs the pending deferred deletions now, so the card is really destroyed and its guarded
        // pointer is null before the answer comes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.modal.isNull());

        // The request was still sent and answered; handling it must neither open anything nor call
        // the callback.
        QTRY_COMPARE(usersRequests(env.backend), 1);
        QTest::qWait(requestWindow);
        QVERIFY(env.overlays().overlays().isEmpty());
        QVERIFY(choices.isEmpty());
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test, each _data slot
// supplying its rows.
QTEST_MAIN(ModalProfessionalTest)
#include "tst_modal_professional.moc"
