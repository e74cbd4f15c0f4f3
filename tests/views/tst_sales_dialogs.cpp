/*
 * Drives the sales dialogs with real key and mouse events against a fake backend: the scale
 * dialog, the discount dialog, the payment modal's amount field, and the product and service
 * pickers. Each test checks what they show and what they hand over to callbacks or to the live
 * sale's cart. Every test builds a Screen first. Answers are then scripted on the backend before
 * the dialog under test opens, so that the dialog's requests find them. The helpers in the
 * anonymous namespace build JSON answers, read back the searches the backend received, and read
 * row texts and cells out of a picker's list view. Pickers add to the cart of SalesPage::live(),
 * which onlyRow inspects.
 */
#include "app/views/sales/discount_dialog.h"
#include "app/views/sales/kg_modal.h"
#include "app/views/sales/modal_products.h"
#include "app/views/sales/modal_services.h"
#include "app/views/sales/picker_widgets.h"
#include "app/views/sales/products_list_view.h"
#include "app/views/sales/sales_modal.h"
#include "app/views/sales/sales_page.h"
#include "app/views/sales/services_list_view.h"
#include "support/optional_values.h"
#include "support/signed_in_store.h"
#include "support/tips.h"
#include "support/ui_test_environment.h"
#include "ui/button_caption.h"
#include "ui/money_field.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// The new-sale screen also lists products here, so productSearches keeps only the requests that
// carry a search query.
const QString productsPath = u"/cms/v1/products/list"_s;
const QString servicesPath = u"/cms/v1/services/list"_s;
const QString methodsPath = u"/cms/v1/payment_methods/list"_s;
// The payment test waits for a method button named after the first record here before it uses the
// amount field.
const QByteArray methodsAnswer =
    R"({"content":[{"id":1,"name":"Dinheiro"},{"id":4,"name":"Pix"}]})";
// Long enough for a request that was sent to reach the fake backend and be answered.
constexpr int requestWindow = 300;

// Wraps records as {"content":[...]} in compact JSON, the shape every scripted answer in this file
// uses.
QByteArray content(const QJsonArray &records)
{
    return QJsonDocument(QJsonObject{{u"content"_s, records}}).toJson(QJsonDocument::Compact);
}

// Every product costs "35.80", sent as a string, so cart rows are compared against 3580 centavos.
// The tests expect weighed products to show no plus button and to open the scale dialog from
// "Adicionar".
QJsonObject product(qint64 id, const QString &name, double available, bool weighed = false)
{
    return QJsonObject{{u"id"_s, id},
                       {u"name"_s, name},
                       {u"amount"_s, u"35.80"_s},
                       {u"available"_s, available},
                       {u"capture_weight_on_scale"_s, weighed}};
}

// Services are sent with available 0 and cost "80.00", which the tests expect as 8000 centavos.
// courtesy_id is inserted only when given, so its absence can be checked as a courtesy of 0 in the
// cart row.
QJsonObject service(qint64 id, const QString &name, std::optional<qint64> courtesyId = {})
{
    QJsonObject record{
        {u"id"_s, id}, {u"name"_s, name}, {u"amount"_s, u"80.00"_s}, {u"available"_s, 0}};
    if (courtesyId)
        record.insert(u"courtesy_id"_s, *courtesyId);
    return record;
}

// An answer far longer than a screen, of names that are cut, with "&", accents, dashes and
// typographic quotes.
constexpr int largeAnswer = 5000;

// The row number makes every name distinct, so a scrolled-to row can be checked for its own text.
// Each name runs past 50 characters, so it is always shown cut and carries a tip.
QString largeName(int row)
{
    return u"Maria Conceição D’Ávila & Filhos — Kit “Noiva” nº %1 – Edição Pró"_s.arg(row);
}

// Offsets the id from the row, so row 3172 has id 103172 and its code cell reads "COD: 103172".
qint64 largeId(int row)
{
    return 100000 + row;
}

// Builds 5000 products, each with a stock of 9.
QByteArray largeProducts()
{
    QJsonArray records;
    for (int row = 0; row < largeAnswer; ++row)
        records.append(product(largeId(row), largeName(row), 9));
    return content(records);
}

// Returns the search values in the order the requests were made. Requests on other paths, or
// without a search value, are skipped, so no searches gives an empty list.
QStringList productSearches(const FakeBackend &backend)
{
    QStringList searches;
    for (const FakeBackend::Request &request : backend.requests()) {
        // The new-sale screen lists products on the same path for its quick cards.
        const std::optional<QString> search = request.queryValue(u"search"_s);
        if (request.path == productsPath && search)
            searches.append(*search);
    }
    return searches;
}

// A product without a name adds an empty string, so list positions still match the products.
QStringList names(const QList<Product> &products)
{
    QStringList shown;
    for (const Product &record : products)
        shown.append(record.name.value_or(QString()));
    return shown;
}

// Only the name cells that currently exist are read, so on a large answer this counts the rows
// that are built, not all the records.
QStringList rowNames(const QWidget *view)
{
    QStringList shown;
    for (const sales::PickerNameCell *cell : view->findChildren<sales::PickerNameCell *>())
        shown.append(cell->text());
    return shown;
}

// Gives an empty string when the label is absent, so a comparison fails instead of dereferencing
// null.
QString productsMessage(const QWidget *view)
{
    const auto *label = view->findChild<QLabel *>(u"productsMessage"_s);
    return label ? label->text() : QString();
}

// Returns null when there are fewer than index + 1 matches. That lets QTRY_VERIFY poll until a row
// appears, and lets a test check that a button is absent.
template <class Widget> Widget *nth(const QWidget *view, const QString &name, int index = 0)
{
    const QList<Widget *> found = view->findChildren<Widget *>(name);
    return index < found.size() ? found.at(index) : nullptr;
}

// Null unless the cart holds exactly one row, so a second add fails the test as surely as no add.
// The pointer is into the cart's list and is only good until the cart changes.
const CartRow *onlyRow()
{
    const QList<CartRow> &rows = SalesPage::live()->cart().rows();
    return rows.size() == 1 ? &rows.first() : nullptr;
}

// A window with a page under the dialogs, and the live new-sale screen the pickers add to.
// The screen's own start-up requests are over before a test scripts its answers.
struct Screen
{
    // The env member is built before this body runs, so sign-in and navigation act on a live
    // environment. The sales page is created only after sign-in and after a plain page is put
    // under the dialogs.
    Screen()
    {
        testing::signInStore();
        env.navigator().replaceAll(new QWidget);
        salesPage = std::make_unique<SalesPage>();
        QTest::qWait(requestWindow);
    }

    // Declared before salesPage, so salesPage is destroyed first, while the environment it lives
    // in still exists.
    testing::UiTestEnvironment env;
    std::unique_ptr<SalesPage> salesPage;
};

} // namespace

class SalesDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // A quantity of one unit is proposed as "1,0". Selection and focus are polled because they
    // arrive only after the dialog has appeared.
    void weightDialogOpensWithTheQuantityReadyToBeReplaced()
    {
        Screen screen;
        ui::Overlay *overlay = kGModal::open(35.8, Quantity::fromUnits(1), [](Quantity) {});
        auto *modal = qobject_cast<kGModal *>(overlay->card());
        QCOMPARE(screen.env.topDialogTitle(), u"Balança"_s);
        QCOMPARE(modal->weightField()->text(), u"1,0"_s);
        QTRY_COMPARE(modal->weightField()->selectedText(), u"1,0"_s);
        QTRY_VERIFY(modal->weightField()->hasFocus());
    }

    // Typed digits fill the weight with three decimals. For example, "0355" shows "0,355", which
    // is 355 thousandths of a kilogram.
    void weightDialogHandsTheTypedWeightOver_data()
    {
        QTest::addColumn<QString>("typed"); // replaces the selected proposal; empty clears it
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("shown");
        // A Backspace over the selected proposal leaves the field empty, which the dialog refuses
        // with a message.
        QTest::addColumn<qint64>("grams"); // -1: no weight given, the dialog stays
        QTest::newRow("0,355 confirmed") << u"0355"_s << false << u"0,355"_s << qint64(355);
        QTest::newRow("0,355 by Enter") << u"0355"_s << true << u"0,355"_s << qint64(355);
        QTest::newRow("1,250") << u"1250"_s << false << u"1,250"_s << qint64(1250);
        QTest::newRow("zero is a weight") << u"0000"_s << false << u"0,000"_s << qint64(0);
        QTest::newRow("empty") << QString() << false << QString() << qint64(-1);
    }

    // Types or clears the field, then confirms by Enter or by the confirm button, and checks
    // either the one weight handed over or the refusal.
    void weightDialogHandsTheTypedWeightOver()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(QString, shown);
        QFETCH(qint64, grams);
        Screen screen;
        QList<Quantity> weights;
        // A QPointer lets the test see whether the overlay was deleted when the dialog closed.
        QPointer<ui::Overlay> overlay = kGModal::open(
            35.8, Quantity::fromUnits(1), [&weights](Quantity weight) { weights.append(weight); });
        auto *modal = qobject_cast<kGModal *>(overlay->card());
        ui::MoneyField *field = modal->weightField();
        // Typing before the proposal is selected would add to "1,0" instead of replacing it.
        QTRY_COMPARE(field->selectedText(), u"1,0"_s);
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), shown);

        if (byEnter)
            QTest::keyClick(field, Qt::Key_Return);
        else
            QTest::mouseClick(modal->findChild<QPushButton *>(u"weightConfirm"_s), Qt::LeftButton);

        auto *message = modal->findChild<QLabel *>(u"weightMessage"_s);
        // Refused: no callback, the overlay still exists, and the message is shown.
        if (grams < 0) {
            QVERIFY(weights.isEmpty());
            QVERIFY(!overlay.isNull());
            QVERIFY(message->isVisible());
            QCOMPARE(message->text(), u"Por favor, insira um valor"_s);
            return;
        }
        // Exactly one callback, carrying the typed weight, and every overlay is gone.
        QCOMPARE(weights.size(), 1);
        QCOMPARE(weights.first(), Quantity::fromThousandths(grams));
        QVERIFY(screen.env.overlays().overlays().isEmpty());
    }

    // Even with a weight already typed, closing hands nothing over.
    void weightDialogFecharGivesNoWeight()
    {
        Screen screen;
        QList<Quantity> weights;
        ui::Overlay *overlay = kGModal::open(
            35.8, Quantity::fromUnits(1), [&weights](Quantity weight) { weights.append(weight); });
        QTest::keyClicks(qobject_cast<kGModal *>(overlay->card())->weightField(), u"0355"_s);
        QTest::mouseClick(overlay->card()->findChild<QPushButton *>(u"weightClose"_s),
                          Qt::LeftButton);
        QVERIFY(screen.env.overlays().overlays().isEmpty());
        QVERIFY(weights.isEmpty());
    }

    // Amounts are in centavos. A maximum of 5000 reads "R$ 50,00" with a no-break space, typing
    // "5000" gives 50,00 and keeps Aplicar enabled, and "5001" gives 50,01, one centavo over,
    // which disables it.
    void discountDialogShowsItsMaximumAndFollowsTheField_data()
    {
        QTest::addColumn<qint64>("current"); // centavos
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<QString>("proposal");
        QTest::addColumn<QString>("maximumText");
        QTest::addColumn<QString>("typed"); // "-": untouched; empty: cleared
        QTest::addColumn<bool>("enabled");
        const QString fifty = u"Valor Máximo para Desconto: R$\u00A050,00"_s;
        QTest::newRow("no discount yet")
            << qint64(0) << qint64(5000) << u"0,00"_s << fifty << u"-"_s << true;
        QTest::newRow("the maximum itself")
            << qint64(0) << qint64(5000) << u"0,00"_s << fifty << u"5000"_s << true;
        QTest::newRow("a centavo above")
            << qint64(0) << qint64(5000) << u"0,00"_s << fifty << u"5001"_s << false;
        QTest::newRow("emptied counts as 0")
            << qint64(0) << qint64(5000) << u"0,00"_s << fifty << QString() << true;
        QTest::newRow("a row of 100,00 with 10,00 off")
            << qint64(1000) << qint64(9000) << u"10,00"_s
            << u"Valor Máximo para Desconto: R$\u00A090,00"_s << u"9001"_s << false;
        // The field shows the proposal ungrouped as "1500,00" while the maximum label groups
        // "2.000,00". The row checks that the field reads its own proposal as 1500,00.
        QTest::newRow("a proposal of 1.500,00 reads as itself")
            << qint64(150000) << qint64(200000) << u"1500,00"_s
            << u"Valor Máximo para Desconto: R$\u00A02.000,00"_s << u"-"_s << true;
        // Read as 0 had it been grouped, this proposal would pass.
        QTest::newRow("a proposal above the maximum")
            << qint64(150000) << qint64(100000) << u"1500,00"_s
            << u"Valor Máximo para Desconto: R$\u00A01.000,00"_s << u"-"_s << false;
    }

    // Opens the dialog with a current discount and a maximum and no reason, then checks the texts,
    // the disabled button before the dialog appears, and the button's state after typing.
    void discountDialogShowsItsMaximumAndFollowsTheField()
    {
        QFETCH(qint64, current);
        QFETCH(qint64, maximum);
        QFETCH(QString, proposal);
        QFETCH(QString, maximumText);
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        Screen screen;
        ui::Overlay *overlay = DiscountDialog::open(
            [](Money) {}, [](int) {}, [](const QString &) {}, Money::fromCentavos(current),
            Money::fromCentavos(maximum), QString());
        auto *dialog = qobject_cast<DiscountDialog *>(overlay->card());
        QCOMPARE(screen.env.topDialogTitle(), u"Desconto"_s);
        QCOMPARE(dialog->discountField()->text(), proposal);
        QCOMPARE(dialog->findChild<QLabel *>(u"discountMaximum"_s)->text(), maximumText);
        QCOMPARE(dialog->reasonField()->placeholderText(), u"Motivo do desconto"_s);
        // Checked once the dialog has appeared, not before.
        QVERIFY(!dialog->applyButton()->isEnabled());
        // Typing is done only once the proposal is selected, so typed digits replace it.
        QTRY_COMPARE(dialog->discountField()->selectedText(), proposal);

        if (typed.isEmpty())
            QTest::keyClick(dialog->discountField(), Qt::Key_Backspace);
        else if (typed != u"-"_s)
            QTest::keyClicks(dialog->discountField(), typed);
        // The button follows the field: at or under the maximum it is enabled, and above it is
        // disabled.
        QCOMPARE(dialog->applyButton()->isEnabled(), enabled);
    }

    // Applying calls the discount, then recalculate with 0, then the reason, in that order.
    // Closing calls none of them.
    void discountDialogHandsTheResultOverInOrder_data()
    {
        QTest::addColumn<QString>("typed"); // "-": untouched; empty: cleared
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("the proposal of 1.500,00 unchanged")
            << u"-"_s << u"Cliente antigo"_s << u"discountApply"_s
            << QStringList{u"discount 150000"_s, u"recalculate 0"_s, u"reason Cliente antigo"_s};
        QTest::newRow("a typed discount without reason")
            << u"2500"_s << QString() << u"discountApply"_s
            << QStringList{u"discount 2500"_s, u"recalculate 0"_s, u"reason "_s};
        QTest::newRow("emptied gives 0")
            << QString() << QString() << u"discountApply"_s
            << QStringList{u"discount 0"_s, u"recalculate 0"_s, u"reason "_s};
        QTest::newRow("Fechar") << u"2500"_s << u"Cliente antigo"_s << u"discountClose"_s
                                << QStringList();
    }

    // Each callback appends a line to one list, so the comparison checks both which callbacks ran
    // and their order.
    void discountDialogHandsTheResultOverInOrder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        QFETCH(QString, button);
        QFETCH(QStringList, calls);
        Screen screen;
        QStringList made;
        ui::Overlay *overlay = DiscountDialog::open(
            [&made](Money discount) {
                made.append(u"discount "_s + QString::number(discount.centavos()));
            },
            [&made](int value) { made.append(u"recalculate "_s + QString::number(value)); },
            [&made](const QString &text) { made.append(u"reason "_s + text); },
            Money::fromCentavos(150000), Money::fromCentavos(200000), u"Cliente"_s);
        auto *dialog = qobject_cast<DiscountDialog *>(overlay->card());
        QCOMPARE(dialog->reasonField()->text(), u"Cliente"_s);
        QTRY_COMPARE(dialog->discountField()->selectedText(), u"1500,00"_s);
        if (typed.isEmpty())
            QTest::keyClick(dialog->discountField(), Qt::Key_Backspace);
        else if (typed != u"-"_s)
            QTest::keyClicks(dialog->discountField(), typed);
        dialog->reasonField()->setText(reason);

        QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
        // The whole list is compared, so an extra or reordered call fails as surely as a missing
        // one.
        QCOMPARE(made, calls);
        QVERIFY(screen.env.overlays().overlays().isEmpty());
    }

    // The same 20-digit amount is typed or pasted into each dialog's field and must be cut. A
    // corrected amount typed over it must then go through.
    void aCutAmountIsTakenByNeitherButtonNorEnter_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("corrected"); // typed over the cut amount
        QTest::addColumn<QString>("booked");
        QTest::newRow("discount, typed, Aplicar")
            << u"discount"_s << false << false << u"2500"_s << u"discount 2500"_s;
        QTest::newRow("discount, pasted, Enter")
            << u"discount"_s << true << true << u"2500"_s << u"discount 2500"_s;
        QTest::newRow("weight, typed, Enter")
            << u"weight"_s << false << true << u"0355"_s << u"weight 355"_s;
        QTest::newRow("weight, pasted, CONFIRMAR")
            << u"weight"_s << true << false << u"0355"_s << u"weight 355"_s;
        // Enter finishes a paid sale only; the amount is taken by a method's button.
        QTest::newRow("payment, typed")
            << u"payment"_s << false << false << u"15025"_s << u"Dinheiro 15025"_s;
        QTest::newRow("payment, pasted")
            << u"payment"_s << true << true << u"15025"_s << u"Dinheiro 15025"_s;
    }

    // Builds one of three dialogs. Each branch fills in the field, the primary button and the card
    // that must stay on top, and payment is set only in the payment branch.
    void aCutAmountIsTakenByNeitherButtonNorEnter()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, pasted);
        QFETCH(bool, byEnter);
        QFETCH(QString, corrected);
        QFETCH(QString, booked);
        Screen screen;
        QStringList made;
        QPointer<ui::AlertDialog> card;
        ui::MoneyField *field = nullptr;
        QPushButton *primary = nullptr;
        SalesModal *payment = nullptr;
        if (dialog == u"discount"_s) {
            // The largest maximum: the cut amount is a discount the row could take.
            auto *discount = qobject_cast<DiscountDialog *>(
                DiscountDialog::open(
                    [&made](Money amount) {
                        made.append(u"discount "_s + QString::number(amount.centavos()));
                    },
                    [](int) {}, [](const QString &) {}, Money(),
                    Money::fromCentavos(999999999999999), QString())
                    ->card());
            field = discount->discountField();
            primary = discount->applyButton();
            card = discount;
        } else if (dialog == u"weight"_s) {
            auto *weight = qobject_cast<kGModal *>(
                kGModal::open(35.8, Quantity::fromUnits(1), [&made](Quantity typed) {
                    made.append(u"weight "_s + QString::number(typed.thousandths()));
                })->card());
            field = weight->weightField();
            primary = weight->findChild<QPushButton *>(u"weightConfirm"_s);
            card = weight;
        } else {
            // The methods answer is registered before the modal opens, so its request is answered
            // and the method buttons get built.
            screen.env.backend.on("GET", methodsPath, FakeBackend::json(200, methodsAnswer));
            Cart cart;
            // One product row of 35,80, so the payment modal has a sale to take an amount for.
            cart.addRow({u"Shampoo"_s, Quantity::fromUnits(1), Money::fromCentavos(3580), 9,
                         ItemType::Product, 0, Quantity::fromUnits(5), false});
            payment = qobject_cast<SalesModal *>(
                SalesModal::open([](QCoro::Task<bool>) {}, cart, 31, 31, 317, std::nullopt)
                    ->card());
            // The method buttons exist only once the methods answer has arrived.
            QTRY_VERIFY(payment->methodButton(u"Dinheiro"_s));
            field = payment->amountField();
            primary = payment->methodButton(u"Dinheiro"_s);
            card = payment;
        }
        // Focus and a full selection are awaited, so typed or pasted digits replace the proposal.
        QTRY_VERIFY(field->hasFocus());
        QTRY_COMPARE(field->selectedText(), field->text());
        const auto press = [&] {
            if (byEnter)
                QTest::keyClick(field, Qt::Key_Return);
            else
                QTest::mouseClick(primary, Qt::LeftButton);
        };
        // For the discount and weight dialogs the bookings are the callback lines. For payment
        // they are the session's entries, formatted as the method name and the centavos.
        const auto bookings = [&] {
            if (!payment)
                return made;
            QStringList entries;
            for (const PaymentEntry &entry : payment->session().entries())
                entries.append(entry.methodName + u' ' + QString::number(entry.amount.centavos()));
            return entries;
        };

        // Paste goes through the system clipboard and Ctrl+V, so both the typing path and the
        // paste path hit the limit.
        if (pasted) {
            QApplication::clipboard()->setText(u"12345678901234567890"_s);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(field, u"12345678901234567890"_s);
        }
        // The field shows its limit note in the window and the primary button is disabled.
        QVERIFY(screen.env.window->findChild<QLabel *>(u"moneyLimitNote"_s)->isVisible());
        QVERIFY(!primary->isEnabled());
        press();
        // For payment, both the method button and Enter are tried after press(), so neither may
        // take the cut amount.
        if (payment) {
            // Neither the method's button nor Enter.
            QTest::mouseClick(primary, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_Return);
        }
        // The card is still the top dialog and nothing was booked.
        QCOMPARE(screen.env.topDialog(), card.data());
        QCOMPARE(bookings(), QStringList());

        // Selects everything so the corrected amount replaces the cut one. For example, "2500"
        // books a discount of 2500 centavos, and "0355" books a weight of 355 thousandths.
        field->selectAll();
        QTest::keyClicks(field, corrected);
        QVERIFY(primary->isEnabled());
        // Payment books by its method button only, while the other dialogs use the same press as
        // before.
        if (payment)
            QTest::mouseClick(primary, Qt::LeftButton);
        else
            press();
        QCOMPARE(bookings(), QStringList{booked});
    }

    // One or two characters send no request. The third character sends the search, and each later
    // character sends another.
    void productSearchStartsAtTheThirdCharacter()
    {
        Screen screen;
        // 51 characters, one past the cut, so the row shows the first 50 followed by "...".
        const QString longName(51, u'x');
        screen.env.backend.on("GET", productsPath,
                              FakeBackend::json(200, content({product(3, u"Cera modeladora"_s, 5),
                                                              product(4, longName, 2)})));
        ui::Overlay *overlay = ModalProducts::open();
        auto *picker = qobject_cast<ModalProducts *>(overlay->card());
        QLineEdit *search = picker->searchField();
        QCOMPARE(search->placeholderText(), u"Pesquisar Produto"_s);
        QTRY_VERIFY(search->hasFocus());
        QCOMPARE(productsMessage(picker->listView()),
                 u"Digite o nome de um produto para pesquisar."_s);

        QTest::keyClicks(search, u"ce"_s);
        // Waits long enough for a request to have been sent, then proves none was.
        QTest::qWait(requestWindow);
        QVERIFY(productSearches(screen.env.backend).isEmpty());
        QCOMPARE(productsMessage(picker->listView()), u"Nenhum resultado encontrado"_s);

        QTest::keyClicks(search, u"r"_s);
        QTRY_COMPARE(productSearches(screen.env.backend), QStringList{u"cer"_s});
        QTest::keyClicks(search, u"a"_s);
        // Typing "a" after "cer" sends "cera" as a second search, kept in order after the first.
        QTRY_COMPARE(productSearches(screen.env.backend), (QStringList{u"cer"_s, u"cera"_s}));
        QTRY_VERIFY(!picker->listView()->isLoading());
        QTRY_COMPARE(rowNames(picker->listView()),
                     (QStringList{u"Cera modeladora"_s, QString(50, u'x') + u"..."_s}));
        // The price is formatted from the answer's "35.80", and the stock of 5 reads "Qtd. 5.0".
        QCOMPARE(nth<QLabel>(picker->listView(), u"pickerPrice"_s)->text(), u"R$\u00A035,80"_s);
        QCOMPARE(nth<QLabel>(picker->listView(), u"pickerStock"_s)->text(), u"Qtd. 5.0"_s);

        // Emptied, the field asks again; one or two characters show the last answer.
        search->clear();
        QCOMPARE(productsMessage(picker->listView()),
                 u"Digite o nome de um produto para pesquisar."_s);
        QTest::keyClicks(search, u"ce"_s);
        // The earlier rows come back without a new request, which the request count after the wait
        // confirms.
        QCOMPARE(rowNames(picker->listView()).size(), 2);
        QTest::qWait(requestWindow);
        QCOMPARE(productSearches(screen.env.backend).size(), 2);
    }

    // The cell's own text is checked for having no mnemonic, while the inner label must show the
    // name unchanged, "&" included.
    void aProductNamedWithAnAmpersandKeepsItAndTakesNoShortcutKey()
    {
        Screen screen;
        const QString name = u"Kit Shampoo & Condicionador Camomila"_s;
        screen.env.backend.on("GET", productsPath,
                              FakeBackend::json(200, content({product(5, name, 3)})));
        ui::Overlay *overlay = ModalProducts::open();
        auto *picker = qobject_cast<ModalProducts *>(overlay->card());
        QTest::keyClicks(picker->searchField(), u"kit"_s);
        QTRY_VERIFY(!picker->listView()->isLoading());
        QTRY_VERIFY(nth<sales::PickerNameCell>(picker->listView(), u"pickerName"_s));

        // PickerNameCell is the button of a row's name. Its text is what a shortcut key would be
        // taken from.
        const auto *cell = nth<sales::PickerNameCell>(picker->listView(), u"pickerName"_s);
        QCOMPARE(nth<QLabel>(picker->listView(), u"pickerNameText"_s)->text(), name);
        // Alt and the letter after an "&" would otherwise choose the product.
        QVERIFY(QKeySequence::mnemonic(cell->text()).isEmpty());
    }

    // A slower answer to "esc" must not overwrite the answer already shown for "esco".
    void anOlderAnswerNeverReplacesANewerOne()
    {
        Screen screen;
        // The first search's answer is held back until after the second's has arrived.
        screen.env.backend.setDelay([](const FakeBackend::Request &request) {
            return request.queryValue(u"search"_s) == u"esc"_s ? 800 : 0;
        });
        // The queued answers are listed in the order the searches are sent: two products for
        // "esc", then one for "esco".
        screen.env.backend.enqueue(FakeBackend::json(
            200,
            content({product(1, u"Escova de cabelo"_s, 4), product(2, u"Esmalte vermelho"_s, 9)})));
        screen.env.backend.enqueue(
            FakeBackend::json(200, content({product(1, u"Escova de cabelo"_s, 4)})));
        ui::Overlay *overlay = ModalProducts::open();
        auto *picker = qobject_cast<ModalProducts *>(overlay->card());

        QTest::keyClicks(picker->searchField(), u"esc"_s);
        // The first search must have been sent before the fourth letter is typed, so the two
        // requests really overlap.
        QTRY_COMPARE(productSearches(screen.env.backend).size(), 1);
        QTest::keyClicks(picker->searchField(), u"o"_s);
        QTRY_COMPARE(names(picker->filteredProducts()), QStringList{u"Escova de cabelo"_s});
        // Waits past the 800 ms delay with a margin, then checks that the late answer changed
        // neither the list nor the rows.
        QTest::qWait(800 + 2 * requestWindow);
        QCOMPARE(names(picker->filteredProducts()), QStringList{u"Escova de cabelo"_s});
        QTRY_COMPARE(rowNames(picker->listView()), QStringList{u"Escova de cabelo"_s});
    }

    // A stock of 3 caps the quantity at 3.0 after five plusses. With no stock, the quantity reads
    // 0.0 and nothing can be added. One minus from 1.0 reaches 0.0. A weighed product tapped by
    // name is added at 1.0 without the scale dialog.
    void productPickerAddsTheChosenQuantity_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<bool>("weighed");
        QTest::addColumn<int>("plusses");
        QTest::addColumn<int>("minuses");
        QTest::addColumn<QString>("tapped"); // "pickerAdd" or "pickerName"
        QTest::addColumn<QString>("shown");  // the quantity cell before the tap
        QTest::addColumn<qint64>("added");   // thousandths; -1: nothing added, the picker stays
        QTest::newRow("Adicionar at 1.0")
            << 5.0 << false << 0 << 0 << u"pickerAdd"_s << u"1.0"_s << qint64(1000);
        QTest::newRow("the name at 3.0")
            << 5.0 << false << 2 << 0 << u"pickerName"_s << u"3.0"_s << qint64(3000);
        QTest::newRow("no more than the stock of 3")
            << 3.0 << false << 5 << 0 << u"pickerAdd"_s << u"3.0"_s << qint64(3000);
        QTest::newRow("out of stock: Adicionar")
            << 0.0 << false << 2 << 0 << u"pickerAdd"_s << u"0.0"_s << qint64(-1);
        QTest::newRow("out of stock: the name")
            << 0.0 << false << 0 << 0 << u"pickerName"_s << u"0.0"_s << qint64(-1);
        QTest::newRow("lowered to 0")
            << 5.0 << false << 0 << 1 << u"pickerName"_s << u"0.0"_s << qint64(-1);
        QTest::newRow("a weighed product by name, unweighed")
            << 5.0 << true << 0 << 0 << u"pickerName"_s << u"1.0"_s << qint64(1000);
    }

    // Sets the quantity with plus and minus, taps "Adicionar" or the name, and checks either that
    // nothing happened or the single cart row in full.
    void productPickerAddsTheChosenQuantity()
    {
        QFETCH(double, stock);
        QFETCH(bool, weighed);
        QFETCH(int, plusses);
        QFETCH(int, minuses);
        QFETCH(QString, tapped);
        QFETCH(QString, shown);
        QFETCH(qint64, added);
        Screen screen;
        screen.env.backend.on(
            "GET", productsPath,
            FakeBackend::json(200, content({product(8, u"Cera modeladora"_s, stock, weighed)})));
        QPointer<ui::Overlay> overlay = ModalProducts::open();
        auto *picker = qobject_cast<ModalProducts *>(overlay->card());
        QTest::keyClicks(picker->searchField(), u"cera"_s);
        QTRY_COMPARE(rowNames(picker->listView()), QStringList{u"Cera modeladora"_s});
        QWidget *view = picker->listView();
        // The plus button is absent exactly when the product is weighed.
        QCOMPARE(nth<QPushButton>(view, u"pickerPlus"_s) == nullptr, weighed);
        for (int step = 0; step < plusses; ++step)
            QTest::mouseClick(nth<QPushButton>(view, u"pickerPlus"_s), Qt::LeftButton);
        for (int step = 0; step < minuses; ++step)
            QTest::mouseClick(nth<QPushButton>(view, u"pickerMinus"_s), Qt::LeftButton);
        QCOMPARE(nth<QLabel>(view, u"pickerQuantity"_s)->text(), shown);
        // "Adicionar" is enabled exactly when the row is expected to add something.
        QCOMPARE(nth<QPushButton>(view, u"pickerAdd"_s)->isEnabled(), added >= 0);

        // QAbstractButton covers both "Adicionar" and the name cell, which is itself a button.
        QTest::mouseClick(nth<QAbstractButton>(view, tapped), Qt::LeftButton);
        // Nothing added: the cart stays empty and the picker stays open.
        if (added < 0) {
            QVERIFY(SalesPage::live()->cart().isEmpty());
            QVERIFY(!overlay.isNull());
            return;
        }
        // No scale dialog: the picker adds and closes.
        QVERIFY(screen.env.overlays().overlays().isEmpty());
        const CartRow *row = onlyRow();
        QVERIFY(row);
        QCOMPARE(row->name, u"Cera modeladora"_s);
        QCOMPARE(row->quantity, Quantity::fromThousandths(added));
        QCOMPARE(row->amount, Money::fromCentavos(3580));
        QCOMPARE(row->itemId, qint64(8));
        QCOMPARE(row->itemType, ItemType::Product);
        QCOMPARE(row->courtesy, qint64(0));
        // The row keeps the product's stock as its available quantity, and its scale flag follows
        // capture_weight_on_scale.
        QCOMPARE(row->available, Quantity::fromNumber(stock));
        QCOMPARE(row->weightScale, weighed);
    }

    // A quantity raised on a row must survive the next search when that search answers with the
    // same product.
    void aChangedQuantityOutlivesTheSearch()
    {
        Screen screen;
        screen.env.backend.on(
            "GET", productsPath,
            FakeBackend::json(200, content({product(8, u"Cera modeladora"_s, 9)})));
        ui::Overlay *overlay = ModalProducts::open();
        auto *picker = qobject_cast<ModalProducts *>(overlay->card());
        QWidget *view = picker->listView();
        QTest::keyClicks(picker->searchField(), u"cer"_s);
        QTRY_COMPARE(rowNames(view), QStringList{u"Cera modeladora"_s});
        // Three plusses raise the quantity from 1.0 to 4.0.
        for (int step = 0; step < 3; ++step)
            QTest::mouseClick(nth<QPushButton>(view, u"pickerPlus"_s), Qt::LeftButton);
        QCOMPARE(nth<QLabel>(view, u"pickerQuantity"_s)->text(), u"4.0"_s);

        QTest::keyClicks(picker->searchField(), u"a"_s);
        // The second search is "cera". Its answer arrives during the wait, and the row still reads
        // 4.0 afterwards.
        QTRY_COMPARE(productSearches(screen.env.backend).size(), 2);
        QTest::qWait(requestWindow);
        QCOMPARE(nth<QLabel>(view, u"pickerQuantity"_s)->text(), u"4.0"_s);
    }

    // Confirming the scale adds 355 thousandths; closing it adds nothing.
    void aWeighedProductIsAddedAtTheWeightTyped_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<qint64>("added"); // -1: nothing
        QTest::newRow("CONFIRMAR") << u"weightConfirm"_s << qint64(355);
        QTest::newRow("FECHAR") << u"weightClose"_s << qint64(-1);
    }

    // "Adicionar" on a weighed product opens the scale dialog over the picker, and the weight
    // typed there becomes the row's quantity.
    void aWeighedProductIsAddedAtTheWeightTyped()
    {
        QFETCH(QString, button);
        QFETCH(qint64, added);
        Screen screen;
        screen.env.backend.on(
            "GET", productsPath,
            FakeBackend::json(200, content({product(9, u"Queijo minas"_s, 5, true)})));
        ui::Overlay *overlay = ModalProducts::open();
        auto *picker = qobject_cast<ModalProducts *>(overlay->card());
        QTest::keyClicks(picker->searchField(), u"que"_s);
        QTRY_COMPARE(rowNames(picker->listView()), QStringList{u"Queijo minas"_s});
        QTest::mouseClick(nth<QPushButton>(picker->listView(), u"pickerAdd"_s), Qt::LeftButton);

        auto *scale = qobject_cast<kGModal *>(screen.env.overlays().top()->card());
        QVERIFY(scale);
        // Two overlays: the picker, with the scale dialog on top of it.
        QCOMPARE(screen.env.overlays().overlays().size(), 2);
        QCOMPARE(scale->weightField()->text(), u"1,0"_s);
        QTRY_COMPARE(scale->weightField()->selectedText(), u"1,0"_s);
        QTest::keyClicks(scale->weightField(), u"0355"_s);
        QTest::mouseClick(scale->findChild<QPushButton *>(button), Qt::LeftButton);

        // Weighed or not, the picker closes with the scale.
        QVERIFY(screen.env.overlays().overlays().isEmpty());
        if (added < 0) {
            QVERIFY(SalesPage::live()->cart().isEmpty());
            return;
        }
        const CartRow *row = onlyRow();
        QVERIFY(row);
        QCOMPARE(row->quantity, Quantity::fromThousandths(added));
        QVERIFY(row->weightScale);
        QCOMPARE(row->amount, Money::fromCentavos(3580));
    }

    // The weight alone is valid, but at 129,90 per kilogram it prices the row past what a sale can
    // hold. The test expects an alert and an unchanged cart.
    void aWeightNoSaleCanCarryIsRefusedAndTheCartKept()
    {
        Screen screen;
        QJsonObject coffee =
            product(9, u"Café em grãos torra média Bourbon Amarelo (kg)"_s, 5, true);
        // The product's default price is replaced so the total overflows the sale limit.
        coffee.insert(u"amount"_s, u"129.90"_s);
        screen.env.backend.on("GET", productsPath, FakeBackend::json(200, content({coffee})));
        auto *picker = qobject_cast<ModalProducts *>(ModalProducts::open()->card());
        QTest::keyClicks(picker->searchField(), u"caf"_s);
        QTRY_COMPARE(rowNames(picker->listView()).size(), 1);
        QTest::mouseClick(nth<QPushButton>(picker->listView(), u"pickerAdd"_s), Qt::LeftButton);
        auto *scale = qobject_cast<kGModal *>(screen.env.overlays().top()->card());
        QVERIFY(scale);

        // The most the weight field takes: 999.999.999.999,999 kg at R$ 129,90.
        scale->weightField()->clear();
        QTest::keyClicks(scale->weightField(), u"999999999999999"_s);
        QTest::mouseClick(scale->findChild<QPushButton *>(u"weightConfirm"_s), Qt::LeftButton);

        QTRY_COMPARE(screen.env.topDialogTitle(),
                     u"Valor acima do máximo permitido para uma venda."_s);
        QVERIFY(SalesPage::live()->cart().isEmpty());
    }

    // The ids follow the answer's order. Matching ignores case, accented capitals included, but
    // does not fold accents. A digit matches ids containing it, so "2" finds 12 and 21. The record
    // without a name is listed only when nothing is typed.
    void serviceFilterMatchesNameOrId_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<qint64>>("found");
        QTest::newRow("nothing typed") << QString() << QList<qint64>{12, 7, 21, 30};
        QTest::newRow("capitals") << u"CORTE"_s << QList<qint64>{12};
        QTest::newRow("accented capitals") << u"HIDRATAÇÃO"_s << QList<qint64>{7};
        QTest::newRow("a name in capitals") << u"escova"_s << QList<qint64>{21};
        QTest::newRow("accents are not folded") << u"hidratacao"_s << QList<qint64>{};
        QTest::newRow("by id") << u"2"_s << QList<qint64>{12, 21};
        QTest::newRow("no match") << u"manicure"_s << QList<qint64>{};
    }

    // Services are loaded when the picker opens, with no search. Filtering is checked right after
    // typing, so the filter applies at once, without a request.
    void serviceFilterMatchesNameOrId()
    {
        QFETCH(QString, typed);
        QFETCH(QList<qint64>, found);
        Screen screen;
        // A record with an id and a price but no name, which the unfiltered list must still
        // include.
        QJsonObject nameless{{u"id"_s, 30}, {u"amount"_s, u"10.00"_s}};
        screen.env.backend.on(
            "GET", servicesPath,
            FakeBackend::json(
                200, content({service(12, u"Corte feminino"_s), service(7, u"Hidratação capilar"_s),
                              service(21, u"ESCOVA"_s), nameless})));
        ui::Overlay *overlay = ModalServices::open();
        auto *picker = qobject_cast<ModalServices *>(overlay->card());
        QCOMPARE(picker->searchField()->placeholderText(), u"Pesquisar Serviço"_s);
        QTRY_COMPARE(picker->filteredServices().size(), 4);

        QTest::keyClicks(picker->searchField(), typed);
        QCOMPARE(picker->searchField()->text(), typed);
        QList<qint64> ids;
        // A service without an id would read as 0.
        for (const Service &record : picker->filteredServices())
            ids.append(record.id.value_or(0));
        QCOMPARE(ids, found);
        QTRY_VERIFY(!picker->listView()->isLoading());
        QCOMPARE(rowNames(picker->listView()).size(), found.size());
    }

    // Services show whole quantities ("1", not "1.0") and have no stock limit, so eleven plusses
    // reach 12. At 0, nothing is added by either tap.
    void servicePickerAddsTheChosenQuantity_data()
    {
        QTest::addColumn<std::optional<qint64>>("courtesyId");
        QTest::addColumn<int>("plusses");
        QTest::addColumn<int>("minuses");
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("added"); // thousandths; -1: nothing added, the picker stays
        QTest::newRow("unavailable, at 1")
            << std::optional<qint64>() << 0 << 0 << u"pickerAdd"_s << u"1"_s << qint64(1000);
        QTest::newRow("with its courtesy, at 3")
            << std::optional<qint64>(7) << 2 << 0 << u"pickerAdd"_s << u"3"_s << qint64(3000);
        QTest::newRow("no limit") << std::optional<qint64>() << 11 << 0 << u"pickerName"_s
                                  << u"12"_s << qint64(12000);
        QTest::newRow("lowered to 0: Adicionar")
            << std::optional<qint64>() << 0 << 2 << u"pickerAdd"_s << u"0"_s << qint64(-1);
        QTest::newRow("lowered to 0: the name")
            << std::optional<qint64>() << 0 << 1 << u"pickerName"_s << u"0"_s << qint64(-1);
    }

    // Services loaded on open need no search. The row is checked for the service type, a courtesy
    // of the courtesy_id or 0, no available quantity, and no scale.
    void servicePickerAddsTheChosenQuantity()
    {
        QFETCH(std::optional<qint64>, courtesyId);
        QFETCH(int, plusses);
        QFETCH(int, minuses);
        QFETCH(QString, tapped);
        QFETCH(QString, shown);
        QFETCH(qint64, added);
        Screen screen;
        screen.env.backend.on(
            "GET", servicesPath,
            FakeBackend::json(200, content({service(5, u"Corte masculino"_s, courtesyId)})));
        QPointer<ui::Overlay> overlay = ModalServices::open();
        auto *picker = qobject_cast<ModalServices *>(overlay->card());
        QWidget *view = picker->listView();
        QTRY_COMPARE(rowNames(view), QStringList{u"Corte masculino"_s});
        for (int step = 0; step < plusses; ++step)
            QTest::mouseClick(nth<QPushButton>(view, u"pickerPlus"_s), Qt::LeftButton);
        for (int step = 0; step < minuses; ++step)
            QTest::mouseClick(nth<QPushButton>(view, u"pickerMinus"_s), Qt::LeftButton);
        QCOMPARE(nth<QLabel>(view, u"pickerQuantity"_s)->text(), shown);
        QCOMPARE(nth<QLabel>(view, u"pickerPrice"_s)->text(), u"R$\u00A080,00"_s);

        QTest::mouseClick(nth<QAbstractButton>(view, tapped), Qt::LeftButton);
        if (added < 0) {
            QVERIFY(SalesPage::live()->cart().isEmpty());
            QVERIFY(!overlay.isNull());
            return;
        }
        QVERIFY(screen.env.overlays().overlays().isEmpty());
        const CartRow *row = onlyRow();
        QVERIFY(row);
        QCOMPARE(row->name, u"Corte masculino"_s);
        QCOMPARE(row->quantity, Quantity::fromThousandths(added));
        QCOMPARE(row->amount, Money::fromCentavos(8000));
        QCOMPARE(row->itemId, qint64(5));
        QCOMPARE(row->itemType, ItemType::Service);
        QCOMPARE(row->courtesy, courtesyId.value_or(0));
        // A default Quantity, so a service row carries no stock.
        QCOMPARE(row->available, Quantity());
        QVERIFY(!row->weightScale);
    }
    // Products are cut by character count, to 50 characters followed by "...". Services keep their
    // full text but are wider than their column. In both cases the full name is expected in a tip
    // only when the name is cut.
    void aCutNameShowsWholeInATip_data()
    {
        QTest::addColumn<bool>("products");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("cut");
        const QString longProduct =
            u"Maria Conceição D’Ávila & Filhos — Estética Albuquerque: Kit “Noiva” Completo"_s;
        QTest::newRow("a product past 50 characters")
            << true << longProduct << longProduct.first(50) + u"..."_s << true;
        QTest::newRow("a short product")
            << true << u"Cera “Matte” & Brilho"_s << u"Cera “Matte” & Brilho"_s << false;
        const QString longService =
            u"Pacote Dia da Noiva — Maria Conceição D’Ávila & Filhos: Penteado, Maquiagem "
            u"Profissional, Manicure & Pedicure com Esmaltação em Gel, Design de Sobrancelhas e "
            u"Hidratação Capilar Profunda “Albuquerque”"_s;
        QTest::newRow("a service wider than its column")
            << false << longService << longService << true;
        QTest::newRow("a short service")
            << false << u"Corte & Escova — D’Ávila"_s << u"Corte & Escova — D’Ávila"_s << false;
    }

    // The window size is fixed, so the width of the service column, and whether a service name
    // fits, do not depend on the screen.
    void aCutNameShowsWholeInATip()
    {
        QFETCH(bool, products);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(bool, cut);
        Screen screen;
        screen.env.window->resize(1366, 768);
        QWidget *view = nullptr;
        if (products) {
            screen.env.backend.on("GET", productsPath,
                                  FakeBackend::json(200, content({product(5, name, 3)})));
            auto *picker = qobject_cast<ModalProducts *>(ModalProducts::open()->card());
            // Products need a three-character search before rows appear. The service list fills as
            // soon as it opens.
            QTest::keyClicks(picker->searchField(), u"mar"_s);
            view = picker->listView();
        } else {
            screen.env.backend.on("GET", servicesPath,
                                  FakeBackend::json(200, content({service(5, name)})));
            view = qobject_cast<ModalServices *>(ModalServices::open()->card())->listView();
        }
        QTRY_VERIFY(nth<QLabel>(view, u"pickerNameText"_s));
        QTRY_VERIFY(!qobject_cast<sales::PickerListView *>(view)->isLoading());
        QLabel *label = nth<QLabel>(view, u"pickerNameText"_s);
        QTRY_VERIFY(label->isVisible());

        QCOMPARE(label->text(), shown);
        // A name that is not cut has no tip, read here as an empty string.
        QCOMPARE(testing::tipAt(label), cut ? name : QString());
        // A name, cut or not, leaves the row's button in the list.
        const QWidget *add = nth<QWidget>(view, u"pickerAdd"_s);
        // The grandparent of the button is the area the rows are drawn in. The button's right edge
        // must lie inside it.
        const QWidget *viewport = add->parentWidget()->parentWidget();
        QVERIFY(add->mapTo(viewport, QPoint(add->width(), 0)).x() <= viewport->width());
    }

    // Covers four ways of reaching a row of the 5000: showRow, dragging the scroll bar to its end,
    // Down from the search field, and Tab through the rows.
    void aLargeAnswerScrollsToTheProductChosen_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("how"); // "scroll bar", "showRow", "Down", "Tab"
        QTest::newRow("the first") << 0 << u"showRow"_s;
        QTest::newRow("one far down") << 3172 << u"showRow"_s;
        QTest::newRow("the last, at the scroll bar's end") << largeAnswer - 1 << u"scroll bar"_s;
        QTest::newRow("Down past the screen, then Enter") << 30 << u"Down"_s;
        QTest::newRow("Tab past the screen, then Space") << 15 << u"Tab"_s;
    }

    // Reaches the row by the given way, checks that it is fully on screen with its own name, code
    // and tip, then adds it by Enter, Space or a click.
    void aLargeAnswerScrollsToTheProductChosen()
    {
        QFETCH(int, row);
        QFETCH(QString, how);
        Screen screen;
        screen.env.backend.on("GET", productsPath, FakeBackend::json(200, largeProducts()));
        ui::Overlay *overlay = ModalProducts::open();
        auto *picker = qobject_cast<ModalProducts *>(overlay->card());
        auto *view = picker->listView();
        QTest::keyClicks(picker->searchField(), u"mar"_s);
        // Ten seconds, since filling 5000 records can take longer than the default wait.
        QTRY_COMPARE_WITH_TIMEOUT(picker->filteredProducts().size(), largeAnswer, 10'000);
        QTRY_VERIFY(!view->isLoading());
        QTRY_VERIFY(view->rowsArea());
        // What is on screen is built, not the whole answer.
        QVERIFY(rowNames(view).size() < 20);
        // A built cell shows the cut name passed through ui::buttonCaption, as compared here for
        // row 0.
        QCOMPARE(rowNames(view).first(),
                 ui::buttonCaption(ProductPickerRows::shownName(largeName(0))));
        QScrollBar *bar = view->rowsArea()->verticalScrollBar();
        // A positive maximum means the rows are taller than the area, so there is something to
        // scroll.
        QTRY_VERIFY(bar->maximum() > 0);

        QWidget *add = nullptr;
        if (how == u"showRow"_s) {
            // showRow is expected to succeed and bring the row's cells into being, so its
            // "Adicionar" can be fetched.
            QVERIFY(view->showRow(row));
            add = view->rowCell(row, u"pickerAdd"_s);
        } else if (how == u"scroll bar"_s) {
            bar->setValue(bar->maximum());
            add = view->rowCell(row, u"pickerAdd"_s);
        } else if (how == u"Down"_s) {
            // row + 1 presses: the first Down makes row 0 current, so the last press leaves the
            // chosen row current.
            for (int step = 0; step <= row; ++step)
                QTest::keyClick(picker->searchField(), Qt::Key_Down);
            QCOMPARE(view->currentRow(), row);
        } else {
            // The window must be active before focus moves by Tab.
            QWidget *name = view->rowCell(0, u"pickerName"_s);
            QVERIFY(QTest::qWaitForWindowActive(name->window()));
            name->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), name);
            // Each row: its name, minus, plus and "Adicionar".
            for (int step = 0; step < 4 * row + 3; ++step)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), view->rowCell(row, u"pickerAdd"_s));
        }

        // The row chosen is on screen, with its own texts.
        auto *name = qobject_cast<QAbstractButton *>(view->rowCell(row, u"pickerName"_s));
        QVERIFY(name);
        QTRY_VERIFY(name->isVisible());
        const QWidget *viewport = view->rowsArea()->viewport();
        const QRect shown(name->mapTo(viewport, QPoint(0, 0)), name->size());
        // The name cell's whole rectangle lies inside the viewport, not just a part of it.
        QVERIFY2(viewport->rect().contains(shown), "the row chosen is scrolled into view");
        QCOMPARE(name->findChild<QLabel *>(u"pickerNameText"_s)->text(),
                 ProductPickerRows::shownName(largeName(row)));
        // The code cell shows "COD: " followed by the row's id, for example 103172 for row 3172.
        QCOMPARE(name->findChild<QLabel *>(u"pickerCode"_s)->text(),
                 u"COD: %1"_s.arg(largeId(row)));
        QCOMPARE(testing::tipAt(name->findChild<QLabel *>(u"pickerNameText"_s)), largeName(row));

        // add is set only for showRow and the scroll bar, the two ways that end with a mouse
        // click.
        if (how == u"Down"_s)
            QTest::keyClick(picker->searchField(), Qt::Key_Return);
        else if (how == u"Tab"_s)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        else
            QTest::mouseClick(add, Qt::LeftButton);
        QTRY_VERIFY(onlyRow());
        QCOMPARE(onlyRow()->name, largeName(row));
        QCOMPARE(onlyRow()->itemId, largeId(row));
        // Picked without plus or minus, the product is added at one unit.
        QCOMPARE(onlyRow()->quantity, Quantity::fromUnits(1));
    }

    // Rows far down are built only when scrolled to. The quantity raised on row 2000 must stay
    // with that product as rows are rebuilt.
    void aQuantityChangedFarDownStaysWithItsProduct()
    {
        Screen screen;
        screen.env.backend.on("GET", productsPath, FakeBackend::json(200, largeProducts()));
        auto *picker = qobject_cast<ModalProducts *>(ModalProducts::open()->card());
        auto *view = picker->listView();
        QTest::keyClicks(picker->searchField(), u"mar"_s);
        QTRY_COMPARE_WITH_TIMEOUT(picker->filteredProducts().size(), largeAnswer, 10'000);
        QTRY_VERIFY(view->rowsArea());
        // Row 2000 starts at 1.0, and one plus makes it 2.0.
        QVERIFY(view->showRow(2000));
        QTest::mouseClick(view->rowCell(2000, u"pickerPlus"_s), Qt::LeftButton);
        QCOMPARE(qobject_cast<QLabel *>(view->rowCell(2000, u"pickerQuantity"_s))->text(),
                 u"2.0"_s);

        // Scrolled away and back, each row shows its own quantity.
        QVERIFY(view->showRow(0));
        QCOMPARE(qobject_cast<QLabel *>(view->rowCell(0, u"pickerQuantity"_s))->text(), u"1.0"_s);
        QVERIFY(view->showRow(2001));
        QCOMPARE(qobject_cast<QLabel *>(view->rowCell(2001, u"pickerQuantity"_s))->text(),
                 u"1.0"_s);
        QCOMPARE(qobject_cast<QLabel *>(view->rowCell(2000, u"pickerQuantity"_s))->text(),
                 u"2.0"_s);
        // Row 2000's product is added with the quantity 2 it was given before scrolling away.
        QTest::mouseClick(view->rowCell(2000, u"pickerAdd"_s), Qt::LeftButton);
        QTRY_VERIFY(onlyRow());
        QCOMPARE(onlyRow()->itemId, largeId(2000));
        QCOMPARE(onlyRow()->quantity, Quantity::fromUnits(2));
    }

    // Starts from a 5000-row answer for "mar". Each further letter must send a search, and the
    // late answer to "mari" must not replace the one-row answer to "maria".
    void typingOverALargeAnswerSendsTheSearchAndDropsAStaleAnswer()
    {
        Screen screen;
        // The large answer to "mari" comes last, after the one to "maria".
        screen.env.backend.setDelay([](const FakeBackend::Request &request) {
            return request.queryValue(u"search"_s) == u"mari"_s ? 1500 : 0;
        });
        // Queued in the order the searches are sent: a large answer for "mar", another for "mari",
        // and one product for "maria".
        screen.env.backend.enqueue(FakeBackend::json(200, largeProducts()));
        screen.env.backend.enqueue(FakeBackend::json(200, largeProducts()));
        screen.env.backend.enqueue(
            FakeBackend::json(200, content({product(77, u"Maria “Mole” & Cia — Pão-de-ló"_s, 3)})));
        auto *picker = qobject_cast<ModalProducts *>(ModalProducts::open()->card());
        auto *view = picker->listView();
        QTest::keyClicks(picker->searchField(), u"mar"_s);
        QTRY_COMPARE_WITH_TIMEOUT(picker->filteredProducts().size(), largeAnswer, 10'000);
        QTRY_VERIFY(view->rowsArea());

        // Each keystroke over the large answer sends its search.
        QTest::keyClicks(picker->searchField(), u"i"_s);
        QTRY_COMPARE(productSearches(screen.env.backend), (QStringList{u"mar"_s, u"mari"_s}));
        QTest::keyClicks(picker->searchField(), u"a"_s);
        QTRY_COMPARE(productSearches(screen.env.backend),
                     (QStringList{u"mar"_s, u"mari"_s, u"maria"_s}));
        // The one-row answer to "maria" is shown while the answer to "mari" is still held back.
        QTRY_COMPARE(rowNames(view),
                     QStringList{ui::buttonCaption(u"Maria “Mole” & Cia — Pão-de-ló"_s)});

        // The answer to "mari" arrives after the newer one and is dropped.
        QTest::qWait(1500 + 2 * requestWindow);
        QCOMPARE(picker->filteredProducts().size(), 1);
        QCOMPARE(rowNames(view),
                 QStringList{ui::buttonCaption(u"Maria “Mole” & Cia — Pão-de-ló"_s)});
        // Adding row 0 must add product 77, not a record from the stale answer.
        QTest::mouseClick(view->rowCell(0, u"pickerAdd"_s), Qt::LeftButton);
        QTRY_VERIFY(onlyRow());
        QCOMPARE(onlyRow()->itemId, qint64(77));
    }

    // The service list is loaded on open, so 5000 services arrive with no search typed, and only a
    // few rows are built.
    void aLargeServiceListScrollsToTheServiceChosen()
    {
        Screen screen;
        QJsonArray services;
        for (int row = 0; row < largeAnswer; ++row)
            services.append(service(largeId(row), largeName(row)));
        screen.env.backend.on("GET", servicesPath, FakeBackend::json(200, content(services)));
        auto *picker = qobject_cast<ModalServices *>(ModalServices::open()->card());
        auto *view = picker->listView();
        QTRY_COMPARE_WITH_TIMEOUT(picker->filteredServices().size(), largeAnswer, 10'000);
        QTRY_VERIFY(view->rowsArea());
        QVERIFY(rowNames(view).size() < 20);
        QVERIFY(view->showRow(4000));
        // Row 4000 goes from 1 to 2, and tapping its name adds that service at two units.
        QTest::mouseClick(view->rowCell(4000, u"pickerPlus"_s), Qt::LeftButton);
        QCOMPARE(qobject_cast<QLabel *>(view->rowCell(4000, u"pickerQuantity"_s))->text(), u"2"_s);
        QTest::mouseClick(view->rowCell(4000, u"pickerName"_s), Qt::LeftButton);
        QTRY_VERIFY(onlyRow());
        QCOMPARE(onlyRow()->name, largeName(4000));
        QCOMPARE(onlyRow()->itemId, largeId(4000));
        QCOMPARE(onlyRow()->quantity, Quantity::fromUnits(2));
    }
};

// QTEST_MAIN creates the application the widgets need and runs each private slot as a test. The
// moc include supplies the meta-object of this Q_OBJECT class declared in the .cpp.
QTEST_MAIN(SalesDialogsTest)
#include "tst_sales_dialogs.moc"
