/*
 * Qt Test suite that drives the cashier position dialog, its opening-amount and closing dialogs,
 * and the register sales table against a fake backend. Helpers in the anonymous namespace build
 * positions, checks and sales, and read labels, buttons and table cells by object name. Each test
 * builds its own UiTestEnvironment and registers canned answers by method and path, sometimes with
 * a delay. It then opens PositionModal or SalesCashier and clicks or types through. It checks
 * label texts, the requests sent, SignedInState, and which dialog or home page ends up on top.
 * Tests that send a request wait with QTRY_* for the success or error text, so the answer is
 * handled before the environment is destroyed.
 */
#include "app/views/cashier/edit_modal.h"
#include "app/views/cashier/fechar_caixa_modal.h"
#include "app/views/cashier/position_modal.h"
#include "app/views/cashier/sales_cashier.h"
#include "app/views/home_page/home_page.h"
#include "fiscal/fiscal_samples.h"
#include "services/storage/signed_in_state.h"
#include "support/fixtures.h"
#include "support/signed_in_store.h"
#include "support/tips.h"
#include "support/ui_test_environment.h"
#include "ui/elided_label.h"
#include "ui/money_field.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// Non-breaking space that the currency form puts between "R$" and the amount; a plain space would
// make every currency comparison fail.
const QString nbsp = QString(QChar(0x00A0));
// Route of the cashier check; the closing tests serve the check fixture on it.
const QString checkPath = u"/cms/v1/cashiers/check_cashier"_s;

QString reais(const QString &amount)
{
    // Expected currency text from an amount already in Brazilian form, e.g. reais("45,90") gives
    // "R$", a non-breaking space, then "45,90".
    return u"R$"_s + nbsp + amount;
}
// Base register route: DELETE on it closes the register, PUT on "/318" changes the opening amount,
// and GET on "/318/sales" lists the sales.
const QString registerPath = u"/cms/v1/cashiers"_s;

PositionCashier fixturePosition()
{
    // Wraps the fixture's "content" object in a one-element array so it goes through the same
    // array parser as backend data, then takes the first result; the fixture must parse to at
    // least one position.
    return positionFromJsonArray(
               QJsonArray{
                   testing::fixture(u"cashier_position.json"_s).object().value(u"content"_s)})
        .constFirst();
}

// The open register 318 as the check answers, with an opening amount of its own.
CheckCashier check(const QString &startAmount = u"180.00"_s)
{
    // Only id and startAmount are set; the tests that use the check read nothing else from it.
    CheckCashier answer;
    answer.id = 318;
    answer.startAmount = startAmount;
    return answer;
}

QByteArray checkAnswer()
{
    // Compact JSON bytes of the check fixture, served as the body of the check GET.
    return testing::fixture(u"check_cashier.json"_s).toJson(QJsonDocument::Compact);
}

QString lineText(const QWidget *dialog, const QString &name)
{
    // Searches every descendant of the dialog, not only direct children.
    const auto *label = dialog->findChild<QLabel *>(name);
    // "(none)" turns a missing label into a readable QCOMPARE mismatch instead of a null
    // dereference.
    return label ? label->text() : u"(none)"_s;
}

// The names of the position's lines, top to bottom.
QStringList lineOrder(const QWidget *dialog)
{
    QStringList names;
    // The "positionLines" container must exist; a null result here would be dereferenced on the
    // next line.
    const QWidget *lines = dialog->findChild<QWidget *>(u"positionLines"_s);
    // children() keeps the order in which children were added, so the list reflects creation
    // order.
    for (const QObject *child : lines->children()) {
        const QString name = child->objectName();
        // Layouts and unnamed helpers are skipped, and so is the divider, so only the named lines
        // are compared.
        if (child->isWidgetType() && !name.isEmpty() && name != u"positionDivider"_s)
            names.append(name);
    }
    return names;
}

template <class Dialog> Dialog *top(const testing::UiTestEnvironment &env)
{
    // Yields nullptr when the frontmost dialog is of another type, which tests use to assert which
    // dialog is on top.
    return qobject_cast<Dialog *>(env.topDialog());
}

QPushButton *button(const QWidget *dialog, const QString &name)
{
    // A null dialog gives a null button rather than a crash.
    return dialog ? dialog->findChild<QPushButton *>(name) : nullptr;
}

QString successText(const testing::UiTestEnvironment &env)
{
    // Only the topmost overlay is read, so an older card underneath is never reported.
    const ui::Overlay *overlay = env.overlays().top();
    const auto *label =
        overlay ? overlay->card()->findChild<QLabel *>(u"successMessage"_s) : nullptr;
    // Empty until the success card appears, which lets QTRY_COMPARE keep polling.
    return label ? label->text() : QString();
}

Sale registerSale(qint64 id, const QString &status, std::optional<QString> customer,
                  double discount, double total)
{
    // Creation time and salesman are fixed, so every row shows the same date, time and salesman
    // cells, and only status, customer, discount and total vary.
    Sale sale;
    sale.id = id;
    sale.status = status;
    sale.customer = std::move(customer);
    sale.discount = discount;
    sale.total = total;
    sale.createdAt = QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9));
    sale.salesman = QJsonObject{{u"name"_s, u"Joana Prado"_s}};
    return sale;
}

QString cellText(const SalesCashier *dialog, int row, int column)
{
    // Reads the model's display data, which may differ from what the view paints when text is
    // elided.
    return dialog->model()->index(row, column).data().toString();
}

// Clicks the row's button where the table draws it.
void clickAction(const SalesCashier *dialog, int row, RegisterSalesView::Action action)
{
    // An invalid rectangle means the row draws no such button.
    const QRect button = dialog->view()->actionRect(row, action);
    QVERIFY(button.isValid());
    QTest::mouseClick(dialog->view()->viewport(), Qt::LeftButton, {}, button.center());
}

} // namespace

// Each private slot runs as one test; a slot whose name ends in _data supplies the rows for the
// slot of the same name.
class RegisterPositionTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheCheckOpeningAmountAndThePositionFigures()
    {
        testing::UiTestEnvironment env;
        // The position supplies the movement figures, and the check passed second supplies the
        // opening amount.
        PositionModal::open({fixturePosition()}, {check()});
        auto *modal = top<PositionModal>(env);
        QVERIFY(modal);
        QCOMPARE(modal->titleLabel()->text(), u"POSIÇÃO ATUAL DO CAIXA"_s);
        // The check's opening amount, not the position's 150,00.
        QCOMPARE(lineText(modal, u"openingLineAmount"_s), u"R$"_s + nbsp + u"180,00"_s);
        // paymentLine1 is the second payment in the fixture's order.
        QCOMPARE(lineText(modal, u"paymentLine1Label"_s), u"Cartão de Crédito"_s);
        QCOMPARE(lineText(modal, u"paymentLine1Amount"_s), u"R$"_s + nbsp + u"538,15"_s);
        QCOMPARE(lineText(modal, u"outgoingLineAmount"_s), u"R$"_s + nbsp + u"35,90"_s);
        QCOMPARE(lineText(modal, u"pickupLineAmount"_s), u"R$"_s + nbsp + u"200,00"_s);
        QCOMPARE(lineText(modal, u"complementLineAmount"_s), u"R$"_s + nbsp + u"50,00"_s);
        // Sent as a number.
        QCOMPARE(lineText(modal, u"totalLineAmount"_s), u"R$"_s + nbsp + u"1.287,45"_s);
        // The closing line is 376,40; the closing test expects the same figure as end_amount.
        QCOMPARE(lineText(modal, u"closingLineAmount"_s), u"R$"_s + nbsp + u"376,40"_s);
        // Ten lines: the opening, four payments, outgoing, pickup, complement, total and closing,
        // with the divider left out by lineOrder.
        QCOMPARE(
            lineOrder(modal),
            (QStringList{u"openingLine"_s, u"paymentLine0"_s, u"paymentLine1"_s, u"paymentLine2"_s,
                         u"paymentLine3"_s, u"outgoingLine"_s, u"pickupLine"_s, u"complementLine"_s,
                         u"totalLine"_s, u"closingLine"_s}));
        // Action buttons in the order they are laid out.
        QCOMPARE(testing::actionTexts(modal),
                 (QStringList{u"LANÇAMENTOS"_s, u"VENDAS"_s, u"FECHAR CAIXA"_s, u"FECHAR"_s}));
    }

    // Rows pair a raw total string with the text the total line must show.
    void writesEachAmountInTheCurrencyForm_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        // Two decimals are always written, so "0.0" becomes "0,00".
        QTest::newRow("zero") << u"0.0"_s << u"R$"_s + nbsp + u"0,00"_s;
        // The dot groups thousands and the comma marks decimals, padded to two places: 1234.5
        // becomes 1.234,50.
        QTest::newRow("thousands") << u"1234.5"_s << u"R$"_s + nbsp + u"1.234,50"_s;
        // A total that does not parse as a number shows as "-" rather than a zero.
        QTest::newRow("not a number") << u"null"_s << u"-"_s;
    }

    void writesEachAmountInTheCurrencyForm()
    {
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        testing::UiTestEnvironment env;
        PositionCashier position = fixturePosition();
        position.total = amount;
        // Clearing the payments removes every payment line, which the line-order check below
        // relies on.
        position.payments.clear();
        PositionModal::open({position}, {check()});
        QCOMPARE(lineText(top<PositionModal>(env), u"totalLineAmount"_s), shown);
        // Without payments the expenses follow the opening line.
        QCOMPARE(lineOrder(top<PositionModal>(env)).mid(0, 2),
                 (QStringList{u"openingLine"_s, u"outgoingLine"_s}));
    }

    void theOpeningLineChangesTheOpeningAmountOfTheCheckedRegister()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        // Only the PUT route answers here; the position dialog is opened directly, so no check
        // request is made.
        env.backend.on("PUT", registerPath + u"/318"_s, FakeBackend::json(200, "{}"));
        // The check's 150.00 is what pre-fills the edit field, not the position's own opening
        // amount.
        PositionModal::open({fixturePosition()}, {check(u"150.00"_s)});
        QTest::mouseClick(top<PositionModal>(env)->findChild<QWidget *>(u"openingLine"_s),
                          Qt::LeftButton);
        auto *edit = top<EditModal>(env);
        QVERIFY(edit);
        // The check's "150.00" arrives in the field as "150,0".
        QCOMPARE(edit->amountField()->text(), u"150,0"_s);

        // Emptied, the field asks for a value and nothing is sent.
        edit->amountField()->clear();
        QTest::mouseClick(button(edit, u"editConfirm"_s), Qt::LeftButton);
        // An empty field shows the error label and sends no request.
        QVERIFY(edit->findChild<QLabel *>(u"startAmountError"_s)->isVisible());
        QCOMPARE(env.backend.requests().size(), 0);

        QTest::keyClicks(edit->amountField(), u"17550"_s);
        // Typed digits fill from the right as centavos: "17550" becomes 175,50.
        QCOMPARE(edit->amountField()->text(), u"175,50"_s);
        QTest::mouseClick(button(edit, u"editConfirm"_s), Qt::LeftButton);
        QTRY_COMPARE(successText(env), u"Valor de abertura alterado com sucesso!"_s);
        QCOMPARE(env.backend.lastRequest().method, QByteArray("PUT"));
        // start_amount is sent as a JSON number, with the trailing zero dropped.
        QCOMPARE(env.backend.lastRequest().body, QByteArray(R"({"start_amount":175.5})"));
        // The position dialog stays under the card until the new-sale screen replaces it all.
        QTRY_VERIFY_WITH_TIMEOUT(env.page<HomePage>(), 10'000);
        // A changed opening amount lands on the new-sale tab.
        QCOMPARE(env.page<HomePage>()->selectedIndex(), int(HomePage::newSale));
        QVERIFY(!top<PositionModal>(env));
    }

    // Rows map the digits typed into the deposit field to the deposit query value sent with the
    // closing.
    void aClosingWaitsForItsCheckAndSendsTheDeposit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("deposit");
        QTest::newRow("250,00") << u"25000"_s << u"250.0"_s;
        // An untouched deposit field sends "0.0".
        QTest::newRow("empty") << QString() << u"0.0"_s;
        // A single typed digit is sent as "5.0".
        QTest::newRow("one digit") << u"5"_s << u"5.0"_s;
    }

    void aClosingWaitsForItsCheckAndSendsTheDeposit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, deposit);
        testing::UiTestEnvironment env;
        testing::signInStore();
        // A stored cashier id lets the test check that a closing clears it.
        SignedInState::setCashierID(318);
        env.backend.on("GET", checkPath, FakeBackend::json(200, checkAnswer()));
        env.backend.on("DELETE", registerPath, FakeBackend::json(200, "{}"));
        // The check answers after half a second.
        env.backend.setDelay([](const FakeBackend::Request &request) {
            // Only the check request is delayed, so the first confirm lands while the check is
            // still pending.
            return request.path == u"/cms/v1/cashiers/check_cashier"_s ? 500 : 0;
        });
        PositionModal::open({fixturePosition()}, {check()});
        QTest::mouseClick(button(top<PositionModal>(env), u"closeRegisterButton"_s),
                          Qt::LeftButton);
        auto *closing = top<FecharCaixaModal>(env);
        QVERIFY(closing);
        QTest::keyClicks(closing->depositField(), typed);
        closing->noteField()->insertPlainText(u"Troco conferido"_s);
        QTest::mouseClick(button(closing, u"closingConfirm"_s), Qt::LeftButton);
        // A confirm before the check has answered sends nothing, and the closing dialog stays on
        // top.
        QCOMPARE(top<FecharCaixaModal>(env), closing);

        // Once the check has loaded, a second confirm goes through.
        QTRY_VERIFY(closing->cashierCheck());
        QTest::mouseClick(button(closing, u"closingConfirm"_s), Qt::LeftButton);
        QTRY_COMPARE(successText(env), u"Caixa fechado com sucesso!"_s);
        const FakeBackend::Request &sent = env.backend.lastRequest();
        QCOMPARE(sent.path, registerPath);
        // The position's closing amount, not its sales total.
        QCOMPARE(sent.queryValue(u"end_amount"_s), std::optional<QString>(u"376.4"_s));
        // end_amount and deposit go as query parameters of the DELETE, not in a body.
        QCOMPARE(sent.queryValue(u"deposit"_s), std::optional<QString>(deposit));
        // A successful closing sets the stored cashier id to -1.
        QCOMPARE(SignedInState::cashierID(), std::optional<qint64>(-1));
        QTRY_VERIFY_WITH_TIMEOUT(env.page<HomePage>(), 10'000);
        // After a closing the home page opens the sales list, unlike the new-sale tab after an
        // opening-amount change.
        QCOMPARE(env.page<HomePage>()->selectedIndex(), int(HomePage::salesList));
    }

    // Four combinations of dialog (deposit or opening amount), input (typed or pasted) and submit
    // (button or Enter).
    void aCutAmountIsSentByNeitherButtonNorEnter_data()
    {
        QTest::addColumn<bool>("closing"); // else the opening amount
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("opening amount, typed, CONFIRMAR") << false << false << false;
        QTest::newRow("opening amount, pasted, Enter") << false << true << true;
        QTest::newRow("deposit, typed, Enter") << true << false << true;
        QTest::newRow("deposit, pasted, Confirmar") << true << true << false;
    }

    void aCutAmountIsSentByNeitherButtonNorEnter()
    {
        // Every row registers routes for both dialogs, since only one is used.
        QFETCH(bool, closing);
        QFETCH(bool, pasted);
        QFETCH(bool, byEnter);
        testing::UiTestEnvironment env;
        testing::signInStore();
        SignedInState::setCashierID(318);
        env.backend.on("GET", checkPath, FakeBackend::json(200, checkAnswer()));
        env.backend.on("DELETE", registerPath, FakeBackend::json(200, "{}"));
        env.backend.on("PUT", registerPath + u"/318"_s, FakeBackend::json(200, "{}"));
        PositionModal::open({fixturePosition()}, {check()});
        ui::MoneyField *field = nullptr;
        QPushButton *confirm = nullptr;
        if (closing) {
            QTest::mouseClick(button(top<PositionModal>(env), u"closeRegisterButton"_s),
                              Qt::LeftButton);
            auto *dialog = top<FecharCaixaModal>(env);
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->cashierCheck());
            field = dialog->depositField();
            confirm = button(dialog, u"closingConfirm"_s);
        } else {
            QTest::mouseClick(top<PositionModal>(env)->findChild<QWidget *>(u"openingLine"_s),
                              Qt::LeftButton);
            auto *dialog = top<EditModal>(env);
            QVERIFY(dialog);
            field = dialog->amountField();
            confirm = button(dialog, u"editConfirm"_s);
        }
        // QPointer goes null if the dialog is deleted after submitting, so the later check cannot
        // touch a dangling pointer.
        QPointer<ui::AlertDialog> dialog = env.topDialog();
        // The field takes focus by itself when the dialog opens; the test waits for that rather
        // than setting it.
        QTRY_VERIFY(field->hasFocus());
        const QString sentPath = closing ? registerPath : registerPath + u"/318"_s;
        const QByteArray sentMethod = closing ? "DELETE" : "PUT";
        // Counts only requests to the submit route, so the check GET of a closing is never
        // counted.
        const auto sent = [&] {
            return env.backend.requestsTo(sentMethod, sentPath);
        };
        const auto press = [&] {
            if (byEnter)
                QTest::keyClick(field, Qt::Key_Return);
            else
                QTest::mouseClick(confirm, Qt::LeftButton);
        };

        // Selecting everything makes the typed or pasted text replace the current amount.
        field->selectAll();
        if (pasted) {
            // Twenty digits, more than the field accepts, both by paste and by typing.
            QApplication::clipboard()->setText(u"12345678901234567890"_s);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(field, u"12345678901234567890"_s);
        }
        // The limit note is searched for in the whole window, not only inside the dialog.
        QVERIFY(env.window->findChild<QLabel *>(u"moneyLimitNote"_s)->isVisible());
        // While the amount is over the limit the confirm button is disabled.
        QVERIFY(!confirm->isEnabled());
        press();
        // Neither Enter nor the disabled button submitted, so the same dialog is still on top.
        QCOMPARE(env.topDialog(), dialog.data());

        field->selectAll();
        // A valid amount of 175,50 enables confirm again.
        QTest::keyClicks(field, u"17550"_s);
        QVERIFY(confirm->isEnabled());
        press();
        // The dialog is gone or hidden as soon as it is submitted, before the answer arrives.
        QVERIFY(dialog.isNull() || !dialog->isVisible());
        // Exactly one request is sent on the submit route.
        QTRY_COMPARE(sent().size(), 1);
        if (closing)
            QCOMPARE(sent().first().queryValue(u"deposit"_s), std::optional<QString>(u"175.5"_s));
        else
            QCOMPARE(sent().first().body, QByteArray(R"({"start_amount":175.5})"));
        // The answer is read before the backend goes with the test: cut off, it would be an
        // answer lost, told over the next test's window.
        QTRY_COMPARE(successText(env), closing ? u"Caixa fechado com sucesso!"_s
                                               : u"Valor de abertura alterado com sucesso!"_s);
    }

    void theLargestAmountsShowWholeWithThePencilInView()
    {
        testing::UiTestEnvironment env;
        // A fixed 1366x768 window makes the width checks below reproducible.
        env.window->resize(1366, 768);
        // The resize may not take effect at once, so the test waits for it before measuring the
        // layout.
        QTRY_COMPARE(env.window->size(), QSize(1366, 768));
        // Thirteen integer digits plus two decimals, the longest amount the test shows.
        const QString largest = u"9999999999999.99"_s;
        PositionCashier position = fixturePosition();
        position.outgoing = largest;
        position.pickup = largest;
        position.complement = largest;
        position.total = largest;
        position.closing = largest;
        // Each payment is a JSON object whose "total" key is overwritten in place.
        for (QJsonObject &payment : position.payments)
            payment.insert(u"total"_s, largest);
        // The check carries the same amount, so the opening line is as long as the others.
        PositionModal::open({position}, {check(largest)});
        auto *modal = top<PositionModal>(env);
        QVERIFY(modal);
        QTRY_VERIFY(modal->isVisible());
        auto *scroll = modal->findChild<QScrollArea *>(u"positionScroll"_s);
        const QWidget *viewport = scroll->viewport();

        const QStringList lines{u"openingLine"_s,  u"paymentLine0"_s,   u"paymentLine1"_s,
                                u"paymentLine2"_s, u"paymentLine3"_s,   u"outgoingLine"_s,
                                u"pickupLine"_s,   u"complementLine"_s, u"totalLine"_s,
                                u"closingLine"_s};
        for (const QString &line : lines) {
            const auto *amount = modal->findChild<QLabel *>(line + u"Amount"_s);
            QCOMPARE(amount->text(), reais(u"9.999.999.999.999,99"_s));
            // A label at least as wide as its text's advance is not cut or elided.
            QVERIFY2(amount->width() >= amount->fontMetrics().horizontalAdvance(amount->text()),
                     qPrintable(line));
            const QRect shown(amount->mapTo(viewport, QPoint(0, 0)), amount->size());
            // Only horizontal fit is checked; vertically the lines may need scrolling.
            QVERIFY2(shown.left() >= 0 && shown.right() < viewport->width(), qPrintable(line));
            // Its name stays whole as well, beside it or above it.
            const auto *name = modal->findChild<QLabel *>(line + u"Label"_s);
            QVERIFY2(name->width() >= name->fontMetrics().horizontalAdvance(name->text()),
                     qPrintable(line));
        }

        // The pencil is a QLabel, and it must sit inside the viewport, the dialog and the window
        // alike.
        auto *pencil = modal->findChild<QLabel *>(u"openingLineEdit"_s);
        QVERIFY(pencil);
        const QRect inViewport(pencil->mapTo(viewport, QPoint(0, 0)), pencil->size());
        QVERIFY(viewport->rect().contains(inViewport));
        const QRect inDialog(pencil->mapTo(modal, QPoint(0, 0)), pencil->size());
        QVERIFY(modal->rect().contains(inDialog));
        QVERIFY(env.window->rect().contains(
            QRect(pencil->mapTo(env.window.get(), QPoint(0, 0)), pencil->size())));

        // The pencil still opens the opening amount's dialog, with the amount whole.
        QTest::mouseClick(pencil, Qt::LeftButton);
        auto *edit = top<EditModal>(env);
        QVERIFY(edit);
        // The edit field shows the amount without thousands dots, with a comma before the
        // decimals.
        QCOMPARE(edit->amountField()->text(), u"9999999999999,99"_s);
    }

    // One row per action, each with the error text that action must show.
    void aFailedClosingOrChangeKeepsTheRegister_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::addColumn<QString>("message");
        QTest::newRow("closing") << true << u"Não foi possivel fechar o caixa! Tente novamente!"_s;
        QTest::newRow("opening amount")
            << false << u"Não foi possivel alterar o valor de abertura! Tente novamente!"_s;
    }

    void aFailedClosingOrChangeKeepsTheRegister()
    {
        QFETCH(bool, closing);
        QFETCH(QString, message);
        testing::UiTestEnvironment env;
        testing::signInStore();
        SignedInState::setCashierID(318);
        env.backend.on("GET", checkPath, FakeBackend::json(200, checkAnswer()));
        // Both routes answer 422, so either action fails.
        env.backend.on("DELETE", registerPath, FakeBackend::json(422, R"({"messages":"não"})"));
        env.backend.on("PUT", registerPath + u"/318"_s,
                       FakeBackend::json(422, R"({"messages":"não"})"));
        PositionModal::open({fixturePosition()}, {check()});
        if (closing) {
            QTest::mouseClick(button(top<PositionModal>(env), u"closeRegisterButton"_s),
                              Qt::LeftButton);
            QTRY_VERIFY(top<FecharCaixaModal>(env)->cashierCheck());
            QTest::mouseClick(button(top<FecharCaixaModal>(env), u"closingConfirm"_s),
                              Qt::LeftButton);
        } else {
            QTest::mouseClick(top<PositionModal>(env)->findChild<QWidget *>(u"openingLine"_s),
                              Qt::LeftButton);
            // Confirms the pre-filled opening amount without typing anything.
            QTest::mouseClick(button(top<EditModal>(env), u"editConfirm"_s), Qt::LeftButton);
        }
        QTRY_COMPARE(env.topDialogMessage(), message);
        // The failure shows as a dialog titled "Erro".
        QCOMPARE(env.topDialogTitle(), u"Erro"_s);
        // After a failure the stored cashier id is still 318.
        QCOMPARE(SignedInState::cashierID(), std::optional<qint64>(318));
        // Dismissing the error reveals the position dialog, which stayed open underneath.
        env.overlays().back();
        QVERIFY(top<PositionModal>(env));
    }

    void listsTheRegisterSalesLastFirst()
    {
        testing::UiTestEnvironment env;
        // Sales are passed in the order 1, 2, 3; the table shows them reversed.
        SalesCashier::open({registerSale(1, u"DONE"_s, u"Mariana Azevedo"_s, 12.5, 80),
                            registerSale(2, u"CANCELED"_s, std::nullopt, 0, 30),
                            registerSale(3, u"OPEN"_s, std::nullopt, 0, 45.9)});
        auto *dialog = top<SalesCashier>(env);
        QVERIFY(dialog);
        const RegisterSalesModel *rows = dialog->model();
        QStringList headers;
        for (int column = 0; column < rows->columnCount(); ++column)
            headers.append(rows->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(headers,
                 (QStringList{u"Data"_s, u"Horário"_s, u"Status"_s, u"Cliente"_s,
                              u"Profissional/Vendedor"_s, u"Desconto"_s, u"Total"_s, u"Ações"_s}));
        // Collects every cell before the actions column, then names each button the row draws.
        const auto row = [dialog](int index) {
            QStringList cells;
            for (int column = 0; column < SalesCashier::actionsColumn; ++column)
                cells.append(cellText(dialog, index, column));
            if (dialog->view()->actionRect(index, RegisterSalesView::Action::cancel).isValid())
                cells.append(u"cancelButton"_s);
            if (dialog->view()->actionRect(index, RegisterSalesView::Action::details).isValid())
                cells.append(u"detailsButton"_s);
            return cells;
        };
        // Row 0 is sale 3: an OPEN sale shows an empty status, and a sale without a customer shows
        // "VENDA BALCÃO".
        QCOMPARE(row(0), (QStringList{u"05/03"_s, u"14:05"_s, QString(), u"VENDA BALCÃO"_s,
                                      u"Joana Prado"_s, reais(u"0,00"_s), reais(u"45,90"_s),
                                      u"cancelButton"_s, u"detailsButton"_s}));
        // A CANCELED sale shows "CANCELADA" and has no cancel button.
        QCOMPARE(row(1), (QStringList{u"05/03"_s, u"14:05"_s, u"CANCELADA"_s, u"VENDA BALCÃO"_s,
                                      u"Joana Prado"_s, reais(u"0,00"_s), reais(u"30,00"_s),
                                      u"detailsButton"_s}));
        // A DONE sale shows "REALIZADA" with its customer and a discount of 12,50.
        QCOMPARE(row(2), (QStringList{u"05/03"_s, u"14:05"_s, u"REALIZADA"_s, u"Mariana Azevedo"_s,
                                      u"Joana Prado"_s, reais(u"12,50"_s), reais(u"80,00"_s),
                                      u"cancelButton"_s, u"detailsButton"_s}));

        // Row 2 holds sale 1; its details button opens the "salesInfo" dialog.
        clickAction(dialog, 2, RegisterSalesView::Action::details);
        QCOMPARE(env.topDialog()->objectName(), u"salesInfo"_s);
    }

    void longNamesEndInAnEllipsisAndLeaveTheActionsInView()
    {
        testing::UiTestEnvironment env;
        const QString customer =
            u"Maria Aparecida dos Santos Conceição & Filhos Comércio de Cosméticos Ltda"_s;
        const QString salesman = u"José Henrique de Albuquerque Figueiredo Júnior"_s;
        Sale longNames = registerSale(1, u"DONE"_s, customer, 1250.5, 4890.9);
        longNames.salesman = QJsonObject{{u"name"_s, salesman}};
        SalesCashier::open({longNames, registerSale(2, u"DONE"_s, u"Ana Lima"_s, 0, 80)});
        auto *dialog = top<SalesCashier>(env);
        QVERIFY(dialog);
        RegisterSalesView *table = dialog->view();
        // Waits until the table is shown so that column widths and elision are computed.
        QTRY_VERIFY(table->isVisible());

        // The last sale of the list is on top: the long names are in the second row.
        for (const int column : {SalesCashier::customerColumn, SalesCashier::salesmanColumn}) {
            const QModelIndex cell = dialog->model()->index(1, column);
            QCOMPARE(cell.data().toString(),
                     column == SalesCashier::customerColumn ? customer : salesman);
            // What the view paints ends in an ellipsis while the model keeps the full name.
            QTRY_VERIFY2(table->shownText(cell).endsWith(u'…'), qPrintable(table->shownText(cell)));
            // The tooltip at the cell's centre gives the full name.
            QCOMPARE(testing::tipAt(table->viewport(), table->visualRect(cell).center()),
                     cell.data().toString());
        }
        for (int row = 0; row < dialog->model()->rowCount(); ++row) {
            const QRect details = table->actionRect(row, RegisterSalesView::Action::details);
            // Each row's details button stays inside the viewport despite the wide names.
            QVERIFY2(table->viewport()->rect().contains(details), qPrintable(u"row %1"_s.arg(row)));
        }
    }

    void showsTheRegisterSalesAmountsInTheCurrencyForm_data()
    {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("shown");
        // Amounts arrive as strings; 1234.5 is shown as 1.234,50 and 0.5 as 0,50.
        QTest::newRow("thousands with one decimal")
            << u"0.5"_s << u"1234.5"_s << QStringList{reais(u"0,50"_s), reais(u"1.234,50"_s)};
        QTest::newRow("centavos") << u"10.00"_s << u"139.04"_s
                                  << QStringList{reais(u"10,00"_s), reais(u"139,04"_s)};
        QTest::newRow("fifty centavos, no discount")
            << u"0.0"_s << u"0.5"_s << QStringList{reais(u"0,00"_s), reais(u"0,50"_s)};
    }

    // The amounts as the backend sends them, through "VENDAS" of the position dialog.
    void showsTheRegisterSalesAmountsInTheCurrencyForm()
    {
        QFETCH(QString, discount);
        QFETCH(QString, total);
        QFETCH(QStringList, shown);
        testing::UiTestEnvironment env;
        testing::signInStore();
        // Takes the first sale of the fixture and overwrites its discount and total with strings.
        QJsonObject sale = testing::fixture(u"sales.json"_s)
                               .object()
                               .value(u"content"_s)
                               .toObject()
                               .value(u"sales"_s)
                               .toArray()
                               .first()
                               .toObject();
        sale.insert(u"discount"_s, discount);
        sale.insert(u"total"_s, total);
        // The list is fetched for register 318, the check's id, with "content" holding an array of
        // sales.
        env.backend.on(
            "GET", registerPath + u"/318/sales"_s,
            FakeBackend::json(200, QJsonDocument(QJsonObject{{u"content"_s, QJsonArray{sale}}})
                                       .toJson(QJsonDocument::Compact)));
        PositionModal::open({fixturePosition()}, {check()});
        QTest::mouseClick(button(top<PositionModal>(env), u"salesButton"_s), Qt::LeftButton);
        // The sales dialog opens only after the fetch answers, hence the polling.
        QTRY_VERIFY(top<SalesCashier>(env));
        const SalesCashier *dialog = top<SalesCashier>(env);
        QCOMPARE(dialog->model()->rowCount(), 1);
        QCOMPARE((QStringList{cellText(dialog, 0, SalesCashier::discountColumn),
                              cellText(dialog, 0, SalesCashier::totalColumn)}),
                 shown);
    }

    // The sale goes to the backend alone (no SAT outside São Paulo); every dialog closes at once
    // and the outcome shows over the home shell.
    void aConfirmedCancellationClosesEveryDialog()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        Company unit = testing::unitWithEnvironment(1);
        unit.state = u"MG"_s;
        SignedInState::setCompany(unit);
        // Cancelling sends a DELETE for the sale id and then reads the sale back.
        env.backend.on("DELETE", u"/cms/v1/pos/1"_s, FakeBackend::json(200, R"({"content":{}})"));
        env.backend.on("GET", u"/cms/v1/sales/1"_s,
                       FakeBackend::json(200, R"({"content":{"id":1,"status":"DONE"}})"));
        // The navigator starts from one blank page, so the overlay count reflects only the dialogs
        // opened here.
        env.navigator().replaceAll(new QWidget);
        PositionModal::open({fixturePosition()}, {check()});
        SalesCashier::open({registerSale(1, u"DONE"_s, u"Mariana Azevedo"_s, 0, 80)});
        clickAction(top<SalesCashier>(env), 0, RegisterSalesView::Action::cancel);
        ui::AlertDialog *reason = env.topDialog();
        QCOMPARE(reason->objectName(), u"cancelSaleDialog"_s);
        QTest::mouseClick(button(reason, u"cancelDialogConfirm"_s), Qt::LeftButton);
        // An empty reason shows an error and sends nothing.
        QCOMPARE(reason->findChild<QLabel *>(u"cancelReasonError"_s)->text(),
                 u"Insira um motivo de cancelamento."_s);
        // Three overlays are still open: the position dialog, the sales list and the reason
        // dialog.
        QCOMPARE(env.overlays().overlays().size(), 3);

        reason->findChild<QPlainTextEdit *>(u"cancelReason"_s)->insertPlainText(u"Duplicada"_s);
        QTest::mouseClick(button(reason, u"cancelDialogConfirm"_s), Qt::LeftButton);
        QTRY_COMPARE(successText(env), u"Venda cancelada com sucesso!"_s);
        // Only the success card remains.
        QCOMPARE(env.overlays().overlays().size(), 1);
        QCOMPARE(env.backend.lastRequest().path, u"/cms/v1/pos/1"_s);
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(RegisterPositionTest)
#include "tst_register_position.moc"
