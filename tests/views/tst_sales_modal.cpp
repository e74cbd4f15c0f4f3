/*
 * Drives the sale payment dialog end to end against a fake backend, checking what it enables,
 * shows and posts. Each test builds a fresh UiTestEnvironment, signs in a stored user and
 * registers canned answers for the payment-method, sale-post and sale routes. It then opens
 * SalesModal over a plain page or, in the last test, over the full new-sale screen. Helpers type
 * amounts as the operator would, where digits are cents, so "5000" pays 50,00. Tests read labels
 * by object name, count requests by method and path, and follow the success card and the return
 * home, whose timing rests on SalesController::homeDelayMilliseconds.
 */
#include "app/controllers/sales_controller.h"
#include "app/views/cashier/open_register_flow.h"
#include "app/views/home_page/home_page.h"
#include "app/views/sales/cart_table.h"
#include "app/views/sales/credit_dialog.h"
#include "app/views/sales/sales_info.h"
#include "app/views/sales/sales_modal.h"
#include "app/views/sales/sales_page.h"
#include "services/storage/signed_in_state.h"
#include "support/fixtures.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"
#include "ui/money_field.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// Routes the fake backend answers; the sale route carries the id 4822 that postedAnswer returns,
// so a GET on it counts a fetch of the sale just posted.
const QString methodsPath = u"/cms/v1/payment_methods/list"_s;
const QString postPath = u"/cms/v1/pos"_s;
const QString salePath = u"/cms/v1/sales/4822"_s;
// Method ids the expected bodies rely on: Dinheiro 1, Cartão de Débito 2, Cartão de Crédito 3, Pix
// 4.
const QByteArray methodsAnswer =
    R"({"content":[{"id":1,"name":"Dinheiro"},{"id":2,"name":"Cartão de Débito"},)"
    R"({"id":3,"name":"Cartão de Crédito"},{"id":4,"name":"Pix"}]})";
const QByteArray postedAnswer = R"({"content":{"id":4822}})";
// Order matters: enabledMethods walks this list, so its result compares equal to it only in this
// order.
const QStringList allMethods{u"Dinheiro"_s, u"Cartão de Débito"_s, u"Cartão de Crédito"_s,
                             u"Pix"_s};
// Money labels join "R$" and the value with a no-break space, so expected texts are built with it.
const QString nbsp = QString(QChar(0x00A0));

Money reais(const char *text)
{
    // Dereferences the optional unchecked, so the text must parse as money, written with a decimal
    // comma as in "95,00".
    return *Money::fromText(QString::fromLatin1(text));
}

CartItem product(qint64 id, const char *quantity, const char *price, bool weighed = false)
{
    // The name is "Item <id>" and the id becomes item_id in the posted body; weighed marks a line
    // sold by weight, such as 0,345.
    return {u"Item %1"_s.arg(id),
            *Quantity::fromText(QString::fromLatin1(quantity)),
            reais(price),
            id,
            ItemType::Product,
            0,
            Quantity::fromUnits(99),
            weighed};
}

Cart cartOf(const QList<CartItem> &items)
{
    Cart cart;
    // Rows are added in the order given, so row index 1 is the second item.
    for (const CartItem &item : items)
        cart.addRow(item);
    return cart;
}

qsizetype requestCount(const FakeBackend &backend, const QByteArray &method, const QString &path)
{
    qsizetype count = 0;
    for (const FakeBackend::Request &request : backend.requests())
        count += request.method == method && request.path == path;
    return count;
}

QString labelText(const QWidget *parent, const QString &name)
{
    // Returns an empty string when the parent is null or has no such label, so a comparison fails
    // instead of crashing.
    const auto *label = parent ? parent->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QString();
}

QStringList enabledMethods(const SalesModal *dialog)
{
    QStringList names;
    for (const QString &name : allMethods) {
        // Expects a button for every name in allMethods; the result of methodButton is
        // dereferenced without a check.
        if (dialog->methodButton(name)->isEnabled())
            names.append(name);
    }
    return names;
}

void setCompany(std::optional<bool> autoIssue)
{
    Company unit;
    unit.id = 12;
    unit.state = u"MG"_s;
    // The optional is stored as given; nullopt leaves autoIssue absent, which the success card
    // treats as its own case.
    unit.autoIssue = autoIssue;
    SignedInState::setCompany(unit);
}

// The payment dialog over a page of its own, its methods loaded; they include "Pix".
SalesModal *openDialog(testing::UiTestEnvironment &env, const Cart &cart,
                       const QByteArray &methods = methodsAnswer)
{
    // Sign-in, company and the method route come first, so the dialog's request for methods finds
    // an answer.
    testing::signInStore();
    setCompany(std::nullopt);
    env.backend.on("GET", methodsPath, FakeBackend::json(200, methods));
    env.navigator().replaceAll(new QWidget);
    // The completion callback ignores its task; tests follow the outcome through the backend and
    // the top dialog. The expected bodies carry cashier_id 317 and salesman_id 31.
    SalesModal::open([](QCoro::Task<bool>) {}, cart, 31, 31, 317, std::nullopt);
    auto *dialog = qobject_cast<SalesModal *>(env.topDialog());
    // The Pix button appearing shows the method list has loaded; a null return lets the caller
    // fail with QVERIFY.
    if (dialog && QTest::qWaitFor([dialog] { return dialog->methodButton(u"Pix"_s); }))
        return dialog;
    return nullptr;
}

// Types digits into the amount field as the operator would, then presses the method.
void pay(SalesModal *dialog, const QString &method, const QString &digits)
{
    // Selecting first makes the typed digits replace the proposed amount rather than add to it.
    dialog->amountField()->selectAll();
    QTest::keyClicks(dialog->amountField(), digits);
    QPushButton *button = dialog->methodButton(method);
    // On failure QVERIFY2 returns only from this helper, and its message shows the method and the
    // field text.
    QVERIFY2(button->isEnabled(), qPrintable(method + u" "_s + dialog->amountField()->text()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Pays 60,00 of the sale by credit card, Visa in three instalments, with the NSU typed.
void payByCardInThreeInstalments(testing::UiTestEnvironment &env, SalesModal *dialog,
                                 const QString &nsu)
{
    // Registered before the card dialog opens, so its brand list loads with one Visa tile.
    env.backend.on(
        "GET", u"/cms/v1/payment_method_flags/list"_s,
        FakeBackend::json(200, R"({"content":[{"id":7,"name":"Visa","image_url":""}]})"));
    pay(dialog, u"Cartão de Crédito"_s, u"6000"_s);
    auto *card = qobject_cast<CreditDialog *>(env.topDialog());
    QVERIFY(card);
    // Waits for the brand list to arrive before clicking its tile.
    QTRY_COMPARE(card->brandTiles().size(), 1);
    // Nothing is taken while the card dialog is open.
    QVERIFY(dialog->session().entries().isEmpty());
    QTest::mouseClick(card->brandTiles().constFirst(), Qt::LeftButton);
    // Two increases from the starting count give the three instalments posted as parcels "3".
    QTest::mouseClick(card->increaseButton(), Qt::LeftButton);
    QTest::mouseClick(card->increaseButton(), Qt::LeftButton);
    QTest::keyClicks(card->nsuField(), nsu);
    QTest::mouseClick(card->confirmButton(), Qt::LeftButton);
    // The card dialog closes and the payment dialog is on top again, now holding the card entry.
    QTRY_COMPARE(env.topDialog(), dialog);
}

} // namespace

class SalesModalTest : public QObject
{
    Q_OBJECT

private slots:
    void thePostCarriesWhatWasShownAndPaid_data()
    {
        QTest::addColumn<QList<CartItem>>("items");
        QTest::addColumn<QStringList>("payments");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("body");
        // Worked: 0,345 × 13,00 = 4,485, expected as 4.48; 3 × 32,50 = 97,50 less the 5,00
        // discount gives 92,50; subtotal 4,48 + 97,50 = 101,98 and total 101,98 − 5,00 = 96,98.
        // Pix pays 50 and cash 50, so 100,00 − 96,98 = 3,02 change, carried on the cash entry
        // only.
        QTest::newRow("a weighed line, a discount, two methods and change")
            << QList<CartItem>{product(207, "0,345", "13,00", true), product(211, "3", "32,50")}
            << QStringList{u"Pix 5000"_s, u"Dinheiro 5000"_s} << u"96,98"_s << u"3,02"_s
            << QByteArray(
                   R"({"customer_id":null,"total":96.98,"payment_condition":1,"subtotal":101.98,)"
                   R"("discount":5,"cashier_id":317,"salesman_id":31,"sale_items":[)"
                   R"({"item_type":"Product","item_id":207,"price":13,"qty":0.345,"discount":0,)"
                   R"("subtotal":4.48},)"
                   R"({"item_type":"Product","item_id":211,"price":32.5,"qty":3,"discount":5,)"
                   R"("subtotal":92.5}],"sale_payments":[)"
                   R"({"payment_method_id":4,"amount":50,"change":0,"parcels":" "},)"
                   R"({"payment_method_id":1,"amount":50,"change":3.02,"parcels":" "}]})");
        // With a total of zero nothing is due, so finishing needs no payment and sale_payments
        // stays empty.
        QTest::newRow("a cart that costs nothing posts no payment")
            << QList<CartItem>{product(5, "1", "0,00")} << QStringList{} << u"0,00"_s << QString()
            << QByteArray(R"({"customer_id":null,"total":0,"payment_condition":1,"subtotal":0,)"
                          R"("discount":0,"cashier_id":317,"salesman_id":31,"sale_items":[)"
                          R"({"item_type":"Product","item_id":5,"price":0,"qty":1,"discount":0,)"
                          R"("subtotal":0}],"sale_payments":[]})");
    }

    void thePostCarriesWhatWasShownAndPaid()
    {
        QFETCH(QList<CartItem>, items);
        QFETCH(QStringList, payments);
        QFETCH(QString, total);
        QFETCH(QString, change);
        QFETCH(QByteArray, body);
        testing::UiTestEnvironment env;
        Cart cart = cartOf(items);
        // Only the multi-item row gets a discount, on its second line; the free one-item cart
        // keeps discount 0.
        if (cart.rows().size() > 1)
            cart.applyDiscount(1, reais("5,00"), u"Cliente fiel"_s);
        SalesModal *dialog = openDialog(env, cart);
        QVERIFY(dialog);
        // The field proposes the whole total before anything is paid.
        QCOMPARE(dialog->amountField()->text(), total);
        QCOMPARE(labelText(dialog, u"paymentTotal"_s), u"R$"_s + nbsp + total);

        for (const QString &payment : payments) {
            // Splits at the last space, since method names such as "Cartão de Débito" hold spaces
            // themselves.
            const qsizetype space = payment.lastIndexOf(u' ');
            pay(dialog, payment.first(space), payment.sliced(space + 1));
        }
        QCOMPARE(labelText(dialog, u"paymentToPay"_s), u"R$"_s + nbsp + u"0,00"_s);
        // The change label is shown only when more is paid than the total.
        QCOMPARE(dialog->findChild<QLabel *>(u"paymentChange"_s)->isVisibleTo(dialog),
                 !change.isEmpty());
        if (!change.isEmpty())
            QCOMPARE(labelText(dialog, u"paymentChange"_s), u"R$"_s + nbsp + change);
        // Once nothing is due every method is disabled and finishing is allowed.
        QCOMPARE(enabledMethods(dialog), QStringList());
        QVERIFY(dialog->finishButton()->isEnabled());

        // The dialog closes at once; the answer comes later.
        env.backend.setDelay(
            [](const FakeBackend::Request &request) { return request.path == postPath ? 300 : 0; });
        env.backend.on("POST", postPath, FakeBackend::json(201, postedAnswer));
        QTest::mouseClick(dialog->finishButton(), Qt::LeftButton);
        QTRY_VERIFY(!env.topDialog() || env.topDialog()->objectName() != u"salesModal"_s);
        // Right after the dialog is gone no POST has been counted; it appears later.
        QCOMPARE(requestCount(env.backend, "POST", postPath), 0);
        QTRY_COMPARE(requestCount(env.backend, "POST", postPath), 1);
        // Compares exact bytes, so key order and number formatting in the body are part of the
        // check.
        for (const FakeBackend::Request &request : env.backend.requests()) {
            if (request.path == postPath)
                QCOMPARE(request.body, body);
        }
        QTRY_COMPARE(labelText(env.topDialog(), u"successMessage"_s),
                     u"Venda concluída com sucesso!"_s);
        // The id from postedAnswer ends up stored in the signed-in state.
        QCOMPARE(SignedInState::idXML(), std::optional<qint64>(4822));
    }

    void theMethodsFollowTheTypedAmount_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QStringList>("enabled");
        // Worked with 95,00 due: no typing keeps 95,00 and all four methods; 10,00 keeps all;
        // 100,00 leaves only cash, which can give change; 0,00 enables none.
        QTest::newRow("the proposal") << QString() << allMethods;
        QTest::newRow("less than due") << u"1000"_s << allMethods;
        QTest::newRow("more than due: cash only") << u"10000"_s << QStringList{u"Dinheiro"_s};
        QTest::newRow("zero") << u"000"_s << QStringList();
    }

    void theMethodsFollowTheTypedAmount()
    {
        QFETCH(QString, digits);
        QFETCH(QStringList, enabled);
        testing::UiTestEnvironment env;
        SalesModal *dialog = openDialog(env, cartOf({product(1, "1", "95,00")}));
        QVERIFY(dialog);
        QCOMPARE(dialog->amountField()->text(), u"95,00"_s);
        if (!digits.isEmpty()) {
            dialog->amountField()->selectAll();
            QTest::keyClicks(dialog->amountField(), digits);
        }
        QCOMPARE(enabledMethods(dialog), enabled);
        // Nothing has been paid in any row, so finishing stays off.
        QVERIFY(!dialog->finishButton()->isEnabled());

        // An emptied field takes no payment.
        dialog->amountField()->selectAll();
        // Backspace on the whole selection empties the field.
        QTest::keyClick(dialog->amountField(), Qt::Key_Backspace);
        QCOMPARE(enabledMethods(dialog), QStringList());
    }

    void aMethodNamedWithAnAmpersandKeepsItAndTakesNoShortcutKey()
    {
        testing::UiTestEnvironment env;
        // This answer has no Dinheiro, so enabledMethods, which expects all four buttons, is not
        // used here.
        SalesModal *dialog =
            openDialog(env, cartOf({product(1, "1", "95,00")}),
                       R"({"content":[{"id":7,"name":"Vale & Presente"},{"id":4,"name":"Pix"}]})");
        QVERIFY(dialog);
        QPushButton *voucher = dialog->methodButton(u"Vale & Presente"_s);
        QVERIFY(voucher);
        // Qt takes no shortcut key from the text, and so writes its "&" as it is.
        QVERIFY(QKeySequence::mnemonic(voucher->text()).isEmpty());
        QTest::mouseClick(voucher, Qt::LeftButton);
        // The name label pads its text, so it is trimmed before comparing.
        QCOMPARE(labelText(dialog, u"paymentName"_s).trimmed(), u"Vale & Presente"_s);
    }

    void aRemovedPaymentIsDueAgain()
    {
        testing::UiTestEnvironment env;
        SalesModal *dialog = openDialog(env, cartOf({product(1, "1", "95,00")}));
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<QLabel *>(u"noPayments"_s));
        // 100,00 on 95,00 due gives 5,00 change and leaves nothing due, so the field shows 0,00
        // and becomes read-only.
        pay(dialog, u"Dinheiro"_s, u"10000"_s);
        QCOMPARE(dialog->findChildren<QWidget *>(u"paymentLine"_s).size(), 1);
        QCOMPARE(labelText(dialog, u"paymentName"_s), u"Dinheiro            "_s);
        // The amount text is padded after "R$", before the no-break space.
        QCOMPARE(labelText(dialog, u"paymentAmountText"_s), u"R$   \u00A0100,00"_s);
        QCOMPARE(labelText(dialog, u"paymentPaid"_s), u"R$"_s + nbsp + u"100,00"_s);
        QCOMPARE(labelText(dialog, u"paymentChange"_s), u"R$"_s + nbsp + u"5,00"_s);
        QCOMPARE(dialog->amountField()->text(), u"0,00"_s);
        QVERIFY(dialog->amountField()->isReadOnly());
        QVERIFY(dialog->finishButton()->isEnabled());

        // Removing the only payment brings back the empty state and the full 95,00 due.
        QTest::mouseClick(dialog->findChild<QToolButton *>(u"removePayment"_s), Qt::LeftButton);
        QTRY_VERIFY(dialog->findChild<QLabel *>(u"noPayments"_s));
        QCOMPARE(labelText(dialog, u"paymentToPay"_s), u"R$"_s + nbsp + u"95,00"_s);
        QVERIFY(!dialog->findChild<QLabel *>(u"paymentChange"_s)->isVisibleTo(dialog));
        QCOMPARE(dialog->amountField()->text(), u"95,00"_s);
        QVERIFY(!dialog->amountField()->isReadOnly());
        QVERIFY(!dialog->finishButton()->isEnabled());
        QCOMPARE(enabledMethods(dialog), allMethods);

        // A tap on the amount selects it whole.
        QTRY_VERIFY(dialog->amountField()->hasSelectedText());
        dialog->amountField()->deselect();
        QTest::mouseClick(dialog->amountField(), Qt::LeftButton);
        // The selection does not come back within the click itself; the next check waits for it.
        QVERIFY(!dialog->amountField()->hasSelectedText());
        QTRY_COMPARE(dialog->amountField()->selectedText(), u"95,00"_s);
    }

    void aCreditCardPaymentTakesItsInstalments()
    {
        testing::UiTestEnvironment env;
        SalesModal *dialog = openDialog(env, cartOf({product(1, "1", "95,00")}));
        QVERIFY(dialog);
        payByCardInThreeInstalments(env, dialog, u"123456"_s);
        // Failures inside the helper return only from it, so the test must stop here on its own.
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(dialog->session().entries().size(), 1);
        const QList<ApiService::SalePaymentRequest> payments = dialog->session().salePayments();
        // Id 3 is Cartão de Crédito in methodsAnswer; 60,00 was typed as "6000" and the two
        // increases gave "3".
        QCOMPARE(payments.constFirst().paymentMethodId, 3);
        QCOMPARE(payments.constFirst().amount, 60.0);
        QCOMPARE(payments.constFirst().parcels, u"3"_s);
        // 95,00 − 60,00 leaves 35,00 proposed.
        QCOMPARE(dialog->amountField()->text(), u"35,00"_s);
    }

    void theNsuTypedForACardReachesThePostAndTheSaleDetails_data()
    {
        QTest::addColumn<QString>("nsu");
        QTest::newRow("typed") << u"004512"_s;
        QTest::newRow("left empty") << QString();
    }

    void theNsuTypedForACardReachesThePostAndTheSaleDetails()
    {
        QFETCH(QString, nsu);
        testing::UiTestEnvironment env;
        SalesModal *dialog = openDialog(env, cartOf({product(1, "1", "95,00")}));
        QVERIFY(dialog);
        payByCardInThreeInstalments(env, dialog, nsu);
        if (QTest::currentTestFailed())
            return;
        // Cash pays the 35,00 left after the card's 60,00, so the sale is fully paid.
        pay(dialog, u"Dinheiro"_s, u"3500"_s);
        env.backend.on("POST", postPath, FakeBackend::json(201, postedAnswer));
        QTest::mouseClick(dialog->finishButton(), Qt::LeftButton);
        QTRY_COMPARE(requestCount(env.backend, "POST", postPath), 1);

        QJsonArray posted;
        for (const FakeBackend::Request &request : env.backend.requests()) {
            if (request.path == postPath)
                posted = QJsonDocument::fromJson(request.body)["sale_payments"].toArray();
        }
        QCOMPARE(posted.size(), 2);
        // The card carries its NSU when one was typed; cash has none to carry.
        QCOMPARE(posted.at(0)["parcels"], QJsonValue(u"3"_s));
        QCOMPARE(posted.at(0).toObject().contains("nsu"_L1), !nsu.isEmpty());
        if (!nsu.isEmpty())
            QCOMPARE(posted.at(0)["nsu"], QJsonValue(nsu));
        QVERIFY(!posted.at(1).toObject().contains("nsu"_L1));

        // The backend keeps what it was sent and gives it back with the sale.
        QJsonObject sale = testing::fixture(u"sale.json"_s)["content"].toObject();
        QJsonArray kept;
        for (const QJsonValue &payment : std::as_const(posted)) {
            const bool byCard = payment["payment_method_id"].toInteger() == 3;
            kept.append(QJsonObject{
                {u"payment_method_id"_s, payment["payment_method_id"]},
                {u"payment_method_name"_s, byCard ? u"Cartão de Crédito"_s : u"Dinheiro"_s},
                {u"amount"_s, QString::number(payment["amount"].toDouble(), 'f', 2)},
                {u"parcels"_s, byCard ? QJsonValue(3) : QJsonValue()},
                {u"nsu"_s, payment.toObject().value("nsu"_L1).isUndefined() ? QJsonValue()
                                                                            : payment["nsu"]}});
        }
        sale.insert(u"sale_payments"_s, kept);
        // A fresh page, so the details dialog opens on top and env.topDialog() returns it.
        env.navigator().replaceAll(new QWidget);
        SalesInfo::open({Sale::fromJson(sale)});
        const auto *payments = env.topDialog()->findChild<QTableWidget *>(u"paymentsTable"_s);
        QVERIFY(payments);
        // The card row lists method, instalments and NSU; with nsu empty the row ends in "NSU ".
        QCOMPARE(payments->item(0, 0)->text(), u"Cartão de Crédito  3x  NSU "_s + nsu);
        QCOMPARE(payments->item(1, 0)->text(), u"Dinheiro"_s);
    }

    void theSuccessCardFollowsTheUnitsAutoIssue_data()
    {
        QTest::addColumn<std::optional<bool>>("autoIssue");
        QTest::addColumn<bool>("buttons");
        QTest::addColumn<qsizetype>("issued");
        QTest::addColumn<bool>("returns");
        // Rows: absent and true both return home after the delay and true also fetches the sale
        // once; false shows buttons and stays.
        QTest::newRow("absent: nothing issued, back in two seconds")
            << std::optional<bool>() << false << qsizetype(0) << true;
        QTest::newRow("true: issued at once, back in two seconds")
            << std::optional<bool>(true) << false << qsizetype(1) << true;
        QTest::newRow("false: the card waits for a button")
            << std::optional<bool>(false) << true << qsizetype(0) << false;
    }

    void theSuccessCardFollowsTheUnitsAutoIssue()
    {
        QFETCH(std::optional<bool>, autoIssue);
        QFETCH(bool, buttons);
        QFETCH(qsizetype, issued);
        QFETCH(bool, returns);
        testing::UiTestEnvironment env;
        SalesModal *dialog = openDialog(env, cartOf({product(1, "1", "0,00")}));
        QVERIFY(dialog);
        // Read when the card shows, not when the controller was made.
        setCompany(autoIssue);
        env.backend.on("POST", postPath, FakeBackend::json(201, postedAnswer));
        // The QPointer turns null when the page is destroyed, which is how the return home is
        // detected.
        const QPointer<QWidget> page = env.currentPage();
        QElapsedTimer pressed;
        pressed.start();
        QTest::mouseClick(dialog->finishButton(), Qt::LeftButton);

        QTRY_COMPARE(env.topDialog() ? env.topDialog()->objectName() : QString(), u"successCard"_s);
        const QPointer<ui::AlertDialog> card = env.topDialog();
        QCOMPARE(card->findChild<QPushButton *>(u"newSaleButton"_s) != nullptr, buttons);
        // A tap beside the card does not close it.
        QTest::mouseClick(env.window.get(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(env.topDialog(), card.data());
        // With autoIssue true the sale is fetched once; otherwise it is not fetched at all.
        QTRY_COMPARE(requestCount(env.backend, "GET", salePath), issued);
        if (returns) {
            QTRY_VERIFY_WITH_TIMEOUT(!page, SalesController::homeDelayMilliseconds + 10'000);
            // Not before its two seconds; Qt's coarse timers may fire up to 5% early.
            QVERIFY(pressed.elapsed() >= SalesController::homeDelayMilliseconds * 9 / 10);
            QVERIFY(env.page<HomePage>());
            // Going home triggers no further sale request.
            QCOMPARE(requestCount(env.backend, "GET", salePath), issued);
        } else {
            // A second later the card is still on top, so it waits for a button.
            QTest::qWait(1000);
            QCOMPARE(env.topDialog(), card);
        }
    }

    void theCardsButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<qsizetype>("saleRequests");
        QTest::addColumn<bool>("atOnce");
        // EMITIR NFE and IMPRIMIR PEDIDO each fetch the sale once and then leave after the delay;
        // NOVA VENDA leaves at once with no fetch.
        QTest::newRow("EMITIR NFE") << u"issueButton"_s << qsizetype(1) << false;
        QTest::newRow("IMPRIMIR PEDIDO") << u"printButton"_s << qsizetype(1) << false;
        QTest::newRow("NOVA VENDA") << u"newSaleButton"_s << qsizetype(0) << true;
    }

    void theCardsButtons()
    {
        QFETCH(QString, button);
        QFETCH(qsizetype, saleRequests);
        QFETCH(bool, atOnce);
        testing::UiTestEnvironment env;
        SalesModal *dialog = openDialog(env, cartOf({product(1, "1", "0,00")}));
        QVERIFY(dialog);
        // false makes the success card show its buttons.
        setCompany(false);
        env.backend.on("POST", postPath, FakeBackend::json(201, postedAnswer));
        QTest::mouseClick(dialog->finishButton(), Qt::LeftButton);
        QTRY_VERIFY(env.topDialog() && env.topDialog()->findChild<QPushButton *>(button));
        const QPointer<QWidget> page = env.currentPage();
        const QPointer<ui::AlertDialog> card = env.topDialog();
        // Both button texts begin with a space.
        QCOMPARE(card->findChild<QPushButton *>(u"issueButton"_s)->text(), u" EMITIR NFE"_s);
        QCOMPARE(card->findChild<QPushButton *>(u"printButton"_s)->text(), u" IMPRIMIR PEDIDO"_s);

        QElapsedTimer pressed;
        pressed.start();
        QTest::mouseClick(card->findChild<QPushButton *>(button), Qt::LeftButton);
        if (atOnce) {
            QTRY_VERIFY(!page);
        } else {
            // The card closes first, then the sale is fetched, then the page goes.
            QTRY_VERIFY(!card);
            QTRY_COMPARE(requestCount(env.backend, "GET", salePath), saleRequests);
            QTRY_VERIFY_WITH_TIMEOUT(!page, SalesController::homeDelayMilliseconds + 10'000);
            // The screen goes after its delay; Qt's coarse timers may fire up to 5% early.
            QVERIFY(pressed.elapsed() >= SalesController::homeDelayMilliseconds * 9 / 10);
        }
        QVERIFY(env.page<HomePage>());
        QCOMPARE(requestCount(env.backend, "GET", salePath), saleRequests);
    }

    void oneCartIsPostedOnce_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<bool>>("autoIssue");
        // The success card's button pressed before paying again; empty for none.
        QTest::addColumn<QString>("cardButton");
        // How long after the dialog has gone "Realizar Pagamento" is pressed again.
        QTest::addColumn<int>("pressAfter");
        // Rows vary the answer (201 or 500), whether a card button is pressed first, and how long
        // after the dialog closes the pay button is tried again.
        QTest::newRow("answered 201 late, pressed 50 ms on")
            << 201 << std::optional<bool>() << QString() << 50;
        QTest::newRow("answered 201 late, pressed 300 ms on")
            << 201 << std::optional<bool>() << QString() << 300;
        QTest::newRow("failing late, pressed 50 ms on")
            << 500 << std::optional<bool>() << QString() << 50;
        QTest::newRow("EMITIR NFE, then pressed")
            << 201 << std::optional<bool>(false) << u"issueButton"_s << 50;
        QTest::newRow("IMPRIMIR PEDIDO, then pressed")
            << 201 << std::optional<bool>(false) << u"printButton"_s << 300;
    }

    void oneCartIsPostedOnce()
    {
        QFETCH(int, status);
        QFETCH(std::optional<bool>, autoIssue);
        QFETCH(QString, cardButton);
        QFETCH(int, pressAfter);
        testing::UiTestEnvironment env;
        // The cashier check is answered from a fixture before the page is built, so the register
        // flow can find an open register.
        testing::signInStore();
        setCompany(autoIssue);
        env.backend.on("GET", methodsPath, FakeBackend::json(200, methodsAnswer));
        env.backend.on("GET", u"/cms/v1/cashiers/check_cashier"_s,
                       FakeBackend::json(200, testing::fixtureBytes(u"check_cashier.json"_s)));
        env.backend.on("POST", postPath,
                       status == 201 ? FakeBackend::json(201, postedAnswer)
                                     : FakeBackend::json(status, R"({"messages":["falhou"]})"));
        // 800 ms on the POST keeps the sale in flight while the second attempt is made.
        env.backend.setDelay(
            [](const FakeBackend::Request &request) { return request.path == postPath ? 800 : 0; });
        env.navigator().replaceAll(new HomePage(HomePage::newSale));
        const QPointer<QWidget> shell = env.currentPage();
        auto *page = shell->findChild<SalesPage *>();
        QVERIFY(page);
        // Waits until the register is found open before adding rows and paying.
        QTRY_VERIFY(page->openRegisterFlow()->openRegisterId().has_value());
        // Worked: 2 × 1249,90 + 389,00 = 2888,80, paid whole in cash.
        SalesPage::addRow(product(1, "2", "1249,90"));
        SalesPage::addRow(product(2, "1", "389,00"));
        const QPointer<QPushButton> payButton = page->findChild<QPushButton *>(u"payButton"_s);
        // Pays the whole cart in cash and finishes, as the cashier does.
        const auto sell = [&env, payButton] {
            if (!payButton)
                return false;
            QTest::mouseClick(payButton, Qt::LeftButton);
            auto *dialog = qobject_cast<SalesModal *>(env.topDialog());
            if (!dialog)
                return false;
            if (!QTest::qWaitFor([dialog] { return dialog->methodButton(u"Dinheiro"_s); }))
                return false;
            // Clicking without typing pays the proposed amount, which is the whole total.
            QTest::mouseClick(dialog->methodButton(u"Dinheiro"_s), Qt::LeftButton);
            QTest::mouseClick(dialog->finishButton(), Qt::LeftButton);
            return true;
        };

        QVERIFY(sell());
        // The payment dialog closes and no dialog is left on top.
        QTRY_VERIFY(!env.topDialog());
        // With autoIssue false the success card shows its buttons; once one is pressed the pay
        // button is expected to read "Venda registrada".
        if (!cardButton.isEmpty()) {
            QTRY_VERIFY(env.topDialog() && env.topDialog()->findChild<QPushButton *>(cardButton));
            QTest::mouseClick(env.topDialog()->findChild<QPushButton *>(cardButton),
                              Qt::LeftButton);
            QTRY_VERIFY(!env.topDialog() || env.topDialog()->objectName() != u"successCard"_s);
        }
        QTest::qWait(pressAfter);
        QVERIFY(shell);
        // The sale being posted, or posted, is shown on the button, and nothing takes it again.
        QVERIFY(!payButton->isEnabled());
        QCOMPARE(payButton->text(),
                 cardButton.isEmpty() ? u"Registrando a venda…"_s : u"Venda registrada"_s);
        // The disabled button opens no dialog, so sell returns false.
        QVERIFY(!sell());
        QVERIFY(!qobject_cast<SalesModal *>(env.topDialog()));
        QVERIFY(!page->findChild<CartTable *>()->isEnabled());

        if (status == 201) {
            // Inert until the new-sale screen is shown afresh.
            QTRY_VERIFY_WITH_TIMEOUT(!shell, SalesController::homeDelayMilliseconds + 10'000);
            QVERIFY(env.page<HomePage>());
            QCOMPARE(requestCount(env.backend, "POST", postPath), 1);
            return;
        }
        // With 500 the error dialog appears once the delayed answer arrives; the cart was posted
        // once.
        QTRY_COMPARE(env.topDialogTitle(), u"Erro"_s);
        QCOMPARE(env.topDialogMessage(), u"Não foi possivel realizar a venda!"_s);
        QCOMPARE(requestCount(env.backend, "POST", postPath), 1);
        // Dismissing the error clears the top dialog and leaves the sales screen in place.
        env.overlays().back();
        QTRY_VERIFY(!env.topDialog());
        // The failed cart is payable again, as it was.
        QVERIFY(payButton->isEnabled());
        QCOMPARE(payButton->text(), u"Realizar Pagamento"_s);
        QCOMPARE(page->cart().rows().size(), 2);
        // A retry posts again, so the count reaches 2 and the error shows once more.
        QVERIFY(sell());
        QTRY_COMPARE(requestCount(env.backend, "POST", postPath), 2);
        QTRY_COMPARE(env.topDialogTitle(), u"Erro"_s);
    }
};

QTEST_MAIN(SalesModalTest)
#include "tst_sales_modal.moc"
