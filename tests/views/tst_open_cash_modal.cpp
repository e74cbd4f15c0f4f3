/*
 * Tests the dialog that asks for a register's opening cash amount, always reached through an
 * OpenRegisterFlow hung on a signed-in screen and backed by a fake backend that answers the
 * register check (GET) and the opening (POST). The helpers sign in, make a bare page the only
 * route, answer the check with "no register" and wait for the flow to show its dialog. Each test
 * then types into the money field, presses Abrir, Cancelar, Enter or Escape, and inspects the
 * overlays, the routes, the stored cashier id and the opening requests the backend recorded. Where
 * a test proves that nothing was sent, it first waits requestWindow so that a late request would
 * still be seen.
 */
#include "app/controllers/cashier_controller.h"
#include "app/views/cashier/open_cash_modal.h"
#include "app/views/cashier/open_register_flow.h"
#include "app/views/home_page/home_page.h"
#include "services/storage/signed_in_state.h"
#include "support/fixtures.h"
#include "support/optional_values.h"
#include "support/signed_in_store.h"
#include "support/stalling_server.h"
#include "support/ui_test_environment.h"
#include "ui/money_field.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::action;
using testing::actionTexts;
using testing::FakeBackend;

namespace {

// The route an opening is POSTed to; openings() counts its requests to prove whether an opening
// went out.
const QString cashiersPath = u"/cms/v1/cashiers"_s;
// The check the flow sends with GET; its answer decides whether the dialog opens and what id is
// stored.
const QString checkPath = u"/cms/v1/cashiers/check_cashier"_s;
// A check answer whose content is null: no register is open, so the flow opens the dialog and
// stores -1.
const QByteArray noRegisterAnswer = R"({"content": null})";
// Long enough for a request that was sent to reach the fake backend and be answered.
constexpr int requestWindow = 300;

// The check_cashier fixture as compact JSON, an answer naming an open register; the check-table
// rows expect it to give the id 318.
QByteArray openRegisterAnswer()
{
    return testing::fixture(u"check_cashier.json"_s).toJson(QJsonDocument::Compact);
}

// Every opening POST recorded so far, in arrival order; empty means no opening was sent.
QList<FakeBackend::Request> openings(const FakeBackend &backend)
{
    return backend.requestsTo("POST", cashiersPath);
}

// A screen of the signed-in user with the register check of its own, the only route.
struct Screen
{
    // A QPointer, so tests can tell when navigation has deleted the page: it reads null once the
    // page is gone.
    QPointer<QWidget> page;
    // Created with the page as its parent, so it is not deleted separately.
    OpenRegisterFlow *flow;
};

// The flow is built after the page becomes the only route, so the flow's page is the one the
// navigator shows.
Screen openScreen(testing::UiTestEnvironment &env)
{
    testing::signInStore();
    auto *page = new QWidget;
    page->setObjectName(u"newSaleStandIn"_s);
    env.navigator().replaceAll(page);
    return Screen{page, new OpenRegisterFlow(page)};
}

// The dialog as the screen's check opens it when no register is open.
OpenCashModal *openedByCheck(testing::UiTestEnvironment &env, Screen &screen)
{
    // The route must be set before check() sends its GET, or the answer would not be the
    // no-register one.
    env.backend.on("GET", checkPath, FakeBackend::json(200, noRegisterAnswer));
    screen.flow->check();
    // Returns nullptr when the dialog never appears, so the caller's QVERIFY(modal) fails instead
    // of dereferencing a null pointer.
    if (!QTest::qWaitFor([&] { return screen.flow->dialog() != nullptr; }))
        return nullptr;
    // The flow's dialog wraps a card; the card is the OpenCashModal, and the cast yields null for
    // any other card.
    return qobject_cast<OpenCashModal *>(screen.flow->dialog()->card());
}

} // namespace

// Each test builds its own UiTestEnvironment, so backend routes, overlays and routes start fresh
// in every test and every data row.
class OpenCashModalTest : public QObject
{
    Q_OBJECT

private slots:
    // Checks the title, the label, the action order and that focus lands in the amount field, then
    // proves that a tap on the backdrop leaves the dialog up.
    void showsTheAmountFieldFocusedOverABackdropThatIgnoresTaps()
    {
        testing::UiTestEnvironment env;
        Screen screen = openScreen(env);
        OpenCashModal *modal = openedByCheck(env, screen);
        QVERIFY(modal);
        QCOMPARE(env.topDialogTitle(), u"Abrir Caixa"_s);
        QCOMPARE(modal->findChild<QLabel *>(u"openingAmountLabel"_s)->text(),
                 u"Valor em dinheiro"_s);
        QCOMPARE(actionTexts(modal), QStringList({u"Cancelar"_s, u"Abrir"_s}));
        QTRY_COMPARE(QApplication::focusWidget(), modal->amountField());

        // The point (5, 5) is the overlay's corner, outside the card; with IgnoresTaps the click
        // must leave the same single overlay visible.
        ui::Overlay *overlay = env.overlays().top();
        QCOMPARE(overlay->barrier(), ui::Barrier::IgnoresTaps);
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(env.overlays().overlays(), QList<ui::Overlay *>{overlay});
        QVERIFY(overlay->isVisible());
    }

    // Digits fill from the right as cents: "15000" shows 150,00 and sends 150.0; "05" shows ,05
    // (0.05); a single digit shows no comma and "7" is sent as 7.0; leading zeros are kept, as in
    // 000,12; non-digits are dropped, so "1a0-0" becomes 100, shown 1,00.
    void opensTheRegisterWithTheTypedAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("sent");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("150,00") << u"15000"_s << u"150,00"_s << 150.0 << false;
        QTest::newRow("two digits begin with the comma") << u"05"_s << u",05"_s << 0.05 << false;
        QTest::newRow("one digit has no comma") << u"7"_s << u"7"_s << 7.0 << true;
        QTest::newRow("leading zeros stay") << u"00012"_s << u"000,12"_s << 0.12 << false;
        QTest::newRow("no grouping") << u"123456"_s << u"1234,56"_s << 1234.56 << true;
        QTest::newRow("letters vanish") << u"1a0-0"_s << u"1,00"_s << 1.0 << true;
    }

    // Types the amount, confirms by Enter or Abrir, then follows the opening through the success
    // card to the new-sale screen two seconds later.
    void opensTheRegisterWithTheTypedAmount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, sent);
        QFETCH(bool, byEnter);
        testing::UiTestEnvironment env;
        // Only a 201 counts as an opened register (see the failure rows below).
        env.backend.on("POST", cashiersPath, FakeBackend::json(201, R"({"content": true})"));
        Screen screen = openScreen(env);
        OpenCashModal *modal = openedByCheck(env, screen);
        QVERIFY(modal);

        QTest::keyClicks(modal->amountField(), typed);
        QCOMPARE(modal->amountField()->text(), shown);
        if (byEnter)
            QTest::keyClick(modal->amountField(), Qt::Key_Return);
        else
            QTest::mouseClick(action(modal, u"Abrir"_s), Qt::LeftButton);
        // The dialog goes at once, before the backend answers.
        QVERIFY(env.overlays().overlays().isEmpty());

        // The success card only appears once the POST is answered; until then topDialog() may be
        // null, hence the guard.
        QTRY_COMPARE(env.topDialog() ? env.topDialog()->objectName() : QString(), u"successCard"_s);
        QCOMPARE(env.topDialog()->findChild<QLabel *>(u"successMessage"_s)->text(),
                 u"Caixa aberto com sucesso!"_s);
        // The success card's overlay is NotDismissible, unlike the dialog's IgnoresTaps.
        QCOMPARE(env.overlays().top()->barrier(), ui::Barrier::NotDismissible);
        const QList<FakeBackend::Request> sentRequests = openings(env.backend);
        QCOMPARE(sentRequests.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(sentRequests.first().body).object();
        // The body carries the single key start_amount and nothing else.
        QCOMPARE(body.keys(), QStringList{u"start_amount"_s});
        QCOMPARE(body.value("start_amount"_L1).toDouble(), sent);
        // The check's -1 stays until the new screen checks again.
        QCOMPARE(SignedInState::cashierID(), std::optional<qint64>(-1));

        // Two seconds on, the new-sale screen is shown afresh and the card goes with the
        // routes it was shown over.
        QCOMPARE(env.currentPage(), screen.page.data());
        // The timeout is the home delay plus a margin for a slow machine; the wait ends once a
        // HomePage is current.
        QTRY_VERIFY_WITH_TIMEOUT(env.page<HomePage>(),
                                 CashierController::homeDelayMilliseconds + 10'000);
        QCOMPARE(env.page<HomePage>()->selectedIndex(), int(HomePage::newSale));
        // The home page replaces every route, so it is the only one left.
        QCOMPARE(env.navigator().pages().size(), 1);
        QVERIFY(env.overlays().overlays().isEmpty() ||
                env.topDialog()->objectName() != u"successCard"_s);
    }

    // An empty field makes Abrir close the dialog without a request, keep the screen and leave the
    // flow with no open register id.
    void abrirWithAnEmptyFieldClosesAndSendsNothing()
    {
        testing::UiTestEnvironment env;
        Screen screen = openScreen(env);
        OpenCashModal *modal = openedByCheck(env, screen);
        QVERIFY(modal);

        QTest::mouseClick(action(modal, u"Abrir"_s), Qt::LeftButton);
        QVERIFY(env.overlays().overlays().isEmpty());
        // Waits so that a request sent late would reach the backend before the check that none was
        // sent.
        QTest::qWait(requestWindow);
        QVERIFY(openings(env.backend).isEmpty());
        QVERIFY(env.overlays().overlays().isEmpty());
        QCOMPARE(env.currentPage(), screen.page.data());
        QCOMPARE(screen.flow->openRegisterId(), std::optional<qint64>());
    }

    // Each way of entering an over-long amount, typing or pasting, crossed with each way of
    // confirming, Abrir or Enter.
    void aCutAmountOpensNothingUntilTheOperatorTypesOneWhole_data()
    {
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("twenty digits typed, Abrir") << false << false;
        QTest::newRow("twenty digits typed, Enter") << false << true;
        QTest::newRow("twenty digits pasted, Abrir") << true << false;
        QTest::newRow("twenty digits pasted, Enter") << true << true;
    }

    // Twenty digits exceed the field's limit: a note with the maximum appears, Abrir is disabled,
    // and neither confirmation does anything. Retyping 15025 (150,25) enables Abrir and opens the
    // register once, with exactly {"start_amount":150.25}.
    void aCutAmountOpensNothingUntilTheOperatorTypesOneWhole()
    {
        QFETCH(bool, pasted);
        QFETCH(bool, byEnter);
        testing::UiTestEnvironment env;
        env.backend.on("POST", cashiersPath, FakeBackend::json(201, R"({"content": true})"));
        Screen screen = openScreen(env);
        // Held in a QPointer so that modal.data() reads null if the dialog was deleted, which the
        // top-dialog check depends on.
        QPointer<OpenCashModal> modal = openedByCheck(env, screen);
        QVERIFY(modal);
        ui::MoneyField *field = modal->amountField();
        QPushButton *open = action(modal, u"Abrir"_s);
        const auto press = [&] {
            if (byEnter)
                QTest::keyClick(field, Qt::Key_Return);
            else
                QTest::mouseClick(open, Qt::LeftButton);
        };

        if (pasted) {
            // The pasted path puts the digits on the clipboard and sends Ctrl+V to the field.
            QApplication::clipboard()->setText(u"12345678901234567890"_s);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(field, u"12345678901234567890"_s);
        }
        // The note is looked up in the whole window, not only in the modal.
        const auto *note = env.window->findChild<QLabel *>(u"moneyLimitNote"_s);
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), u"Valor máximo: R$\u00A09.999.999.999.999,99"_s);
        QVERIFY(!open->isEnabled());
        press();
        // Still open, and nothing went to the controller.
        QCOMPARE(env.topDialog(), modal.data());

        // Selecting everything first makes the typed digits replace the cut amount rather than
        // extend it.
        field->selectAll();
        QTest::keyClicks(field, u"15025"_s);
        QVERIFY(open->isEnabled());
        press();
        QTRY_COMPARE(env.topDialog() ? env.topDialog()->objectName() : QString(), u"successCard"_s);
        QCOMPARE(openings(env.backend).size(), 1);
        // Compared byte for byte: compact JSON with one key and the amount as a number.
        QCOMPARE(openings(env.backend).first().body, QByteArray(R"({"start_amount":150.25})"));
    }

    // Cancelar, even with an amount typed, shows the home page on the sales list as the only
    // route, deletes the screen and sends no opening.
    void cancelOpensTheSalesListAndSendsNothing()
    {
        testing::UiTestEnvironment env;
        Screen screen = openScreen(env);
        OpenCashModal *modal = openedByCheck(env, screen);
        QVERIFY(modal);
        QTest::keyClicks(modal->amountField(), u"15000"_s);

        QTest::mouseClick(action(modal, u"Cancelar"_s), Qt::LeftButton);
        QVERIFY(env.page<HomePage>());
        QCOMPARE(env.page<HomePage>()->selectedIndex(), int(HomePage::salesList));
        QCOMPARE(env.navigator().pages().size(), 1);
        // The replaced page is removed with deferred deletion, so posted DeferredDelete events
        // must be flushed before screen.page can read null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(screen.page.isNull());
        QVERIFY(env.overlays().overlays().isEmpty());
        QTest::qWait(requestWindow);
        QVERIFY(openings(env.backend).isEmpty());
    }

    // The dialog is opened either by the screen's check or by a payment through checkFor;
    // cashierID is the id expected in storage after Escape.
    void theBackActionClosesItLeavingTheScreenWithoutARegister_data()
    {
        QTest::addColumn<bool>("byPayment");
        QTest::addColumn<std::optional<qint64>>("cashierID");
        QTest::newRow("opened by a check that found none") << false << std::optional<qint64>(-1);
        QTest::newRow("opened by a payment") << true << std::optional<qint64>(-1);
    }

    // Escape closes the dialog, sends no opening, keeps the screen, never runs the payment, and a
    // later payment asks for the dialog again.
    void theBackActionClosesItLeavingTheScreenWithoutARegister()
    {
        QFETCH(bool, byPayment);
        QFETCH(std::optional<qint64>, cashierID);
        testing::UiTestEnvironment env;
        Screen screen = openScreen(env);
        OpenCashModal *modal = openedByCheck(env, screen);
        QVERIFY(modal);
        // The payment callback only records that the flow let the payment go on.
        bool paid = false;
        const auto pay = [&paid](qint64) {
            paid = true;
        };
        if (byPayment) {
            // In the payment row, back() on the overlays must succeed before the payment's
            // checkFor brings up a dialog of its own, which replaces modal.
            QVERIFY(env.overlays().back());
            screen.flow->checkFor(pay);
            QTRY_VERIFY(qobject_cast<OpenCashModal *>(env.topDialog()));
            modal = qobject_cast<OpenCashModal *>(env.topDialog());
        }
        QTest::keyClicks(modal->amountField(), u"15000"_s);

        // Escape is sent to whatever has focus, so focus must first settle on the amount field.
        QTRY_COMPARE(QApplication::focusWidget(), modal->amountField());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(env.overlays().overlays().isEmpty());
        QTest::qWait(requestWindow);
        QVERIFY(openings(env.backend).isEmpty());
        QCOMPARE(SignedInState::cashierID(), cashierID);
        QCOMPARE(env.currentPage(), screen.page.data());
        QVERIFY(!paid);

        // The screen still has no register: the payment asks for one again.
        screen.flow->checkFor(pay);
        QTRY_VERIFY(qobject_cast<OpenCashModal *>(env.topDialog()));
    }

    // 422, 500 and even 200 all show the same failure text. Status 0 picks the row where the
    // opening goes to a server that never answers, and its message is the controller's
    // unknown-opening text.
    void aFailedOpeningShowsTheErrorAndChangesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString failed = u"Não foi possivel abrir o caixa! Tente novamente!"_s;
        QTest::newRow("refused") << 422 << failed;
        QTest::newRow("server error") << 500 << failed;
        // Only 201 opens a register.
        QTest::newRow("200") << 200 << failed;
        // The backend may have opened it.
        QTest::newRow("no answer in time") << 0 << CashierController::unknownOpeningMessage;
    }

    // A failed opening shows an Erro dialog with only Fechar; after closing it and waiting past
    // the home delay, the screen is unchanged and the stored id is still -1.
    void aFailedOpeningShowsTheErrorAndChangesNothing()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        testing::UiTestEnvironment env;
        // The backend's own message is not what the dialog shows; every row expects the fixed text
        // from the data.
        env.backend.on("POST", cashiersPath,
                       FakeBackend::json(status, R"({"messages": ["Já existe um caixa aberto"]})"));
        Screen screen = openScreen(env);
        OpenCashModal *modal = openedByCheck(env, screen);
        QVERIFY(modal);
        QTest::keyClicks(modal->amountField(), u"5000"_s);
        // Without an answer in time: the backend takes the opening and says nothing.
        testing::StallingServer silent;
        if (status == 0) {
            qputenv("PDV_BACKEND_URL", silent.url().toString().toUtf8());
            testing::UiTestEnvironment::limitRequestsTo(1);
        }

        QTest::mouseClick(action(modal, u"Abrir"_s), Qt::LeftButton);
        QTRY_COMPARE(env.topDialogTitle(), u"Erro"_s);
        QCOMPARE(env.topDialogMessage(), message);
        QCOMPARE(actionTexts(env.topDialog()), QStringList{u"Fechar"_s});
        // Exactly one opening reached either the backend or the silent server, never both.
        QCOMPARE(openings(env.backend).size() + silent.connections(), 1);

        QTest::mouseClick(action(env.topDialog(), u"Fechar"_s), Qt::LeftButton);
        QVERIFY(env.overlays().overlays().isEmpty());
        // Waiting past the home delay proves that no delayed move to the home page follows a
        // failure.
        QTest::qWait(CashierController::homeDelayMilliseconds + requestWindow);
        QCOMPARE(env.currentPage(), screen.page.data());
        QVERIFY(env.overlays().overlays().isEmpty());
        QCOMPARE(SignedInState::cashierID(), std::optional<qint64>(-1));
    }

    // before is the id stored ahead of the check (null means nothing stored); answered says
    // whether the checked signal fires; after is the stored id afterwards; dialog says whether the
    // dialog opens; openRegister is the id the flow reports.
    void theCheckWritesItsAnswerAndOpensTheDialogWhenNoneIsOpen_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<std::optional<qint64>>("before");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<std::optional<qint64>>("after");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<std::optional<qint64>>("openRegister");
        const QByteArray failure = R"({"messages": ["erro"]})";
        // No register open writes -1 over 77 and opens the dialog; the fixture stores 318 and
        // opens none; a failed check keeps whatever was stored; an answer without an id still
        // counts as answered but keeps 77 and opens nothing.
        QTest::newRow("none open") << 200 << noRegisterAnswer << std::optional<qint64>(77) << true
                                   << std::optional<qint64>(-1) << true << std::optional<qint64>();
        QTest::newRow("none open, nothing stored before")
            << 200 << noRegisterAnswer << std::optional<qint64>() << true
            << std::optional<qint64>(-1) << true << std::optional<qint64>();
        QTest::newRow("register 318 open")
            << 200 << openRegisterAnswer() << std::optional<qint64>(-1) << true
            << std::optional<qint64>(318) << false << std::optional<qint64>(318);
        QTest::newRow("check fails: the stored id stays")
            << 500 << failure << std::optional<qint64>(77) << false << std::optional<qint64>(77)
            << false << std::optional<qint64>();
        QTest::newRow("check fails: nothing stored stays so")
            << 500 << failure << std::optional<qint64>() << false << std::optional<qint64>()
            << false << std::optional<qint64>();
        QTest::newRow("an answer without an id")
            << 200 << QByteArray(R"({"content": {"unit_id": 12}})") << std::optional<qint64>(77)
            << true << std::optional<qint64>(77) << false << std::optional<qint64>();
    }

    void theCheckWritesItsAnswerAndOpensTheDialogWhenNoneIsOpen()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(std::optional<qint64>, before);
        QFETCH(bool, answered);
        QFETCH(std::optional<qint64>, after);
        QFETCH(bool, dialog);
        QFETCH(std::optional<qint64>, openRegister);
        testing::UiTestEnvironment env;
        Screen screen = openScreen(env);
        // With before null nothing is written, so the storage starts empty.
        if (before)
            SignedInState::setCashierID(*before);
        env.backend.on("GET", checkPath, FakeBackend::json(status, answer));
        // The spies must exist before check() so that no emission is missed.
        QSignalSpy checked(screen.flow, &OpenRegisterFlow::checked);
        QSignalSpy registerOpen(screen.flow, &OpenRegisterFlow::registerOpen);

        screen.flow->check();
        // First waits for the GET to arrive, then gives its answer time to be handled.
        QTRY_COMPARE(env.backend.requestsTo("GET", checkPath).size(), 1);
        QTest::qWait(requestWindow);
        QCOMPARE(SignedInState::cashierID(), after);
        QCOMPARE(checked.size(), answered ? 1 : 0);
        // cashierCheck() grows by one entry for each answered check.
        QCOMPARE(screen.flow->cashierCheck().size(), answered ? 1 : 0);
        QCOMPARE(screen.flow->openRegisterId(), openRegister);
        QCOMPARE(registerOpen.size(), openRegister ? 1 : 0);
        if (openRegister)
            QCOMPARE(registerOpen.first().first().value<qint64>(), *openRegister);
        QCOMPARE(env.overlays().overlays().size(), dialog ? 1 : 0);
        if (dialog)
            QCOMPARE(env.topDialogTitle(), u"Abrir Caixa"_s);
        // The check alone never sends an opening.
        QVERIFY(openings(env.backend).isEmpty());
    }

    void aPaymentPressedWhileTheCheckIsUnderWayWaitsForIt_data()
    {
        QTest::addColumn<QByteArray>("checkAnswer");
        QTest::addColumn<std::optional<qint64>>("paidWith");
        QTest::newRow("a register is open: the payment goes on with it")
            << openRegisterAnswer() << std::optional<qint64>(318);
        QTest::newRow("none open: the dialog, once") << noRegisterAnswer << std::optional<qint64>();
    }

    // Two payments asked for while a slow check is pending share it: only one GET goes out, the
    // open register 318 is paid with once, and with none open a single dialog appears.
    void aPaymentPressedWhileTheCheckIsUnderWayWaitsForIt()
    {
        QFETCH(QByteArray, checkAnswer);
        QFETCH(std::optional<qint64>, paidWith);
        testing::UiTestEnvironment env;
        Screen screen = openScreen(env);
        env.backend.on("GET", checkPath, FakeBackend::json(200, checkAnswer));
        // Every request is answered requestWindow ms late, so both checkFor calls arrive while the
        // check is still pending.
        env.backend.setDelay([](const FakeBackend::Request &) { return requestWindow; });
        QList<qint64> paid;
        screen.flow->check();
        screen.flow->checkFor([&paid](qint64 cashierId) { paid.append(cashierId); });
        screen.flow->checkFor([&paid](qint64 cashierId) { paid.append(cashierId); });

        QTRY_COMPARE(screen.flow->cashierCheck().size(), 1);
        QTest::qWait(requestWindow);
        QCOMPARE(env.backend.requestsTo("GET", checkPath).size(), 1);
        // One entry, not two: only one of the two payments goes on with the register.
        QCOMPARE(paid, paidWith ? QList<qint64>{*paidWith} : QList<qint64>());
        QCOMPARE(env.overlays().overlays().size(), paidWith ? 0 : 1);
        if (!paidWith) {
            QCOMPARE(env.topDialogTitle(), u"Abrir Caixa"_s);
            // Asked for by the payment: "Cancelar" leaves the operator on the cart.
            QTest::mouseClick(action(env.topDialog(), u"Cancelar"_s), Qt::LeftButton);
            QCOMPARE(env.currentPage(), screen.page.data());
        }
    }

    // A check answered after its screen was replaced changes nothing: no dialog opens and the
    // stored 77 is not overwritten with -1.
    void aCheckAnsweredAfterTheScreenWentChangesNothing()
    {
        testing::UiTestEnvironment env;
        Screen screen = openScreen(env);
        SignedInState::setCashierID(77);
        env.backend.on("GET", checkPath, FakeBackend::json(200, noRegisterAnswer));
        screen.flow->check();
        env.navigator().replaceAll(new QWidget);
        // Flushing deferred deletes makes the old screen, and with it its flow, actually go before
        // the answer arrives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(screen.page.isNull());

        QTRY_COMPARE(env.backend.requestsTo("GET", checkPath).size(), 1);
        QTest::qWait(requestWindow);
        QVERIFY(env.overlays().overlays().isEmpty());
        QCOMPARE(SignedInState::cashierID(), std::optional<qint64>(77));
    }
};

// The test object runs under QTEST_MAIN, which provides the application object that the widgets
// need.
QTEST_MAIN(OpenCashModalTest)
#include "tst_open_cash_modal.moc"
