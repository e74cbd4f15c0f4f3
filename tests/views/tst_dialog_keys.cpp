/*
 * A Qt Test suite that drives the app's dialogs from the keyboard and mouse, the way an operator
 * would, against a fake backend. Shop signs the client in, registers a canned answer for every
 * path the dialogs reach, and keeps weak pointers to the sales page, the payment dialog and an
 * opener dialog. dialogCases describes each dialog: how to open it, which widget should get the
 * focus, how to fill it so its primary action is enabled or disabled, and how to tell that the
 * action ran. The data-driven slots turn these cases into rows through addCases and check focus on
 * open, Enter with the action enabled and disabled, Escape, and a click on the card's margin.
 * Three further slots cover paying a sale by keyboard, Enter in the postal code field, and
 * choosing a picker's second result with Down, Down, Enter.
 */
#include "app/views/cashier/entry_page.h"
#include "app/views/cashier/open_register_flow.h"
#include "app/views/customers/customer_show.h"
#include "app/views/customers/modal_sales_type.h"
#include "app/views/home_page/home_page.h"
#include "app/views/login_page/login_page.h"
#include "app/views/materials/mymaterials.h"
#include "app/views/products/products.h"
#include "app/views/products/products_list_view.h"
#include "app/views/sales/card_item.h"
#include "app/views/sales/cart_table.h"
#include "app/views/sales/credit_dialog.h"
#include "app/views/sales/sales_list_view.h"
#include "app/views/sales/sales_modal.h"
#include "app/views/sales/sales_page.h"
#include "app/views/sales/sales_show.h"
#include "app/views/schedule/appointment_details.h"
#include "app/views/schedule/appointment_new.h"
#include "app/views/set_company/company_selection_dialog.h"
#include "app/widgets/velmiran_submit_button.h"
#include "app/widgets/velmiran_text_form_field.h"
#include "services/storage/signed_in_state.h"
#include "support/sign_in_answers.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"
#include "ui/money_field.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// Paths the fake backend answers in Shop; tests look for requests to them through Shop::sent.
// Several carry the fixture ids: 318 is the cashier the register check returns and setCashierID
// stores, 9041 the listed sale, 4822 the id the sale POST answers with, 1204 the shown appointment
// and 2101 the first product.
const QString productsPath = u"/cms/v1/products/list"_s;
const QString servicesPath = u"/cms/v1/services/list"_s;
const QString checkPath = u"/cms/v1/cashiers/check_cashier"_s;
const QString usersPath = u"/cms/v1/users/list"_s;
const QString contactsPath = u"/cms/v1/contacts/list"_s;
const QString methodsPath = u"/cms/v1/payment_methods/list"_s;
const QString brandsPath = u"/cms/v1/payment_method_flags/list"_s;
const QString salePostPath = u"/cms/v1/pos"_s;
const QString openingPath = u"/cms/v1/cashiers"_s;
const QString materialsPath = u"/materials"_s;
const QString passwordPath = u"/cms/v1/users/change_password"_s;
const QString entriesPath = u"/cms/v1/cashiers/318/entries"_s;
const QString entryPostPath = u"/cms/v1/entries"_s;
const QString salesListPath = u"/cms/v1/sales/list"_s;
const QString cancelPath = u"/cms/v1/pos/9041"_s;
const QString postedSalePath = u"/cms/v1/sales/4822"_s;
const QString changeUnitPath = u"/cms/v1/users/change_company"_s;
const QString appointmentsPath = u"/appointments"_s;
const QString shownAppointmentPath = u"/appointments/1204"_s;
const QString adjustPath = u"/cms/v1/adjusts/2101"_s;
const QString statesPath = u"/cms/v1/states/list"_s;
const QString newContactPath = u"/cms/v1/contacts"_s;

// Serialises an object without whitespace; every canned JSON body below is built through this
// function.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Wraps a value as {"content": value}, the envelope most cms paths answer with; materials and
// appointments are served through compact alone, without it.
QByteArray content(const QJsonValue &value)
{
    return compact(QJsonObject{{u"content"_s, value}});
}

// A salon's catalogue and people, named as real ones are, no pictures so that nothing leaves
// the machine.
QJsonObject product(qint64 id, const QString &name, const QString &price, double stock,
                    bool weighed)
{
    // Price is a decimal string; capture_weight_on_scale marks a product sold by weight, which the
    // weight case relies on to reach the scale dialog.
    return {{u"id"_s, id},
            {u"name"_s, name},
            {u"amount"_s, price},
            {u"available"_s, stock},
            {u"capture_weight_on_scale"_s, weighed}};
}

// The third product is the weighed one, with a fractional stock; the weight case opens its quick
// card, and the Down, Down, Enter test expects the second product's name.
const QJsonArray products{
    product(2101, u"Shampoo Hidratante Camomila & Aloe Vera 300 ml"_s, u"34.90"_s, 40, false),
    product(2102, u"Shampoo Reconstrução Óleo de Argan & Queratina 1 L"_s, u"1289.90"_s, 12, false),
    product(2103, u"Café em grãos torra média & moagem fina (kg)"_s, u"89.90"_s, 12.35, true),
};

QJsonObject service(qint64 id, const QString &name, const QString &price)
{
    // Every service is served with available set to 1.
    return {{u"id"_s, id}, {u"name"_s, name}, {u"amount"_s, price}, {u"available"_s, 1}};
}

// The first service, at 1480.00, is both the row pageWithARow puts in the cart and the single item
// of the listed sale.
const QJsonArray services{
    service(31, u"Escova Progressiva & Hidratação Profunda com Óleo de Coco"_s, u"1480.00"_s),
    service(32, u"Coloração Raiz & Matização — Cabelos Longos"_s, u"280.00"_s),
    service(33, u"Manicure & Pedicure com Esmaltação em Gel"_s, u"95.00"_s),
};

QJsonObject user(qint64 id, const QString &name)
{
    // Every user has the PROFESSIONAL profile, and the professional picker cases wait for all
    // three as results.
    return {{u"id"_s, id}, {u"name"_s, name}, {u"profile"_s, u"PROFESSIONAL"_s}};
}

const QJsonArray users{
    user(41, u"Conceição Aparecida Gonçalves"_s),
    user(44, u"João Vitor Magalhães Araújo"_s),
    user(47, u"Lúcia Helena Damasceno Brandão"_s),
};

// Both short names start with "Mari", which is why the customer picker cases type "Mari" and wait
// for 2 results.
const QJsonArray contacts{
    QJsonObject{{u"id"_s, 905}, {u"short_name"_s, u"Maria Aparecida dos Santos Oliveira"_s}},
    QJsonObject{{u"id"_s, 911}, {u"short_name"_s, u"Mariângela Conceição & Filhos Ltda."_s}},
};

// Eight brands with ids 100 to 107 and names numbered 0 to 7; the card case clicks the tile at
// index 2.
QJsonArray brands()
{
    QJsonArray shown;
    for (int index = 0; index < 8; ++index)
        shown.append(QJsonObject{{u"id"_s, 100 + index}, {u"name"_s, u"Bandeira %1"_s.arg(index)}});
    return shown;
}

QJsonObject saleOfTheList()
{
    // A finished sale of 1480.00 on register 318 with one service item; it answers the sales list,
    // the GET of sale 9041 and the GET of postedSalePath alike.
    return {{u"id"_s, 9041},
            {u"status"_s, u"DONE"_s},
            {u"total"_s, u"1480.00"_s},
            {u"discount"_s, u"0.00"_s},
            {u"created_at"_s, u"2026-12-16T09:05:00.000-03:00"_s},
            {u"cashier_id"_s, 318},
            {u"salesman"_s, QJsonObject{{u"id"_s, 41}, {u"name"_s, u"Conceição Gonçalves"_s}}},
            {u"sale_items"_s, QJsonArray{QJsonObject{{u"item_type"_s, u"Service"_s},
                                                     {u"item_name"_s, services.at(0)[u"name"_s]},
                                                     {u"qty"_s, u"1.0"_s},
                                                     {u"price"_s, u"1480.00"_s}}}}};
}

// Appointment 1204, late: João serves the first service to Maria.
QJsonObject shownAppointment()
{
    // The ids tie into the other fixtures: customer 905 is the first contact, professional 44 the
    // second user, service 31 the first service and creator 41 the first user.
    return {{u"id"_s, 1204},
            {u"customer_id"_s, 905},
            {u"customer_name"_s, contacts.at(0)[u"short_name"_s]},
            {u"professional_id"_s, 44},
            {u"service_id"_s, 31},
            {u"created_by_id"_s, 41},
            {u"status"_s, u"SCHEDULED"_s},
            {u"started_at"_s, u"2024-05-02T13:00:00.000Z"_s},
            {u"ended_at"_s, u"2024-05-02T14:00:00.000Z"_s},
            {u"created_at"_s, u"2024-04-30T23:15:00.000Z"_s}};
}

// The signed-in client against a backend that answers every screen these dialogs are opened
// from, with a register open or none.
struct Shop
{
    // Signs the store in, sets pickup ID 7, registers one answer per path and method, then stores
    // cashier 318. With registerOpen false the register check answers with a null content; the
    // opening case is built that way and expects the "Abrir Caixa" dialog.
    explicit Shop(bool registerOpen = true)
    {
        testing::signInStore();
        SignedInState::setPickupID(7);
        FakeBackend &backend = env.backend;
        backend.on("GET", productsPath, FakeBackend::json(200, content(products)));
        backend.on("GET", servicesPath, FakeBackend::json(200, content(services)));
        // The open register answered when registerOpen is true: id 318, opened with 1500.00.
        const QJsonValue open = QJsonObject{{u"id"_s, 318},
                                            {u"created_at"_s, u"2026-12-16T08:15:42.318Z"_s},
                                            {u"start_amount"_s, u"1500.00"_s}};
        // Answers must be registered before any page is created, since pages start their requests
        // as soon as they exist.
        backend.on("GET", checkPath,
                   FakeBackend::json(200, content(registerOpen ? open : QJsonValue())));
        backend.on("GET", usersPath, FakeBackend::json(200, content(users)));
        backend.on("GET", contactsPath,
                   FakeBackend::json(200, content(QJsonObject{{u"contacts"_s, contacts}})));
        backend.on("GET", methodsPath,
                   FakeBackend::json(
                       200, content(QJsonArray{
                                QJsonObject{{u"id"_s, 1}, {u"name"_s, u"Dinheiro"_s}},
                                QJsonObject{{u"id"_s, 3}, {u"name"_s, u"Cartão de Crédito"_s}},
                            })));
        backend.on("GET", brandsPath, FakeBackend::json(200, content(brands())));
        backend.on("POST", salePostPath,
                   FakeBackend::json(201, content(QJsonObject{{u"id"_s, 4822}})));
        backend.on("POST", openingPath, FakeBackend::json(201, "{}"));
        backend.on("GET", materialsPath,
                   FakeBackend::json(200, compact(QJsonObject{{u"materials"_s, QJsonArray()}})));
        backend.on("POST", materialsPath, FakeBackend::json(200, "{}"));
        backend.on("POST", passwordPath, FakeBackend::json(201, "{}"));
        backend.on("GET", entriesPath, FakeBackend::json(200, content(QJsonArray())));
        backend.on("POST", entryPostPath, FakeBackend::json(201, content(true)));
        backend.on("GET", salesListPath,
                   FakeBackend::json(
                       200, content(QJsonObject{{u"sales"_s, QJsonArray{saleOfTheList()}}})));
        // Sale 9041 is served under its own path as well as through the list, so opening it from
        // the sales screen finds the same data.
        backend.on("GET", u"/cms/v1/sales/9041"_s,
                   FakeBackend::json(200, content(saleOfTheList())));
        backend.on("DELETE", cancelPath, FakeBackend::json(200, content(QJsonObject())));
        backend.on("GET", postedSalePath, FakeBackend::json(200, content(saleOfTheList())));
        backend.on("GET", appointmentsPath,
                   FakeBackend::json(200, compact(QJsonObject{{u"appointments"_s,
                                                               QJsonArray{shownAppointment()}}})));
        backend.on("POST", appointmentsPath,
                   FakeBackend::json(201, compact(QJsonObject{{u"appointment"_s, QJsonObject()}})));
        backend.on("PUT", shownAppointmentPath,
                   FakeBackend::json(200, compact(QJsonObject{{u"appointment"_s, QJsonObject()}})));
        backend.on("POST", adjustPath, FakeBackend::json(201, "{}"));
        backend.on("GET", statesPath, FakeBackend::json(200, content(QJsonArray())));
        backend.on("POST", newContactPath, FakeBackend::json(201, content(QJsonObject())));
        SignedInState::setCashierID(318);
    }

    // True once the fake backend has recorded at least one request with this method and exact
    // path; most cases' ran use it to tell that the primary action reached the backend.
    bool sent(const QByteArray &method, const QString &path) const
    {
        return !env.backend.requestsTo(method, path).isEmpty();
    }

    // The new-sale screen once it has found its register, or its "Abrir Caixa" dialog.
    SalesPage *salesPage()
    {
        // One page per Shop: the QPointer keeps it across calls, and if the page was destroyed the
        // pointer reads null and a new page replaces the navigation stack.
        if (!page) {
            page = new SalesPage;
            env.navigator().replaceAll(page);
        }
        // Waits, for qWaitFor's default timeout, until the register flow has either found an open
        // register id or shown its dialog; null otherwise, which every caller treats as a failed
        // open.
        if (!QTest::qWaitFor([this] {
                return page->openRegisterFlow()->openRegisterId() ||
                       page->openRegisterFlow()->dialog();
            }))
            return nullptr;
        return page;
    }

    // The home shell at the materials screen.
    HomePage *home()
    {
        // Replaces the navigation stack with a home shell at the materials section; the password
        // case also uses it to reach the drawer menu.
        env.navigator().replaceAll(new HomePage(HomePage::materials));
        return env.page<HomePage>();
    }

    // The topmost alert dialog of the environment, which each open function returns after its
    // click.
    ui::AlertDialog *top() const { return env.topDialog(); }

    testing::UiTestEnvironment env;
    // QPointer reads null once the page is destroyed, so checks such as rowAdded test it before
    // use instead of touching a deleted widget.
    QPointer<SalesPage> page;
    // Set by openPayment; the payment fill and the card case's ran read it.
    QPointer<SalesModal> payment;
    // The dialog that opened the one under test, when it was one.
    QPointer<ui::AlertDialog> opener;
};

QWidget *focused()
{
    // Whichever widget of the application holds keyboard focus, or null when none does.
    return QApplication::focusWidget();
}

// A key as the operator types it: to whatever has the focus.
void type(Shop &shop, Qt::Key key)
{
    // Falls back to the test window when nothing has the focus, so the key is still delivered to
    // the application.
    QWidget *target = focused();
    QTest::keyClick(target ? target : shop.env.window.get(), key);
}

// Text as the operator types it, accents too, into whatever has the focus.
void typeText(const QString &text)
{
    QWidget *target = focused();
    QVERIFY2(target, "Nothing has the focus to type into");
    // ASCII characters go through keyClick with their Latin-1 key; any other character, such as
    // "ç" or "—", has no Qt::Key and is sent as a Key_unknown event carrying only its text. Typing
    // "Açaí" sends A and a as key clicks, ç and í as text events.
    for (const QChar character : text) {
        if (character.unicode() < 0x80)
            QTest::keyClick(target, character.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }
}

template <class T = QWidget> T *child(const QWidget *parent, const QString &name)
{
    // findChild searches all descendants by object name; a null parent gives null, so lookups can
    // chain after an earlier step found nothing.
    return parent ? parent->findChild<T *>(name) : nullptr;
}

ui::AlertDialog *tapOnPage(Shop &shop, const QString &control)
{
    // Goes through salesPage first so the register is settled; a missing page or a control that
    // never appears within the wait yields null.
    SalesPage *page = shop.salesPage();
    // The search cards come with the catalogue.
    if (!page || !QTest::qWaitFor([&] { return child(page, control); }))
        return nullptr;
    // Whatever is on top after the click is returned; callers' tests then check its focus and
    // actions.
    QTest::mouseClick(child(page, control), Qt::LeftButton);
    return shop.top();
}

CardItem *quickCard(const SalesPage *page, const QString &name)
{
    // Only visible cards named "cardItem" whose accessible name equals the product name match; the
    // first one found is returned.
    for (CardItem *item : page->findChildren<CardItem *>(u"cardItem"_s)) {
        if (item->isVisible() && item->accessibleName() == name)
            return item;
    }
    return nullptr;
}

// The new-sale screen with one row of 1.480,00 in its cart, whose courtesy item is courtesy.
SalesPage *pageWithARow(Shop &shop, qint64 courtesy = 0)
{
    SalesPage *page = shop.salesPage();
    if (!page)
        return nullptr;
    // The row is added through the static addRow rather than a picker, so these cases do not
    // depend on the catalogue searches. 148000 centavos is 1.480,00, the first service's price.
    CartItem escova;
    escova.name = services.at(0)[u"name"_s].toString();
    escova.quantity = Quantity::fromUnits(1);
    escova.amount = Money::fromCentavos(148000);
    escova.itemId = 31;
    escova.itemType = ItemType::Service;
    // The default 0 gives the row no courtesy item; the courtesy case passes 55.
    escova.courtesy = courtesy;
    SalesPage::addRow(escova);
    return page;
}

SalesModal *openPayment(Shop &shop)
{
    SalesPage *page = pageWithARow(shop);
    if (!page)
        return nullptr;
    // The dialog is stored in shop.payment before the wait; the wait for the "Dinheiro" button
    // gives the methods served from methodsPath time to arrive.
    QTest::mouseClick(child(page, u"payButton"_s), Qt::LeftButton);
    shop.payment = qobject_cast<SalesModal *>(shop.top());
    SalesModal *dialog = shop.payment;
    if (!dialog || !QTest::qWaitFor([dialog] { return dialog->methodButton(u"Dinheiro"_s); }))
        return nullptr;
    return dialog;
}

QList<QWidget *> pickerRows(const ui::AlertDialog *picker)
{
    QList<QWidget *> rows;
    // Collects the visible rows of three kinds, in this order: generic picker names, customer
    // tiles, professional tiles; hidden widgets are skipped.
    for (const QString &name : {u"pickerName"_s, u"customerTile"_s, u"professionalTile"_s}) {
        for (QWidget *row : picker->findChildren<QWidget *>(name)) {
            if (row->isVisible())
                rows.append(row);
        }
    }
    return rows;
}

// Types what finds the results, if the picker searches, and waits for them.
void search(ui::AlertDialog *picker, const QString &text, int results)
{
    // An empty text types nothing, for pickers that list everything on open; the count must then
    // match exactly within ten seconds or the test fails.
    if (!text.isEmpty())
        typeText(text);
    QTRY_COMPARE_WITH_TIMEOUT(pickerRows(picker).size(), results, 10'000);
}

using Fill = std::function<void(Shop &, ui::AlertDialog *)>;

// One dialog as the operator meets it.
struct DialogCase
{
    // Opens it from its screen, as the operator does; null when it did not open.
    std::function<ui::AlertDialog *(Shop &)> open;
    // The widget that holds the focus once it is open; empty: the card itself.
    QString firstField;
    // Fills it so that its primary action is enabled; empty for a card without one.
    Fill fill;
    // What its primary action leaves behind.
    std::function<bool(Shop &)> ran;
    // Fills it so that its primary action is disabled; empty for one that never is.
    Fill block;
    // False for the two success cards, which Escape must leave open.
    bool escapeCloses = true;
    // False only for the opening case, so the register check finds none and the "Abrir Caixa"
    // dialog appears.
    bool registerOpen = true;
};

// Types text where the dialog put the focus.
Fill typing(const QString &text)
{
    // Types into whatever holds the focus, so the case relies on the dialog having put it on its
    // first field.
    return [text](Shop &, ui::AlertDialog *) {
        typeText(text);
    };
}

// Clicks each field and types its text, in this order.
Fill filling(const QList<std::pair<QString, QString>> &fields)
{
    // Clicking a field moves the focus to it before its text is typed; a missing field fails the
    // test with its name and ends the lambda, leaving the remaining fields empty.
    return [fields](Shop &, ui::AlertDialog *dialog) {
        for (const auto &[name, text] : fields) {
            auto *field = dialog->findChild<QWidget *>(name);
            QVERIFY2(field, qPrintable(name));
            QTest::mouseClick(field, Qt::LeftButton);
            typeText(text);
        }
    };
}

// What a primary action that asks the backend leaves behind.
std::function<bool(Shop &)> sentTo(const QByteArray &method, const QString &path)
{
    // Method and path are captured by value because the returned function is called long after
    // this one returns.
    return [method, path](Shop &shop) {
        return shop.sent(method, path);
    };
}

QList<std::pair<const char *, DialogCase>> dialogCases()
{
    // Builds an open function that taps the named control on the sales page through tapOnPage.
    const auto tap = [](const QString &control) {
        return [control](Shop &shop) {
            return tapOnPage(shop, control);
        };
    };
    // True once the page still exists and its cart holds at least one row.
    const auto rowAdded = [](Shop &shop) {
        return shop.page && !shop.page->cart().isEmpty();
    };

    DialogCase weight;
    // Waits for the visible quick card of the third, weighed product and clicks it; the dialog
    // then on top is returned.
    weight.open = [](Shop &shop) -> ui::AlertDialog * {
        SalesPage *page = shop.salesPage();
        const QString name = products.at(2)[u"name"_s].toString();
        if (!page || !QTest::qWaitFor([&] { return quickCard(page, name); }))
            return nullptr;
        QTest::mouseClick(quickCard(page, name), Qt::LeftButton);
        return shop.top();
    };
    weight.firstField = u"weightField"_s;
    weight.fill = typing(u"1250"_s);
    weight.ran = rowAdded;

    DialogCase discount;
    discount.open = [](Shop &shop) -> ui::AlertDialog * {
        SalesPage *page = pageWithARow(shop);
        auto *table = child<CartTable>(page, u"cartTable"_s);
        // Column 6 of row 0 holds the row's tool buttons; the one named "discount" opens the
        // dialog.
        QWidget *cell = table ? table->cellWidget(0, 6) : nullptr;
        QTest::mouseClick(child<QToolButton>(cell, u"discount"_s), Qt::LeftButton);
        return shop.top();
    };
    discount.firstField = u"discountField"_s;
    // Digits are read as centavos: typing 15000 gives 150,00, which ran compares with
    // Money::fromCentavos(15000).
    discount.fill = typing(u"15000"_s);
    discount.ran = [](Shop &shop) {
        return shop.page && shop.page->cart().row(0).discount == Money::fromCentavos(15000);
    };
    // 9.999,99 off a row of 1.480,00.
    discount.block = typing(u"999999"_s);

    DialogCase payment;
    payment.open = openPayment;
    payment.firstField = u"paymentAmount"_s;
    // Only the "Dinheiro" method is clicked; Enter afterwards must finish the sale and post it to
    // salePostPath.
    payment.fill = [](Shop &shop, ui::AlertDialog *) {
        QTest::mouseClick(shop.payment->methodButton(u"Dinheiro"_s), Qt::LeftButton);
    };
    payment.ran = sentTo("POST", salePostPath);
    // 500,00 of 1.480,00: the amount waits for its method, and the sale for the rest.
    payment.block = typing(u"50000"_s);

    DialogCase card;
    card.open = [](Shop &shop) -> ui::AlertDialog * {
        SalesModal *dialog = openPayment(shop);
        if (!dialog)
            return nullptr;
        QTest::mouseClick(dialog->methodButton(u"Cartão de Crédito"_s), Qt::LeftButton);
        // qobject_cast gives null when the dialog on top is not a CreditDialog, and the test
        // counts that as a failed open.
        return qobject_cast<CreditDialog *>(shop.top());
    };
    card.firstField = u"nsuField"_s;
    card.fill = [](Shop &, ui::AlertDialog *dialog) {
        auto *credit = qobject_cast<CreditDialog *>(dialog);
        // Waits for the brand tiles from brandsPath, types the NSU into the focused field, then
        // picks the tile at index 2, id 102.
        QTRY_VERIFY(!credit->brandTiles().isEmpty());
        typeText(u"004817263"_s);
        QTest::mouseClick(credit->brandTiles().at(2), Qt::LeftButton);
    };
    card.ran = [](Shop &shop) {
        // Done once the payment session holds exactly one entry: the card payment was recorded in
        // the payment dialog.
        return shop.payment && shop.payment->session().entries().size() == 1;
    };

    DialogCase material;
    material.open = [](Shop &shop) -> ui::AlertDialog * {
        HomePage *home = shop.home();
        // The cast is null unless the home shell's body is the materials page, and the open then
        // fails.
        auto *page = home ? qobject_cast<Mymaterials *>(home->body()) : nullptr;
        if (!page)
            return nullptr;
        QTest::mouseClick(child(page, u"materialNew"_s), Qt::LeftButton);
        return shop.top();
    };
    material.firstField = u"materialName"_s;
    material.fill =
        filling({{u"materialName"_s, u"Luvas nitrílicas sem pó & descartáveis (c/ 100)"_s},
                 {u"materialAvailable"_s, u"1200"_s},
                 {u"materialMinimum"_s, u"150"_s}});
    material.ran = sentTo("POST", materialsPath);

    DialogCase password;
    password.open = [](Shop &shop) -> ui::AlertDialog * {
        HomePage *home = shop.home();
        if (!home)
            return nullptr;
        QTest::mouseClick(child(home, u"menuButton"_s), Qt::LeftButton);
        // The "Alterar Senha" item is clicked straight away when visible; otherwise "Meu Perfil"
        // is clicked first to show it.
        if (!home->drawerItem(u"Alterar Senha"_s)->isVisible())
            QTest::mouseClick(home->drawerItem(u"Meu Perfil"_s), Qt::LeftButton);
        QTest::mouseClick(home->drawerItem(u"Alterar Senha"_s), Qt::LeftButton);
        return shop.top();
    };
    password.firstField = u"currentPassword"_s;
    password.fill = filling({{u"currentPassword"_s, u"Camomila&Aloe300"_s},
                             {u"newPassword"_s, u"Açaí#Moema2026"_s},
                             {u"confirmPassword"_s, u"Açaí#Moema2026"_s}});
    password.ran = sentTo("POST", passwordPath);

    DialogCase opening;
    opening.open = [](Shop &shop) -> ui::AlertDialog * {
        SalesPage *page = shop.salesPage();
        // Returns the top dialog only when the register flow has shown its dialog; registerOpen
        // false makes the check return no register.
        return page && page->openRegisterFlow()->dialog() ? shop.top() : nullptr;
    };
    opening.firstField = u"openingAmount"_s;
    opening.fill = typing(u"150000"_s);
    opening.ran = sentTo("POST", openingPath);
    opening.registerOpen = false;

    const auto openWithdrawal = [](Shop &shop) -> ui::AlertDialog * {
        // A bare widget becomes the only page, the entries overlay opens for cashier 318, and the
        // wait for the entries GET lets its card load before "Realizar Sangria" is clicked.
        auto *home = new QWidget;
        shop.env.navigator().replaceAll(home);
        ui::Overlay *entries = EntryPage::open(318);
        if (!QTest::qWaitFor([&] { return shop.sent("GET", entriesPath); }))
            return nullptr;
        QTest::mouseClick(testing::action(qobject_cast<ui::AlertDialog *>(entries->card()),
                                          u"Realizar Sangria"_s),
                          Qt::LeftButton);
        return shop.top();
    };
    DialogCase withdrawal;
    withdrawal.open = openWithdrawal;
    withdrawal.firstField = u"sangriaAmount"_s;
    withdrawal.fill = typing(u"35000"_s);
    withdrawal.ran = sentTo("POST", entryPostPath);

    DialogCase success;
    // Reuses the withdrawal path and completes it: keyClicks types into sangriaAmount directly,
    // without moving the focus, and the "Realizar" action is clicked with the mouse.
    success.open = [openWithdrawal](Shop &shop) -> ui::AlertDialog * {
        ui::AlertDialog *dialog = openWithdrawal(shop);
        if (!dialog)
            return nullptr;
        QTest::keyClicks(child(dialog, u"sangriaAmount"_s), u"35000"_s);
        QTest::mouseClick(testing::action(dialog, u"Realizar"_s), Qt::LeftButton);
        if (!QTest::qWaitFor(
                [&] { return shop.top() && shop.top()->objectName() == u"successCard"_s; }))
            return nullptr;
        return shop.top();
    };
    // No fill, block or firstField: Enter cases skip it, and the focus is expected on the card
    // itself.
    success.escapeCloses = false;

    DialogCase cancellation;
    cancellation.open = [](Shop &shop) -> ui::AlertDialog * {
        // Waits for the single listed sale, then clicks the cancel button in its actions column;
        // the reason dialog's Enter must DELETE cancelPath.
        auto *list = new SalesShow;
        shop.env.navigator().replaceAll(list);
        QTableWidget *table = list->listView()->table();
        if (!QTest::qWaitFor([table] { return table->rowCount() == 1; }))
            return nullptr;
        QWidget *cell = table->cellWidget(0, SalesListView::actionsColumn);
        QTest::mouseClick(child<QToolButton>(cell, u"cancelButton"_s), Qt::LeftButton);
        return shop.top();
    };
    cancellation.firstField = u"cancelReason"_s;
    cancellation.fill = typing(u"Cliente desistiu — cobrança em duplicidade"_s);
    cancellation.ran = sentTo("DELETE", cancelPath);

    // The pickers: Down makes the first result current, and Enter chooses the current one.
    const auto chooseFirst = [](const QString &text, int results) {
        return [text, results](Shop &shop, ui::AlertDialog *picker) {
            search(picker, text, results);
            type(shop, Qt::Key_Down);
        };
    };
    const auto noneCurrent = [](const QString &text, int results) {
        return [text, results](Shop &, ui::AlertDialog *picker) {
            search(picker, text, results);
        };
    };

    DialogCase productPicker;
    productPicker.open = tap(u"searchProducts"_s);
    productPicker.firstField = u"pickerSearch"_s;
    productPicker.fill = chooseFirst(u"Sham"_s, 3);
    productPicker.ran = rowAdded;
    productPicker.block = noneCurrent(u"Sham"_s, 3);

    DialogCase servicePicker;
    servicePicker.open = tap(u"searchServices"_s);
    servicePicker.firstField = u"pickerSearch"_s;
    // Empty text: the picker lists all three services with no search typed.
    servicePicker.fill = chooseFirst(QString(), 3);
    servicePicker.ran = rowAdded;
    servicePicker.block = noneCurrent(QString(), 3);

    const auto professionalChosen = [](Shop &shop) {
        // Compares the page's professionalName label with the first user, the one Down makes
        // current.
        return child<QLabel>(shop.page, u"professionalName"_s)->text() ==
               users.at(0)[u"name"_s].toString();
    };
    DialogCase professionalPicker;
    // No firstField: this picker is expected to put the focus on its own card.
    professionalPicker.open = tap(u"professionalBlock"_s);
    professionalPicker.fill = chooseFirst(QString(), 3);
    professionalPicker.ran = professionalChosen;
    professionalPicker.block = noneCurrent(QString(), 3);

    DialogCase customerPicker;
    customerPicker.open = tap(u"customerBlock"_s);
    customerPicker.firstField = u"customerSearch"_s;
    customerPicker.fill = chooseFirst(u"Mari"_s, 2);
    customerPicker.ran = [](Shop &shop) {
        return child<QLabel>(shop.page, u"customerName"_s)->text() ==
               contacts.at(0)[u"short_name"_s].toString();
    };
    customerPicker.block = noneCurrent(u"Mari"_s, 2);

    // A card whose primary action is always enabled: nothing to fill in before Enter.
    const Fill asOpened = [](Shop &, ui::AlertDialog *) {
    };
    // Same action cell as the discount case; null when the named button is missing, before any
    // click.
    const auto rowButton = [](Shop &shop, const QString &action) -> ui::AlertDialog * {
        auto *table = child<CartTable>(shop.page, u"cartTable"_s);
        QWidget *cell = table ? table->cellWidget(0, 6) : nullptr;
        auto *button = child<QToolButton>(cell, action);
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        return shop.top();
    };

    DialogCase removal;
    removal.open = [rowButton](Shop &shop) {
        return pageWithARow(shop) ? rowButton(shop, u"remove"_s) : nullptr;
    };
    removal.fill = asOpened;
    removal.ran = [](Shop &shop) {
        return shop.page && shop.page->cart().isEmpty();
    };

    DialogCase courtesy;
    courtesy.open = [rowButton](Shop &shop) {
        return pageWithARow(shop, 55) ? rowButton(shop, u"courtesy"_s) : nullptr;
    };
    courtesy.firstField = u"courtesyReason"_s;
    courtesy.fill = typing(u"Aniversário da cliente — 10 anos de casa"_s);
    courtesy.ran = [](Shop &shop) {
        return shop.page && shop.page->cart().row(0).isCourtesy();
    };
    // No reason: "Por Conta Própria" is drawn disabled, and Enter brings no "Atenção" either.
    courtesy.block = asOpened;

    DialogCase saleDone;
    saleDone.open = [](Shop &shop) -> ui::AlertDialog * {
        // Company 12 is stored with autoIssue false before paying; ran then checks that the sale
        // at postedSalePath is never fetched.
        Company unit;
        unit.id = 12;
        unit.autoIssue = false;
        SignedInState::setCompany(unit);
        SalesModal *paying = openPayment(shop);
        if (!paying)
            return nullptr;
        // The whole row is paid in cash and finished with the mouse, then the test waits for the
        // success card on top.
        QTest::mouseClick(paying->methodButton(u"Dinheiro"_s), Qt::LeftButton);
        QTest::mouseClick(paying->finishButton(), Qt::LeftButton);
        if (!QTest::qWaitFor(
                [&] { return shop.top() && shop.top()->objectName() == u"successCard"_s; }))
            return nullptr;
        return shop.top();
    };
    saleDone.fill = asOpened;
    // "NOVA VENDA": the new-sale screen at once, with nothing issued or printed.
    saleDone.ran = [](Shop &shop) {
        // Enter on the card must leave a HomePage as the current page.
        return shop.env.page<HomePage>() && !shop.sent("GET", postedSalePath);
    };
    saleDone.escapeCloses = false;

    DialogCase unitChoice;
    unitChoice.open = [](Shop &shop) -> ui::AlertDialog * {
        // The sign-in answers come from the support helper; the login page must be current for the
        // credentials to be typed.
        testing::serveSignIn(shop.env.backend, 2);
        auto *login = shop.env.page<LoginPage>();
        if (!login)
            return nullptr;
        QTest::keyClicks(login->emailField(), u"conceicao.goncalves@salao.com.br"_s);
        QTest::keyClicks(login->passwordField(), u"Camomila&Aloe300"_s);
        QTest::mouseClick(login->submitButton(), Qt::LeftButton);
        // Waits until the company selection dialog is on top.
        if (!QTest::qWaitFor([&] { return qobject_cast<CompanySelectionDialog *>(shop.top()); }))
            return nullptr;
        return shop.top();
    };
    // Enter picks the unit the keyboard is on, and there is none until Tab or an arrow reaches
    // one: an Enter held down from the sign-in chooses nothing.
    unitChoice.fill = [](Shop &shop, ui::AlertDialog *) {
        type(shop, Qt::Key_Down);
    };
    unitChoice.ran = sentTo("POST", changeUnitPath);
    unitChoice.block = asOpened;

    const auto openAppointment = [](Shop &shop) -> ui::AlertDialog * {
        shop.env.navigator().replaceAll(new QWidget);
        // The form opens at 14:00; the time picker case later checks that its button no longer
        // reads that.
        AppointmentNew::open(WallClock{QDate(2024, 5, 2), QTime(14, 0)});
        auto *form = qobject_cast<AppointmentNew *>(shop.top());
        auto *professional = child<QComboBox>(form, u"appointmentProfessional"_s);
        auto *service = child<QComboBox>(form, u"appointmentService"_s);
        // Waits until both combos hold more than one item before the form counts as opened.
        if (!QTest::qWaitFor([&] { return professional->count() > 1 && service->count() > 1; }))
            return nullptr;
        return form;
    };
    DialogCase appointment;
    appointment.open = openAppointment;
    // The professional and the service chosen from the keyboard, which stays on the service.
    appointment.fill = [](Shop &, ui::AlertDialog *form) {
        for (const QString &name : {u"appointmentProfessional"_s, u"appointmentService"_s}) {
            auto *choice = child<QComboBox>(form, name);
            // Focus is given with the Tab reason before Down changes the current item; after the
            // loop the service combo keeps the focus.
            choice->setFocus(Qt::TabFocusReason);
            QTest::keyClick(choice, Qt::Key_Down);
        }
    };
    appointment.ran = sentTo("POST", appointmentsPath);
    // Neither chosen: Enter shows what is missing and sends nothing.
    appointment.block = asOpened;

    DialogCase timePicker;
    timePicker.open = [openAppointment](Shop &shop) -> ui::AlertDialog * {
        // Kept in shop.opener so ran can read the form's appointmentTime button once the time
        // picker is gone.
        shop.opener = openAppointment(shop);
        if (!shop.opener)
            return nullptr;
        QTest::mouseClick(child(shop.opener, u"appointmentTime"_s), Qt::LeftButton);
        return shop.top();
    };
    timePicker.firstField = u"appointmentTimeEdit"_s;
    timePicker.fill = [](Shop &shop, ui::AlertDialog *) {
        // Up in the time editor moves the time away from 14:00; ran checks only that it changed,
        // not the new value.
        type(shop, Qt::Key_Up);
    };
    timePicker.ran = [](Shop &shop) {
        const auto *time = child<QPushButton>(shop.opener, u"appointmentTime"_s);
        return time && time->text() != u"14:00"_s;
    };

    DialogCase appointmentCancel;
    appointmentCancel.open = [](Shop &shop) -> ui::AlertDialog * {
        shop.env.navigator().replaceAll(new QWidget);
        AppointmentDetails::open(1204);
        shop.opener = shop.top();
        // A QPointer reads null if the details dialog is destroyed during the wait; the click on
        // "EXCLUIR" must then bring a different dialog on top, otherwise null is returned.
        QPointer<ui::AlertDialog> details = shop.opener;
        if (!details || !QTest::qWaitFor([&] { return testing::action(details, u"EXCLUIR"_s); }))
            return nullptr;
        QTest::mouseClick(testing::action(details, u"EXCLUIR"_s), Qt::LeftButton);
        return shop.top() != details ? shop.top() : nullptr;
    };
    appointmentCancel.fill = asOpened;
    appointmentCancel.ran = sentTo("PUT", shownAppointmentPath);

    DialogCase adjustment;
    adjustment.open = [](Shop &shop) -> ui::AlertDialog * {
        // The products section; its table and allProducts fill from productsPath.
        shop.env.navigator().replaceAll(new HomePage(HomePage::products));
        auto *home = shop.env.page<HomePage>();
        auto *page = home ? qobject_cast<Products *>(home->body()) : nullptr;
        if (!page)
            return nullptr;
        QTableWidget *table = page->listView()->table();
        const auto adjust = [table] {
            QWidget *cell = table->cellWidget(0, ProductsListView::adjustColumn);
            auto *button = child<QPushButton>(cell, u"adjustButton"_s);
            return button && button->isVisible() ? button : nullptr;
        };
        // Waits first for all three products, then for a visible adjust button in row 0; that
        // row's product is expected to be 2101, the id in adjustPath.
        if (!QTest::qWaitFor([&] { return page->allProducts().size() == products.size(); }) ||
            !QTest::qWaitFor(adjust))
            return nullptr;
        QTest::mouseClick(adjust(), Qt::LeftButton);
        return shop.top();
    };
    adjustment.firstField = u"fitQuantity"_s;
    adjustment.fill = filling(
        {{u"fitQuantity"_s, u"3"_s}, {u"fitReason"_s, u"Conferência & avaria no transporte"_s}});
    adjustment.ran = sentTo("POST", adjustPath);
    // Empty: Enter tells what is missing and sends nothing.
    adjustment.block = asOpened;

    DialogCase customer;
    customer.open = [](Shop &shop) -> ui::AlertDialog * {
        shop.env.navigator().replaceAll(new HomePage(HomePage::customers));
        auto *home = shop.env.page<HomePage>();
        auto *list = home ? qobject_cast<CustomerShow *>(home->body()) : nullptr;
        if (!list)
            return nullptr;
        // The list's "customerNew" button opens the form.
        QTest::mouseClick(child<QPushButton>(list, u"customerNew"_s), Qt::LeftButton);
        return shop.top();
    };
    customer.firstField = u"customerName"_s;
    customer.fill = filling({{u"customerName"_s, u"Mariângela Conceição D'Ávila"_s},
                             {u"customerCpf"_s, u"52998224725"_s},
                             {u"customerEmail"_s, u"mariangela.davila@email.com.br"_s},
                             {u"customerPhone"_s, u"11987654321"_s},
                             {u"customerNumber"_s, u"1578"_s}});
    customer.ran = sentTo("POST", newContactPath);
    // Empty: Enter tells what is missing and sends nothing.
    customer.block = asOpened;

    // The first of each pair becomes the test row name through addCases and is the name caseNamed
    // looks up.
    return {
        {"Balança", weight},
        {"Desconto", discount},
        {"EFETUAR PAGAMENTO", payment},
        {"Parcelamento (NSU)", card},
        {"NOVO INSUMO", material},
        {"ALTERAR SENHA", password},
        {"Abrir Caixa", opening},
        {"Realizar Sangria", withdrawal},
        {"Realizado com sucesso!", success},
        {"CANCELAR VENDA", cancellation},
        {"product picker", productPicker},
        {"service picker", servicePicker},
        {"professional picker", professionalPicker},
        {"customer picker", customerPicker},
        {"Remover Item", removal},
        {"Aplicar Cortesia", courtesy},
        {"Venda concluída com sucesso!", saleDone},
        {"SELECIONA A EMPRESA", unitChoice},
        {"Novo Agendamento", appointment},
        {"Selecionar horário", timePicker},
        {"Deseja excluir o agendamento?", appointmentCancel},
        {"Novo Ajuste", adjustment},
        {"NOVO CLIENTE", customer},
    };
}

DialogCase caseNamed(const QByteArray &name)
{
    // The whole list is rebuilt on each lookup; an unknown name aborts the run through qFatal.
    for (const auto &[caseName, dialogCase] : dialogCases()) {
        if (name == caseName)
            return dialogCase;
    }
    qFatal("No dialog case %s", name.constData());
}

// Opens the dialog and lets it show its first frame, as the operator sees it before typing.
ui::AlertDialog *openCase(Shop &shop, const DialogCase &dialogCase)
{
    ui::AlertDialog *dialog = dialogCase.open(shop);
    QTest::qWait(50);
    return dialog;
}

// Opens the dialog and fills it in as fill says; null when either went wrong.
ui::AlertDialog *openFilled(Shop &shop, const DialogCase &dialogCase, const Fill &fill)
{
    ui::AlertDialog *dialog = openCase(shop, dialogCase);
    if (dialog)
        fill(shop, dialog);
    // A QVERIFY inside fill returns only from the fill; currentTestFailed turns that failure into
    // null, so the caller's QVERIFY(dialog) stops the test.
    return QTest::currentTestFailed() ? nullptr : dialog;
}

// Whether the dialog that was on top is gone, or at least no longer shown.
bool closed(const QPointer<ui::AlertDialog> &dialog)
{
    // A destroyed dialog reads null through QPointer; a hidden one counts as closed too.
    return !dialog || !dialog->isVisible();
}

} // namespace

// Lets DialogCase be stored in QTest data columns and read with QFETCH, std::function members
// included.
Q_DECLARE_METATYPE(DialogCase)

class DialogKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheFocusInItsFirstField_data() { addCases(); }

    void opensWithTheFocusInItsFirstField()
    {
        QFETCH(DialogCase, dialogCase);
        Shop shop(dialogCase.registerOpen);
        ui::AlertDialog *dialog = openCase(shop, dialogCase);
        QVERIFY(dialog);
        QVERIFY(focused());
        // The focused widget's name must be firstField, or the dialog's own name when firstField
        // is empty.
        QCOMPARE(focused()->objectName(),
                 dialogCase.firstField.isEmpty() ? dialog->objectName() : dialogCase.firstField);
        // The focus must also lie inside the dialog, so a widget with the same name elsewhere does
        // not pass.
        QVERIFY(focused() == dialog || dialog->isAncestorOf(focused()));
    }

    void enterRunsTheEnabledPrimaryAction_data()
    {
        // Only cases with a fill can reach an enabled primary action; the success card is the one
        // left out.
        addCases([](auto &c) { return bool(c.fill); });
    }

    void enterRunsTheEnabledPrimaryAction()
    {
        QFETCH(DialogCase, dialogCase);
        Shop shop(dialogCase.registerOpen);
        const QPointer<ui::AlertDialog> dialog = openFilled(shop, dialogCase, dialogCase.fill);
        QVERIFY(dialog);
        // Before Enter the action must not have run and the dialog must be open, so the checks
        // after Enter show that Enter caused them.
        QVERIFY(!dialogCase.ran(shop));
        QVERIFY(!closed(dialog));

        type(shop, Qt::Key_Return);
        // QTRY waits up to its default timeout for the backend request or the row change, then for
        // the dialog to close.
        QTRY_VERIFY(dialogCase.ran(shop));
        QTRY_VERIFY(closed(dialog));
    }

    void enterDoesNothingWhileThePrimaryIsDisabled_data()
    {
        addCases([](auto &c) { return bool(c.block); });
    }

    void enterDoesNothingWhileThePrimaryIsDisabled()
    {
        QFETCH(DialogCase, dialogCase);
        Shop shop(dialogCase.registerOpen);
        const QPointer<ui::AlertDialog> dialog = openFilled(shop, dialogCase, dialogCase.block);
        QVERIFY(dialog);

        // Both Return and the keypad Enter are sent; the 300 ms lets any request or dialog appear
        // before checking that nothing ran and the same dialog is still on top, so a dialog opened
        // over it also fails.
        type(shop, Qt::Key_Return);
        type(shop, Qt::Key_Enter);
        QTest::qWait(300);
        QVERIFY(!dialogCase.ran(shop));
        QCOMPARE(shop.top(), dialog.data());
    }

    void escapeClosesWhatMayBeDismissed_data() { addCases(); }

    void escapeClosesWhatMayBeDismissed()
    {
        QFETCH(DialogCase, dialogCase);
        Shop shop(dialogCase.registerOpen);
        const QPointer<ui::AlertDialog> dialog = openCase(shop, dialogCase);
        QVERIFY(dialog);
        // The count Escape should leave when it closes the top dialog. For the appointment cancel
        // case two overlays are open, the details and the confirmation; Escape leaves one, the
        // details.
        const qsizetype under = shop.env.overlays().overlays().size() - 1;

        type(shop, Qt::Key_Escape);
        QCOMPARE(closed(dialog), dialogCase.escapeCloses);
        // The dialog it was opened over, if any, stays.
        QCOMPARE(shop.env.overlays().overlays().size(), under + (dialogCase.escapeCloses ? 0 : 1));
    }

    void aClickOnTheCardsEmptyAreaFocusesItsFirstField_data() { addCases(); }

    void aClickOnTheCardsEmptyAreaFocusesItsFirstField()
    {
        QFETCH(DialogCase, dialogCase);
        Shop shop(dialogCase.registerOpen);
        const QPointer<ui::AlertDialog> dialog = openCase(shop, dialogCase);
        QVERIFY(dialog);
        // The focus after opening, which a click on the margin must bring back.
        QWidget *first = focused();
        QVERIFY(first);
        // The focus where a tap on one of the card's buttons leaves it: a brand, a step, "+".
        QList<QAbstractButton *> buttons;
        // The last visible, enabled and focusable button gets the focus with the mouse reason,
        // standing for a tap on it; cards with no such button skip this step.
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (button->isVisible() && button->isEnabled() && button->focusPolicy() != Qt::NoFocus)
                buttons.append(button);
        }
        if (!buttons.isEmpty()) {
            buttons.constLast()->setFocus(Qt::MouseFocusReason);
            QCOMPARE(focused(), buttons.constLast());
        }

        // The card's margin, beside its title: no widget of its own there.
        const QPoint empty(6, 6);
        // (6,6) must hit no child widget; the click there must neither close the card nor leave
        // the focus on the button.
        QVERIFY(!dialog->childAt(empty));
        QTest::mouseClick(dialog, Qt::LeftButton, {}, empty);
        QVERIFY(!closed(dialog));
        QCOMPARE(focused(), first);
    }

    // Enter takes no amount by itself: the operator chooses the method, Tab reaches it from the
    // amount, and Enter presses it; once nothing is due, Enter finishes the sale.
    void aSaleIsPaidAndFinishedFromTheKeyboard()
    {
        Shop shop;
        SalesModal *dialog = openPayment(shop);
        QVERIFY(dialog);
        QTest::qWait(50);
        // 500,00 is typed into the amount; Return alone must add no entry to the session.
        typeText(u"50000"_s);
        type(shop, Qt::Key_Return);
        QVERIFY(dialog->session().entries().isEmpty());

        // Tab moves from the amount to "Dinheiro"; Return there records 500,00 and sends the focus
        // back to the amount, which shows what is still due: 1.480,00 minus 500,00 is 980,00. The
        // finish button stays disabled.
        type(shop, Qt::Key_Tab);
        QCOMPARE(focused(), dialog->methodButton(u"Dinheiro"_s));
        type(shop, Qt::Key_Return);
        QCOMPARE(dialog->session().entries().size(), 1);
        QCOMPARE(dialog->session().entries().at(0).amount, Money::fromCentavos(50000));
        QCOMPARE(focused(), dialog->amountField());
        QCOMPARE(dialog->amountField()->text(), u"980,00"_s);
        QVERIFY(!dialog->finishButton()->isEnabled());

        QTest::qWait(50);
        // Tab and Return pay the 980,00, which enables finishing without posting; only the next
        // Return posts the sale.
        type(shop, Qt::Key_Tab);
        type(shop, Qt::Key_Return);
        QVERIFY(dialog->finishButton()->isEnabled());
        QVERIFY(!shop.sent("POST", salePostPath));
        type(shop, Qt::Key_Return);
        QTRY_VERIFY(shop.sent("POST", salePostPath));
    }

    // Enter in "CEP" looks the postal code up, as "Buscar CEP" does, in a form ready to be sent:
    // the form stays open and sends nothing.
    void enterInThePostalCodeLooksItUpAndSendsNothing()
    {
        Shop shop;
        // PDV_CEP_URL points postal lookups at the fake backend; the scope guard unsets it when
        // the test returns, on failure too.
        qputenv("PDV_CEP_URL", shop.env.backend.url().toString().toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("PDV_CEP_URL"); });
        const QByteArray avenidaPaulista =
            R"({"logradouro": "Avenida Paulista", "bairro": "Bela Vista", "uf": "SP",)"
            R"( "localidade": "São Paulo"})";
        // Both forms of the code, with and without the hyphen, answer the same address, so the
        // test holds whichever one the form sends.
        for (const QString &path : {u"/ws/01310-100/json/"_s, u"/ws/01310100/json/"_s})
            shop.env.backend.on("GET", path, FakeBackend::json(200, avenidaPaulista));
        // The form is filled as the NOVO CLIENTE case does, so its primary action is enabled
        // before the postal code is typed.
        const DialogCase customer = caseNamed("NOVO CLIENTE");
        const QPointer<ui::AlertDialog> form = openFilled(shop, customer, customer.fill);
        QVERIFY(form);
        QTest::mouseClick(child(form, u"customerCep"_s), Qt::LeftButton);
        typeText(u"01310100"_s);

        type(shop, Qt::Key_Return);
        QVERIFY(!closed(form));
        // Any request under /ws/ counts as the lookup; afterwards no contact may have been posted
        // and the form must still be on top.
        QTRY_VERIFY(
            std::any_of(shop.env.backend.requests().cbegin(), shop.env.backend.requests().cend(),
                        [](const auto &request) { return request.path.startsWith(u"/ws/"_s); }));
        QVERIFY(!customer.ran(shop));
        QCOMPARE(shop.top(), form.data());
    }

    void downDownEnterChoosesTheSecondResult_data()
    {
        // Each row gives the control that opens the picker, the text to type, the result count to
        // wait for and the name expected after the second result is chosen.
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("results");
        QTest::addColumn<QString>("chosen"); // the cart row or the name the screen shows
        QTest::newRow("product picker")
            << u"searchProducts"_s << u"Sham"_s << 3 << products.at(1)[u"name"_s].toString();
        QTest::newRow("service picker")
            << u"searchServices"_s << QString() << 3 << services.at(1)[u"name"_s].toString();
        QTest::newRow("professional picker")
            << u"professionalBlock"_s << QString() << 3 << users.at(1)[u"name"_s].toString();
        QTest::newRow("customer picker")
            << u"customerBlock"_s << u"Mari"_s << 2 << contacts.at(1)[u"short_name"_s].toString();
    }

    void downDownEnterChoosesTheSecondResult()
    {
        QFETCH(QString, opener);
        QFETCH(QString, typed);
        QFETCH(int, results);
        QFETCH(QString, chosen);
        Shop shop;
        const QPointer<ui::AlertDialog> picker = tapOnPage(shop, opener);
        QVERIFY(picker);
        search(picker, typed, results);

        // The first Down makes the first result current, the second moves to the next one, and
        // Return chooses it.
        type(shop, Qt::Key_Down);
        type(shop, Qt::Key_Down);
        type(shop, Qt::Key_Return);
        QTRY_VERIFY(closed(picker));
        // Cart row names and both labels go into one list, so a single check fits all four
        // pickers; the failure message shows the whole list.
        QStringList shown;
        for (const CartRow &row : shop.page->cart().rows())
            shown.append(row.name);
        shown.append(child<QLabel>(shop.page, u"professionalName"_s)->text());
        shown.append(child<QLabel>(shop.page, u"customerName"_s)->text());
        QVERIFY2(shown.contains(chosen), qPrintable(shown.join(u" | "_s)));
    }

private:
    // Adds the dialogCase column and one row per case that wanted accepts; an empty function keeps
    // every case.
    static void addCases(const std::function<bool(const DialogCase &)> &wanted = {})
    {
        QTest::addColumn<DialogCase>("dialogCase");
        for (const auto &[name, dialogCase] : dialogCases()) {
            if (!wanted || wanted(dialogCase))
                QTest::newRow(name) << dialogCase;
        }
    }
};

// QTEST_MAIN creates the application and runs each slot; the moc include is needed because a
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(DialogKeysTest)
#include "tst_dialog_keys.moc"
