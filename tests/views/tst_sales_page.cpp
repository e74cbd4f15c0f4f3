/*
 * Drives the sales screen through Qt Test against a FakeBackend that answers the products list,
 * the services list and the register check. The helpers at the top build JSON list answers,
 * register routes, open the page through the test environment's navigator, and read back what
 * widgets show by object name. Each slot builds a fresh UiTestEnvironment, signs in the store,
 * serves the catalogue, opens a SalesPage, then clicks and types as the operator would, waiting
 * with QTRY macros for answers that arrive later. Data-driven slots pair a _data function that
 * adds rows with a body that QFETCHes them, and two columns carry std::function actions so that
 * each row brings its own operator steps. Several tests compare the table with the Cart model and
 * the totals with the rows, so that what is shown is checked against what is held.
 */
#include "app/controllers/cashier_controller.h"
#include "app/views/cashier/open_cash_modal.h"
#include "app/views/cashier/open_register_flow.h"
#include "app/views/home_page/home_page.h"
#include "app/views/sales/card_item.h"
#include "app/views/sales/cart_table.h"
#include "app/views/sales/discount_dialog.h"
#include "app/views/sales/kg_modal.h"
#include "app/views/sales/modal_products.h"
#include "app/views/sales/modal_professional.h"
#include "app/views/sales/modal_services.h"
#include "app/views/sales/sales_modal.h"
#include "app/views/sales/sales_page.h"
#include "services/storage/signed_in_state.h"
#include "services/storage/storage_service.h"
#include "support/file_size_limit.h"
#include "support/fixtures.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"
#include "ui/money_field.h"

#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// The three routes the page asks when it opens; tests register answers on them and look them up in
// the backend's request log.
const QString productsPath = u"/cms/v1/products/list"_s;
const QString servicesPath = u"/cms/v1/services/list"_s;
const QString checkPath = u"/cms/v1/cashiers/check_cashier"_s;
// A register check whose content is null, which the "none open" rows use so that no register is
// found.
const QByteArray noRegisterAnswer = R"({"content": null})";

// Wraps the items as {"content": [...]} in compact JSON, the shape every list answer here takes;
// an empty array gives a list with no items.
QByteArray listAnswer(const QJsonArray &items)
{
    return QJsonDocument(QJsonObject{{u"content"_s, items}}).toJson(QJsonDocument::Compact);
}

// count made-up catalogue items of one kind, ids from 501, with no photo so that no request
// leaves the machine.
QJsonArray madeUpItems(int count, bool products)
{
    // With count 3 the items are ids 501, 502 and 503, named "Item 1" to "Item 3", each costing
    // 10.00 with 5 available.
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        QJsonObject item{{u"id"_s, 501 + i},
                         {u"name"_s, u"Item %1"_s.arg(i + 1)},
                         {u"amount"_s, u"10.00"_s},
                         {u"available"_s, 5}};
        // Only products carry the scale flag, set false here; a test sets it true on one item to
        // get a weighed product.
        if (products)
            item.insert(u"capture_weight_on_scale"_s, false);
        items.append(item);
    }
    return items;
}

// The catalogue and register answers of the fixtures, the photos taken out.
QByteArray withoutPhotos(const QString &fixtureName, const QString &photoKey)
{
    // The fixture's content array is copied out and each item is edited in turn.
    QJsonArray items = testing::fixture(fixtureName).object().value(u"content"_s).toArray();
    for (auto it = items.begin(); it != items.end(); ++it) {
        // toObject returns a copy, so the edited object has to be assigned back through the
        // iterator or the key would stay.
        QJsonObject item = it->toObject();
        item.remove(photoKey);
        *it = item;
    }
    return listAnswer(items);
}

// Registers 200 answers for the three GET routes; tests call on() again for a route later to
// change what it answers from then on.
void serveCatalogue(FakeBackend &backend, const QByteArray &products, const QByteArray &services,
                    const QByteArray &check)
{
    backend.on("GET", productsPath, FakeBackend::json(200, products));
    backend.on("GET", servicesPath, FakeBackend::json(200, services));
    backend.on("GET", checkPath, FakeBackend::json(200, check));
}

// Serves the fixture catalogue, the products' "photos" key and the services' "photo_url" key
// removed, with the given register check.
void serveFixtures(FakeBackend &backend, const QByteArray &check)
{
    serveCatalogue(backend, withoutPhotos(u"products.json"_s, u"photos"_s),
                   withoutPhotos(u"services.json"_s, u"photo_url"_s), check);
}

// True once any logged request has the path, whatever its method or status; QTRY_VERIFY polls it
// to wait for a request to have gone out.
bool answered(const FakeBackend &backend, const QString &path)
{
    for (const FakeBackend::Request &request : backend.requests()) {
        if (request.path == path)
            return true;
    }
    return false;
}

// The page is handed to the navigator with replaceAll, and only the raw pointer is kept for
// lookups; no test deletes it.
SalesPage *openSalesPage(testing::UiTestEnvironment &env)
{
    auto *page = new SalesPage;
    env.navigator().replaceAll(page);
    return page;
}

// Only visible "sectionTitle" labels count, in findChildren order, so a section hidden for having
// no items is left out.
QStringList sectionTitles(const QWidget *page)
{
    QStringList titles;
    for (const QLabel *label : page->findChildren<QLabel *>(u"sectionTitle"_s)) {
        if (label->isVisible())
            titles.append(label->text());
    }
    return titles;
}

// Counts the visible widgets of type T with the object name; hidden ones left in the tree do not
// count.
template <class T> qsizetype visibleCount(const QWidget *page, const QString &name)
{
    qsizetype count = 0;
    for (const T *widget : page->findChildren<T *>(name)) {
        if (widget->isVisible())
            ++count;
    }
    return count;
}

// Returns null while the lists have not answered, which is why callers wrap the first lookup in
// QTRY_VERIFY.
CardItem *card(const QWidget *page, const QString &name)
{
    for (CardItem *item : page->findChildren<CardItem *>(u"cardItem"_s)) {
        if (item->isVisible() && item->accessibleName() == name)
            return item;
    }
    return nullptr;
}

// An empty string for a cell without an item, as in the widget columns 3, 4 and 6.
QString cell(const CartTable *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// The quantity sits in a "quantity" label inside the column-3 cell widget; a row with no cell
// widget reads as empty.
QString quantityOf(const CartTable *table, int row)
{
    const QWidget *widget = table->cellWidget(row, 3);
    const auto *label = widget ? widget->findChild<QLabel *>(u"quantity"_s) : nullptr;
    return label ? label->text() : QString();
}

// Null when the cell has no widget or its widget has no button of that name; tests use null to
// check that an action is not offered.
QToolButton *rowButton(const CartTable *table, int row, int column, const QString &name)
{
    const QWidget *widget = table->cellWidget(row, column);
    return widget ? widget->findChild<QToolButton *>(name) : nullptr;
}

QString labelText(const QWidget *parent, const QString &name)
{
    const auto *label = parent->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

// The message label of the dialog on top, or an empty string when no dialog is open.
QString noticeMessage(const testing::UiTestEnvironment &env)
{
    const ui::AlertDialog *dialog = env.topDialog();
    return dialog ? labelText(dialog, u"noticeMessage"_s) : QString();
}

// On failure QVERIFY returns only from this helper and the caller carries on, so callers follow
// with their own checks.
void pressOk(const testing::UiTestEnvironment &env)
{
    auto *ok = env.topDialog()->findChild<QPushButton *>(u"okButton"_s);
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// One unit of a service at 30,00; tests change the quantity, amount or courtesy of the copy before
// adding it.
CartItem serviceItem(qint64 id, const QString &name)
{
    CartItem item;
    item.name = name;
    item.quantity = Quantity::fromUnits(1);
    item.amount = Money::fromCentavos(3000);
    item.itemId = id;
    item.itemType = ItemType::Service;
    return item;
}

// The screen at the start of a day with no register open: the start's "Abrir Caixa" dialog was
// left with the back action, and a service is in the cart. The backend holds each opening's
// answer back for postDelay milliseconds, opens a register with 201 and pays in cash.
SalesPage *openWithoutARegister(testing::UiTestEnvironment &env, int postDelay)
{
    testing::signInStore();
    // The check answers null content, so the page finds no register at start and shows its "Abrir
    // Caixa" dialog.
    serveFixtures(env.backend, noRegisterAnswer);
    env.backend.on("POST", u"/cms/v1/cashiers"_s, FakeBackend::json(201, "{}"));
    env.backend.on("GET", u"/cms/v1/payment_methods/list"_s,
                   FakeBackend::json(200, R"({"content":[{"id":1,"name":"Dinheiro"}]})"));
    // Only POSTs are held back, so the catalogue, the checks and the payment methods answer at
    // once while the opening stays pending for postDelay ms.
    env.backend.setDelay([postDelay](const FakeBackend::Request &request) {
        return request.method == "POST" ? postDelay : 0;
    });
    SalesPage *page = openSalesPage(env);
    // Waits for the start's dialog, leaves it with back() and waits for it to go; if any step
    // fails the helper returns nullptr, which callers check with QVERIFY(page).
    if (!QTest::qWaitFor([page] { return page->openRegisterFlow()->dialog() != nullptr; }) ||
        !env.overlays().back() ||
        !QTest::qWaitFor([page] { return page->openRegisterFlow()->dialog() == nullptr; }))
        return nullptr;
    // The static addRow adds to the page that SalesPage::live() returns, here the one just opened.
    SalesPage::addRow(serviceItem(31, u"Escova Progressiva & Hidratação Profunda"_s));
    return page;
}

// The labels put a no-break space between "R$" and the amount, so the expected texts are built
// with it.
const QString nbsp = QStringLiteral("\u00A0");

QString reais(const QString &amount)
{
    // For example reais("1.249,90") gives "R$", the no-break space, then "1.249,90".
    return u"R$"_s + nbsp + amount;
}

// The table's columns as the helpers read them: 0 the id, 1 the name, 2 the price, 3 the quantity
// widget, 4 the discount widget, 5 the subtotal, 6 the action buttons.
constexpr int nameColumn = 1;

// A label narrower than its one line, or lower than its wrapped lines, is shown cut.
bool shownWhole(const QLabel *label)
{
    // A wrapped label must be at least as tall as its text needs at its present width; a one-line
    // label at least as wide as its size hint.
    if (label->wordWrap())
        return label->height() >= label->heightForWidth(label->width());
    return label->width() >= label->sizeHint().width();
}

// What the cart and the right-hand side show cut once laid out: labels that do not fit, cells
// past the table's edge, and cells other than the name narrower than their text.
QStringList shownCut(const SalesPage *page)
{
    QStringList cut;
    // The labels inside the cart table and the right-hand area are checked together.
    const auto *table = page->findChild<CartTable *>(u"cartTable"_s);
    const QList<QLabel *> labels =
        table->findChildren<QLabel *>() +
        page->findChild<QWidget *>(u"saleRightArea"_s)->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        // Hidden and empty labels are skipped, so only text the operator can see is reported cut.
        if (label->isVisible() && !label->text().isEmpty() && !shownWhole(label))
            cut.append(label->text());
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QModelIndex index = table->model()->index(row, column);
            const QRect cell = table->visualRect(index);
            const QTableWidgetItem *item = table->item(row, column);
            const QString where = u"row %1 column %2"_s.arg(row).arg(column);
            // A cell whose right edge lies past the viewport's width is reported by its place,
            // since it may have no item text.
            if (cell.x() + cell.width() > table->viewport()->width())
                cut.append(where + u" past the edge"_s);
            // The name column is left out, its full text being in the tooltip; every other cell
            // must be at least as wide as its contents ask.
            if (item && column != nameColumn &&
                table->sizeHintForIndex(index).width() > cell.width())
                cut.append(item->text());
        }
    }
    return cut;
}

// What the operator sees of each cart row.
QStringList cartLines(const SalesPage *page)
{
    // One line of name, quantity and subtotal per cart row; comparing the lists before and after a
    // key press shows whether any of these changed.
    QStringList lines;
    for (const CartRow &row : page->cart().rows())
        lines.append(row.name + u" × "_s + row.quantityText() + u" = "_s + row.subtotalText());
    return lines;
}

// A long cart as a shop's can be: names with "&", accents, dashes and typographic quotes, prices
// in the thousands, two of each and a courtesy for each.
constexpr int longCartRows = 200;

CartItem longCartItem(int index)
{
    // The three names are used in turn and numbered index + 1, so index 150 gives the first name
    // numbered 151, with id 2150.
    static const QStringList names{
        u"Coloração “Ruivo Acobreado” – Retoque & Hidratação Profunda nº %1"_s,
        u"Progressiva Orgânica — Cabelos Longos & Crespos (até a cintura) nº %1"_s,
        u"Manicure & Pedicure “Spa dos Pés” – Esfoliação, Parafina e Óleo nº %1"_s,
    };
    CartItem item = serviceItem(2000 + index, names.at(index % names.size()).arg(index + 1));
    item.quantity = Quantity::fromUnits(2);
    // Price is 1.000,00 plus 1,37 per index: index 150 gives 100000 + 20550 = 120550 centavos, R$
    // 1.205,50, and two of them 2.411,00; the courtesy is 5000 + index, 5150 for index 150.
    item.amount = Money::fromCentavos(100000 + 137 * index);
    item.courtesy = 5000 + index;
    return item;
}

// What the table shows of a row: its texts, the name's tooltip and the actions it offers.
QStringList shownRow(const CartTable *table, int row)
{
    // The list is in the order rowToShow builds it: id, name, the name's tooltip, price, quantity,
    // discount, subtotal, then the actions.
    const QTableWidgetItem *name = table->item(row, nameColumn);
    const QWidget *discountCell = table->cellWidget(row, 4);
    QStringList shown{cell(table, row, 0),
                      cell(table, row, nameColumn),
                      name ? name->toolTip() : QString(),
                      cell(table, row, 2),
                      quantityOf(table, row),
                      discountCell ? labelText(discountCell, u"discount"_s) : QString(),
                      cell(table, row, 5)};
    // Minus and plus are looked for in column 3, the others in column 6, each in the fixed order
    // rowToShow appends them.
    for (const QString &action : {u"minus"_s, u"plus"_s}) {
        if (rowButton(table, row, 3, action))
            shown.append(action);
    }
    for (const QString &action : {u"courtesy"_s, u"discount"_s, u"points"_s, u"remove"_s}) {
        if (rowButton(table, row, 6, action))
            shown.append(action);
    }
    return shown;
}

// What a row of the cart is to show.
QStringList rowToShow(const Cart &cart, int row)
{
    // The name is given twice since the tooltip is to hold the full name; the texts come from the
    // row's own formatting methods.
    const CartRow &line = cart.row(row);
    QStringList shown{
        QString::number(line.itemId), line.name,           line.name,          line.priceText(),
        line.quantityText(),          line.discountText(), line.subtotalText()};
    // Each action is expected only where the cart row says it offers it, except removal, which
    // every row is to offer.
    if (line.offersPlusAndMinus())
        shown << u"minus"_s << u"plus"_s;
    if (line.offersCourtesy())
        shown.append(u"courtesy"_s);
    if (line.offersDiscount())
        shown.append(u"discount"_s);
    if (cart.offersPoints(row))
        shown.append(u"points"_s);
    shown.append(u"remove"_s);
    return shown;
}

// The rows the table shows otherwise than the cart holds them, each read where the operator
// sees it: a row has its cells only while in sight.
QStringList rowsShownWrong(const SalesPage *page)
{
    // The table is found by object name, so this works on the page's only cart table.
    auto *table = page->findChild<CartTable *>(u"cartTable"_s);
    const Cart &cart = page->cart();
    QStringList wrong;
    // A count mismatch is reported first, then only the rows both hold are compared.
    if (table->rowCount() != cart.rows().size())
        wrong.append(u"%1 rows for %2"_s.arg(table->rowCount()).arg(cart.rows().size()));
    for (int row = 0; row < std::min<qsizetype>(table->rowCount(), cart.rows().size()); ++row) {
        // Scrolling first gives the row its cells; without it a row out of sight would read as
        // empty and be reported wrong.
        table->scrollToItem(table->item(row, 0));
        const QStringList shown = shownRow(table, row);
        // A wrong row is reported with everything it shows, joined by " | ", so a failing QCOMPARE
        // prints what was on screen.
        if (shown != rowToShow(cart, row))
            wrong.append(u"row %1: "_s.arg(row) + shown.join(u" | "_s));
    }
    return wrong;
}

// The totals as the rows add up.
QStringList totalsOfRows(const Cart &cart)
{
    Money gross;
    Money discount;
    Money total;
    // Sums each row's gross value, discount and subtotal, the figures the three total labels are
    // to show.
    for (const CartRow &row : cart.rows()) {
        gross += row.grossValue();
        discount += row.discount;
        total += row.subtotal;
    }
    return {gross.currencyText(), discount.currencyText(), total.currencyText()};
}

QStringList totalsShown(const SalesPage *page)
{
    // In the same order as totalsOfRows: subtotal, discount, total.
    return {labelText(page, u"subtotalAmount"_s), labelText(page, u"discountAmount"_s),
            labelText(page, u"totalAmount"_s)};
}

// The cells of each row that are widgets, none for a row out of sight: made when their row
// comes into sight, they stay the same objects while it stays there.
using RowWidgets = QList<QPointer<QWidget>>;

// One entry per table row; QPointer turns null once its widget is deleted, so comparing two
// snapshots tells a kept cell from a remade one.
QList<RowWidgets> rowWidgets(const CartTable *table)
{
    QList<RowWidgets> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        rows.append(
            {table->cellWidget(row, 3), table->cellWidget(row, 4), table->cellWidget(row, 6)});
    }
    return rows;
}

// How many rows of the table have their cells, and whether the table holds more widgets than
// those rows' cells and its one set for measuring.
struct CellsHeld
{
    // The number of rows whose column-3 widget exists.
    int rows = 0;
    // Set when the viewport holds more direct child widgets than the held rows' cells plus one.
    bool more = false;
};

CellsHeld cellsHeld(const CartTable *table)
{
    // The cells of rows that left sight go at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CellsHeld held;
    for (const RowWidgets &row : rowWidgets(table))
        held.rows += row.constFirst() ? 1 : 0;
    const auto widgets =
        table->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size();
    // Each held row has three widgets, columns 3, 4 and 6, plus the one for measuring: with 12
    // rows held up to 37 children are allowed, and 38 sets more.
    held.more = widgets > 3 * held.rows + 1;
    return held;
}

// A change made to one row of the long cart, as the operator makes it.
using RowChange = std::function<void(testing::UiTestEnvironment &, SalesPage *, int row)>;

// Opens one of the screen's dialogs and closes it as the operator would.
using DialogRound = std::function<void(testing::UiTestEnvironment &, SalesPage *)>;

} // namespace

// Declaring the std::function types as metatypes lets QTest::addColumn and QFETCH carry them as
// test data.
Q_DECLARE_METATYPE(DialogRound)
Q_DECLARE_METATYPE(RowChange)

class SalesPageTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the two list answers and what shows once both are in: the visible section
    // titles, the real cards, the placeholders left and the search cards of both kinds together.
    void showsPlaceholdersUntilBothListsAnswerThenTheirSections_data()
    {
        QTest::addColumn<QByteArray>("products");
        QTest::addColumn<QByteArray>("services");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<qsizetype>("cards");
        QTest::addColumn<qsizetype>("placeholders");
        QTest::addColumn<qsizetype>("searchCards");
        // An answer with no items, used for whichever list a row leaves empty.
        const QByteArray none = listAnswer({});
        QTest::newRow("fixtures: rows of five made up with placeholders")
            << withoutPhotos(u"products.json"_s, u"photos"_s)
            << withoutPhotos(u"services.json"_s, u"photo_url"_s)
            << QStringList{u"SERVIÇOS"_s, u"PRODUTOS"_s} << qsizetype(5) << qsizetype(5)
            << qsizetype(2);
        QTest::newRow("both empty keep the placeholders")
            << none << none << QStringList{u"SERVIÇOS"_s} << qsizetype(0) << qsizetype(10)
            << qsizetype(0);
        // Seven products bring their search card and six do not, so the search card comes in only
        // past six items of a kind.
        QTest::newRow("seven products alone wrap, with their search card")
            << listAnswer(madeUpItems(7, true)) << none << QStringList{u"PRODUTOS"_s}
            << qsizetype(7) << qsizetype(0) << qsizetype(1);
        QTest::newRow("six products alone have no search card")
            << listAnswer(madeUpItems(6, true)) << none << QStringList{u"PRODUTOS"_s}
            << qsizetype(6) << qsizetype(0) << qsizetype(0);
        // Twelve services show eleven cards and a search card.
        QTest::newRow("twelve services alone show eleven")
            << none << listAnswer(madeUpItems(12, false)) << QStringList{u"SERVIÇOS"_s}
            << qsizetype(11) << qsizetype(0) << qsizetype(1);
    }

    // Every row starts from the same screen: the services title alone, ten placeholders and no
    // cards, before either list answers.
    void showsPlaceholdersUntilBothListsAnswerThenTheirSections()
    {
        QFETCH(QByteArray, products);
        QFETCH(QByteArray, services);
        QFETCH(QStringList, titles);
        QFETCH(qsizetype, cards);
        QFETCH(qsizetype, placeholders);
        QFETCH(qsizetype, searchCards);
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveCatalogue(env.backend, products, services,
                       testing::fixtureBytes(u"check_cashier.json"_s));

        SalesPage *page = openSalesPage(env);
        QCOMPARE(sectionTitles(page), QStringList{u"SERVIÇOS"_s});
        QCOMPARE(visibleCount<QWidget>(page, u"placeholderCard"_s), 10);
        QCOMPARE(visibleCount<CardItem>(page, u"cardItem"_s), 0);

        // Waits for the services request first; products are asked before services, as the
        // failed-product test shows by services never being asked.
        QTRY_VERIFY(answered(env.backend, servicesPath));
        // Then the titles, card count and placeholders must settle on the row's values.
        QTRY_COMPARE(sectionTitles(page), titles);
        QTRY_COMPARE(visibleCount<CardItem>(page, u"cardItem"_s), cards);
        QCOMPARE(visibleCount<QWidget>(page, u"placeholderCard"_s), placeholders);
        QCOMPARE(visibleCount<QWidget>(page, u"searchServices"_s) +
                     visibleCount<QWidget>(page, u"searchProducts"_s),
                 searchCards);
        // One page of eleven products: the quick cards never load the whole catalogue.
        for (const FakeBackend::Request &request : env.backend.requests()) {
            if (request.path == productsPath)
                QCOMPARE(request.rawQuery, QByteArray("paginates_per=11&page=1"));
        }
    }

    // The fixture catalogue with photos removed; the test waits for the card to be laid out with a
    // nonzero width before reading its label.
    void aLongNameFitsTheCardOnTwoLines()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveCatalogue(env.backend, withoutPhotos(u"products.json"_s, u"photos"_s),
                       withoutPhotos(u"services.json"_s, u"photo_url"_s),
                       testing::fixtureBytes(u"check_cashier.json"_s));
        SalesPage *page = openSalesPage(env);
        QTRY_VERIFY(card(page, u"Escova progressiva"_s));
        const CardItem *escova = card(page, u"Escova progressiva"_s);
        QTRY_VERIFY(escova->width() > 0);

        // A tenth of 1280 is too narrow for "progressiva" at 19 bold: it is cut with an ellipsis.
        const auto *name = escova->findChild<QLabel *>(u"cardName"_s);
        // The card's name text holds its lines split by '\n'; each line must fit within the
        // label's width in the label's own font.
        const QStringList lines = name->text().split(u'\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), u"Escova"_s);
        QVERIFY2(lines.at(1).startsWith(u"progr"_s), qPrintable(name->text()));
        QVERIFY(lines.at(1).endsWith(u"…"_s));
        for (const QString &line : lines)
            QVERIFY(name->fontMetrics().horizontalAdvance(line) <= name->width());
    }

    // The products list answers 500 and no services route is registered at all.
    void aFailedProductRequestKeepsThePlaceholdersAndAsksNoServices()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.backend.on("GET", productsPath, FakeBackend::json(500, R"({"messages":[]})"));
        env.backend.on("GET", checkPath,
                       FakeBackend::json(200, testing::fixtureBytes(u"check_cashier.json"_s)));
        SalesPage *page = openSalesPage(env);

        QTRY_VERIFY(answered(env.backend, productsPath));
        // Waiting 200 ms gives the page time to send a services request if it were going to; none
        // must go, the ten placeholders stay and no error dialog opens.
        QTest::qWait(200);
        QVERIFY(!answered(env.backend, servicesPath));
        QCOMPARE(visibleCount<QWidget>(page, u"placeholderCard"_s), 10);
        QVERIFY(!env.topDialog());
    }

    // Each row gives the price and quantity as text, whether the item is weighed, a discount typed
    // in centavos (empty for none) and the four cells expected.
    void writesEveryAmountOfTheCartInTheCurrencyForm_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("weighed");
        QTest::addColumn<QString>("typedDiscount");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("1.249,90 × 2")
            << u"1249.90"_s << u"2"_s << false << QString()
            << QStringList{reais(u"1.249,90"_s), u"2.0"_s, reais(u"0,00"_s), reais(u"2.499,80"_s)};
        // "1000" typed is R$ 10,00, and 2 × 1.249,90 = 2.499,80 less 10,00 gives 2.489,80.
        QTest::newRow("a discount of 10,00")
            << u"1249.90"_s << u"2"_s << false << u"1000"_s
            << QStringList{reais(u"1.249,90"_s), u"2.0"_s, reais(u"10,00"_s), reais(u"2.489,80"_s)};
        // A weighed quantity is written with three decimals: 0,345 × 13,00 = 4,485, shown as R$
        // 4,48.
        QTest::newRow("0,345 kg × 13,00")
            << u"13.00"_s << u"0,345"_s << true << QString()
            << QStringList{reais(u"13,00"_s), u"0.345"_s, reais(u"0,00"_s), reais(u"4,48"_s)};
    }

    void writesEveryAmountOfTheCartInTheCurrencyForm()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(bool, weighed);
        QFETCH(QString, typedDiscount);
        QFETCH(QStringList, cells);
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        SalesPage *page = openSalesPage(env);
        const QString name = u"Máscara Reconstrução Intensiva & Brilho 500 g"_s;
        // The row's texts must parse, since the results of fromText are dereferenced directly; the
        // flag last in the list is the row's weighed value.
        SalesPage::addRow({name, *Quantity::fromText(quantity), *Money::fromText(price), 58,
                           ItemType::Product, 0, Quantity::fromUnits(40), weighed});
        auto *table = page->findChild<CartTable *>(u"cartTable"_s);
        // The discount goes through the row's dialog as the operator would: clear the field, type
        // the amount and a reason, apply, and wait for the dialog to close.
        if (!typedDiscount.isEmpty()) {
            QTest::mouseClick(rowButton(table, 0, 6, u"discount"_s), Qt::LeftButton);
            auto *dialog = qobject_cast<DiscountDialog *>(env.topDialog());
            QVERIFY(dialog);
            dialog->discountField()->clear();
            QTest::keyClicks(dialog->discountField(), typedDiscount);
            QTest::keyClicks(dialog->reasonField(), u"Cliente fiel"_s);
            QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
            QTRY_VERIFY(!env.topDialog());
        }

        // Reads price, quantity, discount and subtotal of the first row, in the order of the
        // expected cells.
        const auto shown = [table] {
            return QStringList{cell(table, 0, 2), quantityOf(table, 0),
                               labelText(table->cellWidget(0, 4), u"discount"_s),
                               cell(table, 0, 5)};
        };
        QTRY_COMPARE(shown(), cells);
        QCOMPARE(cell(table, 0, nameColumn), name);
        QCOMPARE(table->item(0, nameColumn)->toolTip(), name);
        // Nothing in the cart or the right-hand side may be shown cut, the long name included.
        QTRY_COMPARE(shownCut(page).join(u" | "_s), QString());
    }

    // Two window sizes, so the proportions are checked at more than one width.
    void theLeftAreaKeepsTwoThirdsOfTheWidthWhateverTheCart_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("1280×800") << QSize(1280, 800);
        QTest::newRow("1920×1080") << QSize(1920, 1080);
    }

    // The HomePage built for a new sale holds the SalesPage as a child, found with findChild.
    void theLeftAreaKeepsTwoThirdsOfTheWidthWhateverTheCart()
    {
        QFETCH(QSize, windowSize);
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        env.window->resize(windowSize);
        auto *home = new HomePage(HomePage::newSale);
        env.navigator().replaceAll(home);
        auto *page = home->findChild<SalesPage *>();
        QTRY_VERIFY(card(page, u"Corte feminino"_s));
        const QWidget *left = page->findChild<QWidget *>(u"saleLeftArea"_s);
        const QWidget *right = page->findChild<QWidget *>(u"saleRightArea"_s);
        const QWidget *window = env.window.get();
        // The left area's right edge and the first quick card, in the window.
        const auto placement = [&] {
            // Pending posted events, layout requests among them, are run so positions are read
            // after the layout has caught up.
            QCoreApplication::sendPostedEvents();
            const CardItem *first = card(page, u"Corte feminino"_s);
            return QList<int>{left->mapTo(window, QPoint(left->width(), 0)).x(),
                              first->mapTo(window, QPoint()).x(), first->width()};
        };
        // Each value may differ by one pixel from the empty cart's.
        const auto near = [](const QList<int> &shown, const QList<int> &expected) {
            for (qsizetype i = 0; i < shown.size(); ++i) {
                if (qAbs(shown.at(i) - expected.at(i)) > 1)
                    return false;
            }
            return true;
        };

        const QList<int> empty = placement();
        // The left area must be twice the right one's width, give or take two pixels, before any
        // row is added.
        QVERIFY2(qAbs(left->width() - 2 * right->width()) <= 2,
                 qPrintable(u"%1 against %2"_s.arg(left->width()).arg(right->width())));
        QTRY_COMPARE(shownCut(page).join(u" | "_s), QString());

        // One row, then twelve with a long customer name: the left edge, the first card's place
        // and its width must stay as with the empty cart.
        SalesPage::addRow({u"Corte feminino"_s, Quantity::fromUnits(1),
                           *Money::fromText(u"85.00"_s), 31, ItemType::Service, 0, Quantity(),
                           false});
        QVERIFY2(near(placement(), empty), "one row");
        QTRY_COMPARE(shownCut(page).join(u" | "_s), QString());

        // Eleven products of 2 × 1.249,90 = 2.499,80 each make 27.497,80; with the 85,00 service
        // the total is 27.582,80.
        for (int i = 0; i < 11; ++i) {
            SalesPage::addRow({u"Máscara Reconstrução Intensiva & Brilho %1 g"_s.arg(100 + i),
                               Quantity::fromUnits(2), *Money::fromText(u"1249.90"_s), 600 + i,
                               ItemType::Product, 0, Quantity::fromUnits(40), false});
        }
        page->handleSelectedCustomer(905, u"Maria Aparecida da Conceição Albuquerque Souza"_s);
        QCOMPARE(page->cart().rows().size(), 12);
        QCOMPARE(labelText(page, u"totalAmount"_s), reais(u"27.582,80"_s));
        QVERIFY2(near(placement(), empty), "twelve rows");
        QTRY_COMPARE(shownCut(page).join(u" | "_s), QString());
    }

    // Checks the empty screen first: the empty-cart text, a zero total, the signed-in operator as
    // professional and the counter customer.
    void cardTapsAddMergeAndChangeTheTotals()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        SalesPage *page = openSalesPage(env);
        auto *table = page->findChild<CartTable *>(u"cartTable"_s);
        QCOMPARE(labelText(table, u"emptyCart"_s), u"Nenhum Item Adicionado"_s);
        QCOMPARE(labelText(page, u"totalAmount"_s), u"R$"_s + nbsp + u"0,00"_s);
        QCOMPARE(labelText(page, u"professionalName"_s), testing::operatorName);
        QCOMPARE(labelText(page, u"customerName"_s), u"VENDA BALCÃO"_s);

        QTRY_VERIFY(card(page, u"Shampoo hidratante 300 ml"_s));
        CardItem *shampoo = card(page, u"Shampoo hidratante 300 ml"_s);
        QCOMPARE(labelText(shampoo, u"cardPrice"_s), u"R$"_s + nbsp + u"32,50"_s);
        QCOMPARE(labelText(shampoo, u"cardDetail"_s), u"Qtd. 40.0"_s);
        // Two taps on the same card make one row of 2.0 at 65,00, and the service card a second
        // row; a total of 150,00 puts the service at 85,00.
        QTest::mouseClick(shampoo, Qt::LeftButton);
        QTest::mouseClick(card(page, u"Shampoo hidratante 300 ml"_s), Qt::LeftButton);
        QTest::mouseClick(card(page, u"Corte feminino"_s), Qt::LeftButton);

        QCOMPARE(page->cart().rows().size(), 2);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(cell(table, 0, 0), u"211"_s);
        QCOMPARE(cell(table, 0, 1), u"Shampoo hidratante 300 ml"_s);
        QCOMPARE(quantityOf(table, 0), u"2.0"_s);
        QCOMPARE(cell(table, 0, 5), reais(u"65,00"_s));
        QCOMPARE(page->cart().row(1).itemType, ItemType::Service);
        QCOMPARE(labelText(page, u"subtotalAmount"_s), u"R$"_s + nbsp + u"150,00"_s);
        QCOMPARE(labelText(page, u"discountAmount"_s), u"R$"_s + nbsp + u"0,00"_s);
        QCOMPARE(labelText(page, u"totalAmount"_s), u"R$"_s + nbsp + u"150,00"_s);

        // Plus on the shampoo makes 3.0, 97,50 + 85,00 = 182,50; minus on the one-unit service
        // removes its row, leaving 97,50.
        QTest::mouseClick(rowButton(table, 0, 3, u"plus"_s), Qt::LeftButton);
        QTRY_COMPARE(quantityOf(table, 0), u"3.0"_s);
        QCOMPARE(labelText(page, u"totalAmount"_s), u"R$"_s + nbsp + u"182,50"_s);
        QTest::mouseClick(rowButton(table, 1, 3, u"minus"_s), Qt::LeftButton);
        QTRY_COMPARE(table->rowCount(), 1);
        QCOMPARE(labelText(page, u"totalAmount"_s), u"R$"_s + nbsp + u"97,50"_s);
    }

    void aCardOutOfStockRefusesAndAWeighedOneAsksTheWeight()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        // The first made-up product is set to none available, the second to be weighed on the
        // scale.
        QJsonArray products = madeUpItems(2, true);
        QJsonObject empty = products[0].toObject();
        empty.insert(u"available"_s, 0);
        products[0] = empty;
        QJsonObject weighed = products[1].toObject();
        weighed.insert(u"capture_weight_on_scale"_s, true);
        products[1] = weighed;
        serveCatalogue(env.backend, listAnswer(products), listAnswer({}),
                       testing::fixtureBytes(u"check_cashier.json"_s));
        SalesPage *page = openSalesPage(env);

        QTRY_VERIFY(card(page, u"Item 1"_s));
        // A product with none available says so on its card, and a tap shows the stock dialog and
        // adds nothing.
        QCOMPARE(labelText(card(page, u"Item 1"_s), u"cardDetail"_s), u"Indisponível"_s);
        QTest::mouseClick(card(page, u"Item 1"_s), Qt::LeftButton);
        QCOMPARE(env.topDialogTitle(), u"Quantidade insuficiente no estoque!"_s);
        pressOk(env);
        QTRY_VERIFY(!env.topDialog());
        QVERIFY(page->cart().isEmpty());

        // A weighed product opens the weight dialog before anything goes into the cart.
        QTest::mouseClick(card(page, u"Item 2"_s), Qt::LeftButton);
        QVERIFY(qobject_cast<kGModal *>(env.topDialog()));
        QVERIFY(page->cart().isEmpty());
    }

    void theSearchCardsOpenThePickers()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        SalesPage *page = openSalesPage(env);
        QTRY_VERIFY(page->findChild<QWidget *>(u"searchServices"_s));

        // The services picker is dismissed before the products card is pressed, so the products
        // picker is the one on top.
        QTest::mouseClick(page->findChild<QWidget *>(u"searchServices"_s), Qt::LeftButton);
        QVERIFY(qobject_cast<ModalServices *>(env.topDialog()));
        env.overlays().top()->dismiss();
        QTest::mouseClick(page->findChild<QWidget *>(u"searchProducts"_s), Qt::LeftButton);
        QVERIFY(qobject_cast<ModalProducts *>(env.topDialog()));
    }

    // 3 × 30,00 = 90,00; a discount of 500 centavos, R$ 5,00, leaves a total of 85,00.
    void aDiscountFromItsDialogReplacesTheRowsDiscount()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        SalesPage *page = openSalesPage(env);
        CartItem corte = serviceItem(31, u"Corte feminino"_s);
        corte.quantity = Quantity::fromUnits(3);
        SalesPage::addRow(corte);
        auto *table = page->findChild<CartTable *>(u"cartTable"_s);

        QTest::mouseClick(rowButton(table, 0, 6, u"discount"_s), Qt::LeftButton);
        auto *dialog = qobject_cast<DiscountDialog *>(env.topDialog());
        QVERIFY(dialog);
        dialog->discountField()->clear();
        QTest::keyClicks(dialog->discountField(), u"500"_s);
        QTest::keyClicks(dialog->reasonField(), u"Cliente fiel"_s);
        // The apply button is enabled once both an amount and a reason are typed.
        QVERIFY(dialog->applyButton()->isEnabled());
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);

        QTRY_VERIFY(!env.topDialog());
        QCOMPARE(page->cart().row(0).discount, Money::fromCentavos(500));
        QCOMPARE(page->cart().row(0).discountReason, u"Cliente fiel"_s);
        QCOMPARE(labelText(page, u"subtotalAmount"_s), u"R$"_s + nbsp + u"90,00"_s);
        QCOMPARE(labelText(page, u"discountAmount"_s), u"R$"_s + nbsp + u"5,00"_s);
        QCOMPARE(labelText(page, u"totalAmount"_s), u"R$"_s + nbsp + u"85,00"_s);
    }

    // The object name of the button pressed in the removal dialog, and the rows left after it.
    void removalAsksFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<qsizetype>("rowsLeft");
        QTest::newRow("OK removes") << u"okButton"_s << qsizetype(0);
        QTest::newRow("CANCELAR keeps") << u"cancelButton"_s << qsizetype(1);
    }

    // The message names the item in bold markup inside the question.
    void removalAsksFirst()
    {
        QFETCH(QString, button);
        QFETCH(qsizetype, rowsLeft);
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        SalesPage *page = openSalesPage(env);
        SalesPage::addRow(serviceItem(31, u"Corte feminino"_s));
        auto *table = page->findChild<CartTable *>(u"cartTable"_s);

        QTest::mouseClick(rowButton(table, 0, 6, u"remove"_s), Qt::LeftButton);
        QCOMPARE(env.topDialogTitle(), u"Remover Item"_s);
        // The removal dialog must ask with the item's name before anything is removed.
        QCOMPARE(noticeMessage(env),
                 u"Deseja remover <b>Corte feminino</b> da lista de compras?"_s);
        QTest::mouseClick(env.topDialog()->findChild<QPushButton *>(button), Qt::LeftButton);
        QTRY_VERIFY(!env.topDialog());
        QCOMPARE(page->cart().rows().size(), rowsLeft);
    }

    // Each row is one round of a dialog; the test body then checks that Space and Enter after it
    // change nothing.
    void closingADialogLeavesTheFocusWhereNoKeyChangesTheSale_data()
    {
        QTest::addColumn<DialogRound>("round");
        // Looks the table up again at each use, from the page the round is given.
        const auto table = [](const SalesPage *page) {
            return page->findChild<CartTable *>(u"cartTable"_s);
        };
        // The weight 1,25 is typed into the cleared field and confirmed with Return there, not
        // with a button.
        QTest::newRow("weight confirmed with Enter") << DialogRound(
            [](testing::UiTestEnvironment &env, SalesPage *page) {
                QTRY_VERIFY(card(page, u"Café em grãos torra média (kg)"_s));
                QTest::mouseClick(card(page, u"Café em grãos torra média (kg)"_s), Qt::LeftButton);
                auto *weight = qobject_cast<kGModal *>(env.topDialog());
                QVERIFY(weight);
                weight->weightField()->clear();
                QTest::keyClicks(weight->weightField(), u"1,25"_s);
                QTest::keyClick(weight->weightField(), Qt::Key_Return);
            });
        // Waits until the picker shows two add buttons, then adds with the last.
        QTest::newRow("service picker adds a service") << DialogRound(
            [](testing::UiTestEnvironment &env, SalesPage *page) {
                QTRY_VERIFY(page->findChild<QWidget *>(u"searchServices"_s));
                QTest::mouseClick(page->findChild<QWidget *>(u"searchServices"_s), Qt::LeftButton);
                auto *picker = qobject_cast<ModalServices *>(env.topDialog());
                QVERIFY(picker);
                QTRY_COMPARE(visibleCount<QPushButton>(picker, u"pickerAdd"_s), 2);
                QTest::mouseClick(picker->findChildren<QPushButton *>(u"pickerAdd"_s).last(),
                                  Qt::LeftButton);
            });
        // Row 1 is the 1.480,00 service; 15000 typed is a discount of 150,00.
        QTest::newRow("discount applied")
            << DialogRound([table](testing::UiTestEnvironment &env, SalesPage *page) {
                   QTest::mouseClick(rowButton(table(page), 1, 6, u"discount"_s), Qt::LeftButton);
                   auto *dialog = qobject_cast<DiscountDialog *>(env.topDialog());
                   QVERIFY(dialog);
                   dialog->discountField()->clear();
                   QTest::keyClicks(dialog->discountField(), u"15000"_s);
                   dialog->reasonField()->insert(u"Cliente fiel & indicação"_s);
                   QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
               });
        QTest::newRow("courtesy closed")
            << DialogRound([table](testing::UiTestEnvironment &env, SalesPage *page) {
                   QTest::mouseClick(rowButton(table(page), 1, 6, u"courtesy"_s), Qt::LeftButton);
                   QCOMPARE(env.topDialogTitle(), u"Aplicar Cortesia"_s);
                   // The dialog's first action, which these rows press to close it.
                   QTest::mouseClick(env.topDialog()->actions().constFirst(), Qt::LeftButton);
               });
        QTest::newRow("removal confirmed")
            << DialogRound([table](testing::UiTestEnvironment &env, SalesPage *page) {
                   QTest::mouseClick(rowButton(table(page), 1, 6, u"remove"_s), Qt::LeftButton);
                   pressOk(env);
               });
        QTest::newRow("removal cancelled")
            << DialogRound([table](testing::UiTestEnvironment &env, SalesPage *page) {
                   QTest::mouseClick(rowButton(table(page), 1, 6, u"remove"_s), Qt::LeftButton);
                   QTest::mouseClick(env.topDialog()->findChild<QPushButton *>(u"cancelButton"_s),
                                     Qt::LeftButton);
               });
        // The card or block pressed before the dialog must not have the focus after it.
        QTest::newRow("a line added by its card, then its removal cancelled")
            << DialogRound([table](testing::UiTestEnvironment &env, SalesPage *page) {
                   QTRY_VERIFY(card(page, u"Corte feminino"_s));
                   QTest::mouseClick(card(page, u"Corte feminino"_s), Qt::LeftButton);
                   QTest::mouseClick(rowButton(table(page), 0, 6, u"remove"_s), Qt::LeftButton);
                   QCOMPARE(env.topDialogTitle(), u"Remover Item"_s);
                   QTest::mouseClick(env.topDialog()->findChild<QPushButton *>(u"cancelButton"_s),
                                     Qt::LeftButton);
               });
        QTest::newRow("a card pressed with Space, then a courtesy closed")
            << DialogRound([table](testing::UiTestEnvironment &env, SalesPage *page) {
                   QTRY_VERIFY(card(page, u"Corte feminino"_s));
                   // The card gets focus as if reached with Tab and is pressed with Space, so the
                   // focused card itself is the one at risk after the dialog.
                   card(page, u"Corte feminino"_s)->setFocus(Qt::TabFocusReason);
                   QTest::keyClick(card(page, u"Corte feminino"_s), Qt::Key_Space);
                   QTest::mouseClick(rowButton(table(page), 1, 6, u"courtesy"_s), Qt::LeftButton);
                   QCOMPARE(env.topDialogTitle(), u"Aplicar Cortesia"_s);
                   QTest::mouseClick(env.topDialog()->actions().constFirst(), Qt::LeftButton);
               });
        QTest::newRow("the product picker left from its search card") << DialogRound(
            [](testing::UiTestEnvironment &env, SalesPage *page) {
                QTRY_VERIFY(page->findChild<QWidget *>(u"searchProducts"_s));
                QTest::mouseClick(page->findChild<QWidget *>(u"searchProducts"_s), Qt::LeftButton);
                QVERIFY(qobject_cast<ModalProducts *>(env.topDialog()));
                // Escape goes to whatever has focus while the picker is open.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
        QTest::newRow("the professional picker reached with Tab and left")
            << DialogRound([](testing::UiTestEnvironment &env, SalesPage *page) {
                   // The professional block is given focus as Tab would and opened with Space,
                   // then the picker is left with Escape.
                   auto *block = page->findChild<QWidget *>(u"professionalBlock"_s);
                   block->setFocus(Qt::TabFocusReason);
                   QTest::keyClick(block, Qt::Key_Space);
                   QVERIFY(qobject_cast<ModalProfessional *>(env.topDialog()));
                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
               });
    }

    void closingADialogLeavesTheFocusWhereNoKeyChangesTheSale()
    {
        QFETCH(DialogRound, round);
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        SalesPage *page = openSalesPage(env);
        // Waits for the start's check to have found the register, so no opening dialog gets in the
        // way of the round.
        QTRY_VERIFY(page->openRegisterFlow()->openRegisterId());
        // One unit: a single "−" takes the row away.
        SalesPage::addRow(serviceItem(31, u"Corte feminino"_s));
        CartItem coloracao = serviceItem(88, u"Coloração & mechas californianas — longos"_s);
        // R$ 1.480,00 with a courtesy value of 55, so the round rows can press its courtesy and
        // discount buttons on row 1.
        coloracao.amount = Money::fromCentavos(148000);
        coloracao.courtesy = 55;
        SalesPage::addRow(coloracao);
        auto *table = page->findChild<CartTable *>(u"cartTable"_s);

        round(env, page);
        // A failed QVERIFY in the round returns only from the lambda, so the failure is looked for
        // here before going on.
        if (QTest::currentTestFailed())
            return;
        // Every overlay must have closed before the keys are sent.
        QTRY_VERIFY(env.overlays().overlays().isEmpty());

        const QStringList before = cartLines(page);
        QWidget *focused = QApplication::focusWidget();
        // Focus may be nowhere, but if it is somewhere it must not be on anything inside the cart
        // table.
        if (focused)
            QVERIFY2(!table->isAncestorOf(focused), qPrintable(focused->objectName()));
        // With no focus the keys go to the window; QPointer guards in case Space deletes the
        // target, and Return is sent only if it survives.
        const QPointer<QWidget> target = focused ? focused : env.window.get();
        QTest::keyClick(target, Qt::Key_Space);
        if (target)
            QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(cartLines(page), before);
        // Nor does a key open a picker again.
        QVERIFY(env.overlays().overlays().isEmpty());
    }

    void aDialogKeepsEveryKeyFromTheScreenBehind_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Tab") << Qt::Key_Tab;
        QTest::newRow("Shift+Tab") << Qt::Key_Backtab;
    }

    // The removal dialog opens over a sale of one row, from a HomePage so the header's drawer is
    // there to be reached.
    void aDialogKeepsEveryKeyFromTheScreenBehind()
    {
        QFETCH(Qt::Key, key);
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        auto *home = new HomePage(HomePage::newSale);
        env.navigator().replaceAll(home);
        auto *page = home->findChild<SalesPage *>();
        QTRY_VERIFY(card(page, u"Corte feminino"_s));
        QTest::mouseClick(card(page, u"Corte feminino"_s), Qt::LeftButton);
        const QString professional = labelText(page, u"professionalName"_s);
        auto *table = page->findChild<CartTable *>(u"cartTable"_s);
        QTest::mouseClick(rowButton(table, 0, 6, u"remove"_s), Qt::LeftButton);
        // The removal overlay is kept to check that focus never leaves it.
        ui::Overlay *removal = env.overlays().top();
        QCOMPARE(env.topDialogTitle(), u"Remover Item"_s);

        // The header's menu and the people blocks were reached this way, then Space opened them
        // and the arrows and Enter chose another professional under the dialog.
        for (int press = 0; press < 12; ++press) {
            // Twelve presses of Tab or Shift+Tab, each leaving focus inside the removal dialog.
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget *focused = QApplication::focusWidget();
            QVERIFY2(removal->isAncestorOf(focused), qPrintable(focused->objectName()));
        }
        // The arrow keys too, sent to whatever has focus, must reach nothing behind.
        for (const Qt::Key other : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right})
            QTest::keyClick(QApplication::focusWidget(), other);
        // Afterwards the removal dialog is the only overlay, the drawer is shut, and the
        // professional and the row are unchanged.
        QCOMPARE(env.overlays().overlays(), QList<ui::Overlay *>{removal});
        QVERIFY(!home->isDrawerOpen());
        QCOMPARE(labelText(page, u"professionalName"_s), professional);
        QCOMPARE(page->cart().rows().size(), 1);
    }

    void tabbingNeverStopsOnARowAction()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        SalesPage *page = openSalesPage(env);
        QTRY_VERIFY(card(page, u"Corte feminino"_s));
        // A courtesy value of 3 gives row 0 a courtesy button, and its minus is checked too, so
        // the chain has row actions it could stop on.
        CartItem escova = serviceItem(34, u"Escova progressiva & hidratação"_s);
        escova.courtesy = 3;
        SalesPage::addRow(escova);
        SalesPage::addRow(serviceItem(31, u"Corte feminino"_s));
        auto *table = page->findChild<CartTable *>(u"cartTable"_s);
        QVERIFY(rowButton(table, 0, 3, u"minus"_s));
        QVERIFY(rowButton(table, 0, 6, u"courtesy"_s));

        // Once round the whole tab chain of the screen.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *const start = QApplication::focusWidget();
        QWidget *focused = start;
        int presses = 0;
        // Tabs until focus comes back to where it started, stopping after 200 presses; focus must
        // never enter the table on the way.
        do {
            QVERIFY(focused);
            QVERIFY2(!table->isAncestorOf(focused), qPrintable(focused->objectName()));
            QTest::keyClick(focused, Qt::Key_Tab);
            focused = QApplication::focusWidget();
        } while (focused != start && ++presses < 200);
        // Fails when the loop ran out of presses before the chain closed.
        QCOMPARE(focused, start);
    }

    void aCourtesyNeedsAReasonAndShowsASecondLater()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        SalesPage *page = openSalesPage(env);
        CartItem escova = serviceItem(34, u"Escova progressiva"_s);
        escova.courtesy = 55;
        escova.quantity = Quantity::fromUnits(2);
        SalesPage::addRow(escova);
        auto *table = page->findChild<CartTable *>(u"cartTable"_s);

        QTest::mouseClick(rowButton(table, 0, 6, u"courtesy"_s), Qt::LeftButton);
        QCOMPARE(env.topDialogTitle(), u"Aplicar Cortesia"_s);
        ui::AlertDialog *courtesy = env.topDialog();
        // Pressing the own-courtesy button with no reason brings an "Atenção" alert over the
        // courtesy dialog.
        auto *own = courtesy->findChild<QPushButton *>(u"ownCourtesy"_s);
        QTest::mouseClick(own, Qt::LeftButton);
        QCOMPARE(env.topDialogTitle(), u"Atenção"_s);
        QCOMPARE(env.topDialogMessage(), u"Você deve inserir um motivo."_s);
        // Closing the alert puts the courtesy dialog back on top with nothing applied to the row.
        QTest::mouseClick(env.topDialog()->actions().constFirst(), Qt::LeftButton);
        QTRY_COMPARE(env.topDialog(), courtesy);
        // The keyboard goes back to the courtesy dialog, to the button pressed before the alert.
        QCOMPARE(QApplication::focusWidget(), own);
        QVERIFY(!page->cart().row(0).isCourtesy());

        // With a reason typed the same button applies the courtesy and the dialog closes.
        QTest::keyClicks(courtesy->findChild<QLineEdit *>(u"courtesyReason"_s), u"Aniversario"_s);
        QTest::mouseClick(own, Qt::LeftButton);
        QTRY_VERIFY(!env.topDialog());
        // The row's id becomes the courtesy value 55 and its name gains "(cortesia)"; the cart
        // holds this at once.
        QCOMPARE(page->cart().row(0).itemId, 55);
        QCOMPARE(page->cart().row(0).name, u"Escova progressiva(cortesia)"_s);
        // The table catches up a second later, with the remove button alone.
        QCOMPARE(cell(table, 0, 0), u"34"_s);
        // QTRY waits out the delay until the id cell shows 55.
        QTRY_COMPARE(cell(table, 0, 0), u"55"_s);
        QCOMPARE(quantityOf(table, 0), u"2.0"_s);
        // A courtesy row offers removal only, and the total falls to 0,00.
        QVERIFY(!rowButton(table, 0, 6, u"discount"_s));
        QVERIFY(!rowButton(table, 0, 6, u"courtesy"_s));
        QVERIFY(rowButton(table, 0, 6, u"remove"_s));
        QCOMPARE(labelText(page, u"totalAmount"_s), u"R$"_s + nbsp + u"0,00"_s);
    }

    void aChangeToALongCartChangesItsRowAlone_data()
    {
        // Each row gives the change, the row it is made on, and what that row shows afterwards:
        // id, price, quantity, discount and subtotal.
        QTest::addColumn<RowChange>("change");
        QTest::addColumn<int>("row");
        // The row's number after the change, or -1 for a row that went.
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<QStringList>("shown");

        // A QVERIFY failing here returns from this lambda and the RowChange that called it, which
        // the body catches with currentTestFailed.
        const auto clickRowButton = [](SalesPage *page, int row, int column, const QString &name) {
            auto *table = page->findChild<CartTable *>(u"cartTable"_s);
            // A row far down the cart is pressed where the operator sees it.
            table->scrollToItem(table->item(row, 0));
            QToolButton *button = rowButton(table, row, column, name);
            QVERIFY(button);
            // Waits for the button to be visible after scrolling, before it is clicked.
            QTRY_VERIFY(button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        };

        // A new row goes to the end, as row 200, at 9.999,99 with one unit.
        QTest::newRow("added") << RowChange([](testing::UiTestEnvironment &, SalesPage *, int) {
            CartItem item = serviceItem(4321, u"Pacote Noiva “Dia da Noiva” – Cabelo & "
                                              u"Maquiagem Completo"_s);
            item.amount = Money::fromCentavos(999999);
            SalesPage::addRow(item);
        }) << longCartRows << longCartRows
                               << QStringList{u"4321"_s, reais(u"9.999,99"_s), u"1.0"_s,
                                              reais(u"0,00"_s), reais(u"9.999,99"_s)};
        // Row 150 costs 1.205,50 and holds two; plus makes 3.0 and 3 × 1.205,50 = 3.616,50.
        QTest::newRow("+") << RowChange([clickRowButton](testing::UiTestEnvironment &,
                                                         SalesPage *page, int row) {
            clickRowButton(page, row, 3, u"plus"_s);
        }) << 150 << 150
                           << QStringList{u"2150"_s, reais(u"1.205,50"_s), u"3.0"_s,
                                          reais(u"0,00"_s), reais(u"3.616,50"_s)};
        // Minus takes row 150 from two units to one, leaving a subtotal of 1.205,50 and the row in
        // place.
        QTest::newRow("−") << RowChange([clickRowButton](testing::UiTestEnvironment &,
                                                         SalesPage *page, int row) {
            clickRowButton(page, row, 3, u"minus"_s);
        }) << 150 << 150
                           << QStringList{u"2150"_s, reais(u"1.205,50"_s), u"1.0"_s,
                                          reais(u"0,00"_s), reais(u"1.205,50"_s)};
        // 2 × 1.205,50 = 2.411,00, less the 123,45 typed as 12345, gives 2.287,55.
        QTest::newRow("discount") << RowChange([clickRowButton](testing::UiTestEnvironment &env,
                                                                SalesPage *page, int row) {
            clickRowButton(page, row, 6, u"discount"_s);
            auto *dialog = qobject_cast<DiscountDialog *>(env.topDialog());
            QVERIFY(dialog);
            dialog->discountField()->clear();
            QTest::keyClicks(dialog->discountField(), u"12345"_s);
            QTest::keyClicks(dialog->reasonField(), u"Cliente fiel"_s);
            QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
            QTRY_VERIFY(!env.topDialog());
        }) << 150 << 150
                                  << QStringList{u"2150"_s, reais(u"1.205,50"_s), u"2.0"_s,
                                                 reais(u"123,45"_s), reais(u"2.287,55"_s)};
        // The courtesy makes row 150's id its courtesy value, 5000 + 150 = 5150, and its price and
        // subtotal 0,00.
        QTest::newRow("courtesy") << RowChange([clickRowButton](testing::UiTestEnvironment &env,
                                                                SalesPage *page, int row) {
            clickRowButton(page, row, 6, u"courtesy"_s);
            ui::AlertDialog *courtesy = env.topDialog();
            QVERIFY(courtesy);
            QTest::keyClicks(courtesy->findChild<QLineEdit *>(u"courtesyReason"_s),
                             u"Aniversario"_s);
            QTest::mouseClick(courtesy->findChild<QPushButton *>(u"ownCourtesy"_s), Qt::LeftButton);
            QTRY_VERIFY(!env.topDialog());
        }) << 150 << 150
                                  << QStringList{u"5150"_s, reais(u"0,00"_s), u"2.0"_s,
                                                 reais(u"0,00"_s), reais(u"0,00"_s)};
        // The removal takes row 150 away, given as -1 for the row after, with nothing to show for
        // it.
        QTest::newRow("removal") << RowChange([clickRowButton](testing::UiTestEnvironment &env,
                                                               SalesPage *page, int row) {
            clickRowButton(page, row, 6, u"remove"_s);
            QCOMPARE(env.topDialogTitle(), u"Remover Item"_s);
            pressOk(env);
            QTRY_VERIFY(!env.topDialog());
        }) << 150 << -1 << QStringList();
    }

    void aChangeToALongCartChangesItsRowAlone()
    {
        QFETCH(RowChange, change);
        QFETCH(int, row);
        QFETCH(int, rowAfter);
        QFETCH(QStringList, shown);
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        SalesPage *page = openSalesPage(env);
        for (int index = 0; index < longCartRows; ++index)
            SalesPage::addRow(longCartItem(index));
        auto *table = page->findChild<CartTable *>(u"cartTable"_s);
        // Before any change every row is shown as the cart holds it.
        QCOMPARE(rowsShownWrong(page), QStringList());
        // The table holds the cells of the rows in sight, not of every row.
        const int rowsInSight = table->viewport()->height() / CartTable::rowHeight + 2;
        const CellsHeld heldBefore = cellsHeld(table);
        QVERIFY2(heldBefore.rows > 0 && heldBefore.rows <= rowsInSight,
                 qPrintable(QString::number(heldBefore.rows)));
        QVERIFY(!heldBefore.more);
        // Scrolls to the row to change, the last row when the change adds one past the end.
        table->scrollToItem(table->item(std::min(row, longCartRows - 1), 0));
        // The snapshot is taken after scrolling, so it holds the widgets of the rows around the
        // change.
        const QList<RowWidgets> before = rowWidgets(table);
        const int rowsBefore = table->rowCount();

        // A failed check inside the change returns from it only, so the test stops here before
        // reading a half-made change.
        change(env, page, row);
        if (QTest::currentTestFailed())
            return;

        // A courtesy shows a second later; the others at once.
        const auto changedRow = [&] {
            // After a removal the removed row's place holds the next item, so its name must be
            // longCartItem(row + 1)'s.
            if (rowAfter < 0)
                return cell(table, row, nameColumn);
            return QStringList{
                cell(table, rowAfter, 0), cell(table, rowAfter, 2), quantityOf(table, rowAfter),
                labelText(table->cellWidget(rowAfter, 4), u"discount"_s), cell(table, rowAfter, 5)}
                .join(u" | "_s);
        };
        // Scrolls to the changed row, or to where the removed row was, so its cells exist to be
        // read.
        table->scrollToItem(table->item(rowAfter < 0 ? row : rowAfter, 0));
        // Ten seconds covers the courtesy's delay; the other changes show at once.
        QTRY_COMPARE_WITH_TIMEOUT(
            changedRow(), rowAfter < 0 ? longCartItem(row + 1).name : shown.join(u" | "_s), 10000);
        if (rowAfter < 0)
            QCOMPARE(table->rowCount(), rowsBefore - 1);
        // Every other row in sight keeps the widgets it had: the change touched its own row only.
        const QList<RowWidgets> after = rowWidgets(table);
        QStringList remade;
        for (int untouched = 0; untouched < rowsBefore; ++untouched) {
            // After a removal the rows past it each move up by one, so they are looked for one
            // place earlier.
            const int now = rowAfter < 0 && untouched > row ? untouched - 1 : untouched;
            const RowWidgets &then = before.at(untouched);
            // The changed row is skipped, and so is any row without all its widgets before or
            // after, being out of sight.
            if (untouched == row || then.contains(nullptr) || after.at(now).contains(nullptr))
                continue;
            if (after.at(now) != then)
                remade.append(QString::number(untouched));
        }
        QCOMPARE(remade.join(u", "_s), QString());
        QCOMPARE(rowsShownWrong(page), QStringList());
        // The total labels must equal what the rows add up to after the change.
        QCOMPARE(totalsShown(page), totalsOfRows(page->cart()));
        // Rows that left sight must have let go of their cells, and no stray widgets may be left.
        const CellsHeld heldAfter = cellsHeld(table);
        QVERIFY2(heldAfter.rows <= rowsInSight, qPrintable(QString::number(heldAfter.rows)));
        QVERIFY(!heldAfter.more);
    }

    // Each row names what is missing, in the order Profissional, Operador, Produto/Serviço; the
    // professional is missing only when no operator is signed in and none was chosen.
    void paymentAsksForWhatIsMissing_data()
    {
        QTest::addColumn<bool>("signedInOperator");
        QTest::addColumn<bool>("professionalChosen");
        QTest::addColumn<bool>("withRow");
        QTest::addColumn<QString>("message");
        const QString start = u"Por favor, preencha o campo "_s;
        QTest::newRow("empty cart") << true << false << false << start + u"Produto/Serviço"_s;
        QTest::newRow("no operator, professional chosen")
            << false << true << false << start + u"'Operador' Produto/Serviço"_s;
        QTest::newRow("nobody, a row")
            << false << false << true << start + u"'Profissional' 'Operador' "_s;
    }

    void paymentAsksForWhatIsMissing()
    {
        QFETCH(bool, signedInOperator);
        QFETCH(bool, professionalChosen);
        QFETCH(bool, withRow);
        QFETCH(QString, message);
        testing::UiTestEnvironment env;
        testing::signInStore();
        // Clears the signed-in operator after the store was signed in.
        if (!signedInOperator)
            SignedInState::setOperatorId(std::nullopt);
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        SalesPage *page = openSalesPage(env);
        if (professionalChosen)
            page->handleSelectedProfessional(32, u"Joana Prado"_s, QString());
        if (withRow)
            SalesPage::addRow(serviceItem(31, u"Corte feminino"_s));
        // Waits for the start's check to find the register, so the press goes to the missing-field
        // check.
        QTRY_VERIFY(page->openRegisterFlow()->openRegisterId());

        QTest::mouseClick(page->findChild<QPushButton *>(u"payButton"_s), Qt::LeftButton);
        // One "Campos Vazios" dialog lists every missing field together.
        QCOMPARE(env.topDialogTitle(), u"Campos Vazios"_s);
        QCOMPARE(noticeMessage(env), message);
        pressOk(env);
        QTRY_VERIFY(!env.topDialog());
    }

    void thePaymentFindsARegisterAndKeepsTheCart_data()
    {
        QTest::addColumn<int>("startStatus");
        QTest::addColumn<QByteArray>("startCheck");
        // What the check answers from the press on; the opening makes it answer register 318.
        QTest::addColumn<int>("pressStatus");
        QTest::addColumn<QByteArray>("pressCheck");
        QTest::addColumn<bool>("opensARegister");
        QTest::addColumn<bool>("pays");
        // The check answer with an open register, the fixture the opening also makes the check
        // answer.
        const QByteArray open = testing::fixtureBytes(u"check_cashier.json"_s);
        const QByteArray failure = R"({"messages":[]})";
        QTest::newRow("none open: opened, then the payment")
            << 200 << noRegisterAnswer << 200 << noRegisterAnswer << true << true;
        QTest::newRow("the check failed, none open: asked again, opened, then the payment")
            << 500 << failure << 200 << noRegisterAnswer << true << true;
        QTest::newRow("the check failed, one is open: asked again, the payment at once")
            << 500 << failure << 200 << open << false << true;
        QTest::newRow("the check fails again: told, and nothing opened")
            << 500 << failure << 500 << failure << false << false;
    }

    void thePaymentFindsARegisterAndKeepsTheCart()
    {
        QFETCH(int, startStatus);
        QFETCH(QByteArray, startCheck);
        QFETCH(int, pressStatus);
        QFETCH(QByteArray, pressCheck);
        QFETCH(bool, opensARegister);
        QFETCH(bool, pays);
        testing::UiTestEnvironment env;
        testing::signInStore();
        // serveFixtures registers the check with status 200; the next line replaces it with the
        // row's start status.
        serveFixtures(env.backend, startCheck);
        env.backend.on("GET", checkPath, FakeBackend::json(startStatus, startCheck));
        env.backend.on("POST", u"/cms/v1/cashiers"_s, FakeBackend::json(201, "{}"));
        env.backend.on("GET", u"/cms/v1/payment_methods/list"_s,
                       FakeBackend::json(200, R"({"content":[{"id":1,"name":"Dinheiro"}]})"));
        SalesPage *page = openSalesPage(env);
        // Held in a QPointer so the end can tell whether the page in front was replaced or
        // deleted.
        const QPointer<QWidget> shell = env.currentPage();
        QTRY_VERIFY(answered(env.backend, checkPath));
        // Gives a dialog raised by the start's check time to appear before the cart is built.
        QTest::qWait(200);
        if (env.topDialog()) {
            // The check's own dialog, left with the back action.
            QCOMPARE(env.topDialogTitle(), u"Abrir Caixa"_s);
            QVERIFY(env.overlays().back());
            QTRY_VERIFY(!page->openRegisterFlow()->dialog());
        }
        SalesPage::addRow(serviceItem(31, u"Escova Progressiva & Hidratação Profunda"_s));
        SalesPage::addRow(serviceItem(32, u"Coloração Raiz com Matização"_s));
        page->handleSelectedCustomer(7, u"Maria Aparecida dos Santos Oliveira"_s);
        // Counted now, so only the checks made from the press on are compared.
        const qsizetype checksBefore = env.backend.requestsTo("GET", checkPath).size();
        // From here on the check answers with the row's press status and answer.
        env.backend.on("GET", checkPath, FakeBackend::json(pressStatus, pressCheck));

        auto *payButton = page->findChild<QPushButton *>(u"payButton"_s);
        QTest::mouseClick(payButton, Qt::LeftButton);
        // Nothing is opened before the backend is asked again: the start's answer may be out of
        // date.
        QVERIFY(!env.topDialog());
        // The press asks the backend exactly once more.
        QTRY_COMPARE(env.backend.requestsTo("GET", checkPath).size(), checksBefore + 1);
        if (opensARegister) {
            QTRY_COMPARE(env.topDialogTitle(), u"Abrir Caixa"_s);
            auto *modal = qobject_cast<OpenCashModal *>(env.topDialog());
            QVERIFY(modal);
            QTest::keyClicks(modal->amountField(), u"150000"_s);
            // The check is switched to the open register before Return, so the check after the
            // opening finds register 318.
            env.backend.on("GET", checkPath,
                           FakeBackend::json(200, testing::fixtureBytes(u"check_cashier.json"_s)));
            QTest::keyClick(modal->amountField(), Qt::Key_Return);
            // A successful opening shows the dialog named "successCard".
            QTRY_COMPARE(env.topDialog() ? env.topDialog()->objectName() : QString(),
                         u"successCard"_s);
        }
        if (pays) {
            // The wait covers CashierController's delay after the opening, plus ten seconds.
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SalesModal *>(env.topDialog()),
                                     CashierController::homeDelayMilliseconds + 10'000);
            auto *dialog = qobject_cast<SalesModal *>(env.topDialog());
            QCOMPARE(dialog->session().saleItems().size(), 2);
            // Two services at 30,00 each bring a payment of 60,00.
            QCOMPARE(dialog->amountField()->text(), u"60,00"_s);
            QCOMPARE(page->openRegisterFlow()->openRegisterId(), std::optional<qint64>(318));
            QCOMPARE(SignedInState::cashierID(), std::optional<qint64>(318));
        } else {
            QTRY_COMPARE(env.topDialogTitle(), u"Erro"_s);
            QCOMPARE(env.topDialogMessage(),
                     u"Não foi possível verificar o caixa aberto. Tente novamente."_s);
            // The error is left with back(); a second press must ask the backend once more and
            // fail the same way.
            QVERIFY(env.overlays().back());
            // The next press asks once more.
            QTest::mouseClick(payButton, Qt::LeftButton);
            QTRY_COMPARE(env.backend.requestsTo("GET", checkPath).size(), checksBefore + 2);
            QTRY_COMPARE(env.topDialogTitle(), u"Erro"_s);
        }
        // The cart, the customer and the screen the operator built are all still there.
        QCOMPARE(env.currentPage(), shell.data());
        QCOMPARE(SalesPage::live(), page);
        QCOMPARE(page->cart().rows().size(), 2);
        QCOMPARE(labelText(page, u"customerName"_s), u"Maria Aparecida dos Santos Oliveira"_s);
        // A register is posted only in the rows that open one, and at most once.
        QCOMPARE(env.backend.requestsTo("POST", u"/cms/v1/cashiers"_s).size(),
                 opensARegister ? 1 : 0);
    }

    void pressesWhileTheRegisterIsBeingOpenedOpenOnePayment()
    {
        testing::UiTestEnvironment env;
        // Each opening POST is held for 800 ms, so the presses below come while it is pending.
        SalesPage *page = openWithoutARegister(env, 800);
        QVERIFY(page);
        auto *payButton = page->findChild<QPushButton *>(u"payButton"_s);

        QTest::mouseClick(payButton, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<OpenCashModal *>(env.topDialog()));
        auto *modal = qobject_cast<OpenCashModal *>(env.topDialog());
        QTest::keyClicks(modal->amountField(), u"15000"_s);
        env.backend.on("GET", checkPath,
                       FakeBackend::json(200, testing::fixtureBytes(u"check_cashier.json"_s)));
        QTest::keyClick(modal->amountField(), Qt::Key_Return);
        // The opening is on its way; the cashier presses again, and again.
        QTest::qWait(100);
        QTest::mouseClick(payButton, Qt::LeftButton);
        // A press during the pending opening opens no dialog.
        QVERIFY(!env.topDialog());
        QTest::qWait(100);
        QTest::mouseClick(payButton, Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SalesModal *>(env.topDialog()),
                                 CashierController::homeDelayMilliseconds + 10'000);
        // Once the payment dialog shows, another press adds nothing: 300 ms later it is still the
        // only overlay, and only one opening was posted.
        QTest::mouseClick(payButton, Qt::LeftButton);
        QTest::qWait(300);
        QCOMPARE(env.overlays().overlays().size(), 1);
        QCOMPARE(env.backend.requestsTo("POST", u"/cms/v1/cashiers"_s).size(), 1);
    }

    // The backend opened register 318 and its answer was lost: the next press finds it open
    // and pays with it, instead of opening a second register.
    void anOpeningWhoseAnswerWasLostIsCheckedBeforeAnotherIsSent()
    {
        testing::UiTestEnvironment env;
        testing::UiTestEnvironment::limitRequestsTo(1);
        // Held past the one second every request has: the answer never comes.
        SalesPage *page = openWithoutARegister(env, 60'000);
        QVERIFY(page);
        auto *payButton = page->findChild<QPushButton *>(u"payButton"_s);

        QTest::mouseClick(payButton, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<OpenCashModal *>(env.topDialog()));
        auto *modal = qobject_cast<OpenCashModal *>(env.topDialog());
        QTest::keyClicks(modal->amountField(), u"150000"_s);
        QTest::keyClick(modal->amountField(), Qt::Key_Return);
        // Waits up to ten seconds for the message CashierController gives when the outcome of an
        // opening is not known.
        QTRY_COMPARE_WITH_TIMEOUT(env.topDialogMessage(), CashierController::unknownOpeningMessage,
                                  10'000);
        QVERIFY(env.overlays().back());
        QTRY_VERIFY(!env.topDialog());

        // The check now answers register 318 open, as the backend is taken to have opened it.
        env.backend.on("GET", checkPath,
                       FakeBackend::json(200, testing::fixtureBytes(u"check_cashier.json"_s)));
        const qsizetype checksBefore = env.backend.requestsTo("GET", checkPath).size();
        QTest::mouseClick(payButton, Qt::LeftButton);
        // The press opens nothing at once; it asks the check, exactly once, then pays with
        // register 318 without posting another opening.
        QVERIFY(!env.topDialog());
        QTRY_VERIFY(qobject_cast<SalesModal *>(env.topDialog()));
        QCOMPARE(env.backend.requestsTo("GET", checkPath).size(), checksBefore + 1);
        QCOMPARE(page->openRegisterFlow()->openRegisterId(), std::optional<qint64>(318));
        QCOMPARE(env.backend.requestsTo("POST", u"/cms/v1/cashiers"_s).size(), 1);
    }

    void cancellingTheOpeningAskedByThePaymentKeepsTheCart()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, noRegisterAnswer);
        SalesPage *page = openSalesPage(env);
        const QPointer<QWidget> shell = env.currentPage();
        // The start's opening dialog is left with back() before the row is added.
        QTRY_VERIFY(page->openRegisterFlow()->dialog());
        QVERIFY(env.overlays().back());
        QTRY_VERIFY(!page->openRegisterFlow()->dialog());
        SalesPage::addRow(serviceItem(31, u"Escova Progressiva & Hidratação Profunda"_s));

        QTest::mouseClick(page->findChild<QPushButton *>(u"payButton"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<OpenCashModal *>(env.topDialog()));
        auto *modal = qobject_cast<OpenCashModal *>(env.topDialog());
        // Cancelling the opening asked by the payment closes it, leaves the same page in front and
        // keeps the row.
        QTest::mouseClick(testing::action(modal, u"Cancelar"_s), Qt::LeftButton);
        QVERIFY(!env.topDialog());
        QCOMPARE(env.currentPage(), shell.data());
        QCOMPARE(page->cart().rows().size(), 1);
    }

    void theProfessionalPickerOpensFromItsBlockAndTheBar_data()
    {
        // The object name of the control pressed; both must open the professional picker.
        QTest::addColumn<QString>("control");
        QTest::newRow("the block") << u"professionalBlock"_s;
        QTest::newRow("ALTERAR PROFISSIONAL") << u"changeProfessional"_s;
    }

    void theProfessionalPickerOpensFromItsBlockAndTheBar()
    {
        QFETCH(QString, control);
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        SalesPage *page = openSalesPage(env);

        QTest::mouseClick(page->findChild<QWidget *>(control), Qt::LeftButton);
        QVERIFY(qobject_cast<ModalProfessional *>(env.topDialog()));
    }

    void cashierPositionAsksAgainThenForTheRegisterFoundAtTheStart()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        // Register 318 is the one the check fixture finds, so its position is served on its own
        // route.
        env.backend.on("GET", u"/cms/v1/cashiers/318"_s,
                       FakeBackend::json(200, testing::fixtureBytes(u"cashier_position.json"_s)));
        SalesPage *page = openSalesPage(env);
        QTRY_VERIFY(page->openRegisterFlow()->openRegisterId());
        // The log's size before the press, so the loop reads only the requests made after it.
        const qsizetype checksBefore = env.backend.requests().size();

        QTest::mouseClick(page->findChild<QPushButton *>(u"cashierPosition"_s), Qt::LeftButton);
        QTRY_VERIFY(answered(env.backend, u"/cms/v1/cashiers/318"_s));
        // The screen's own start-up loads may still be arriving on a slow machine: only the
        // register requests made after the press count.
        QStringList registerRequests;
        const QList<FakeBackend::Request> &requests = env.backend.requests();
        for (qsizetype index = checksBefore; index < requests.size(); ++index) {
            const QString &path = requests.at(index).path;
            // Only the check and the per-register routes count; catalogue loads still arriving are
            // left out.
            if (path == checkPath || path.startsWith(u"/cms/v1/cashiers/"_s))
                registerRequests.append(path);
        }
        // The press asks the check again first, then the position of register 318.
        QCOMPARE(registerRequests, (QStringList{checkPath, u"/cms/v1/cashiers/318"_s}));
    }

    // The register found is kept for the lists that mark its rows; a disk that does not take it
    // is told, not only written to the console.
    void aRegisterTheDiskCannotKeepIsTold()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        // Flushed first so the frames file has its present size on disk.
        StorageService::storage().flush();
        // The limit is the file's present size, so writing the register found takes it past what
        // is allowed.
        const testing::FileSizeLimit full(
            rlim_t(QFileInfo(StorageService::storage().framesPath()).size()));

        openSalesPage(env);

        // The failure shows as a snackbar with the disk message, and no cashier ID is kept.
        QTRY_VERIFY(env.overlays().snackBar());
        QCOMPARE(env.overlays().snackBar()->text(),
                 u"Não foi possível gravar no disco deste computador."_s);
        QVERIFY(!SignedInState::cashierID());
    }

    void theLiveScreenIsTheOneCreatedLast()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        // Each SalesPage made becomes the live one at construction.
        auto first = std::make_unique<SalesPage>();
        QCOMPARE(SalesPage::live(), first.get());
        auto second = std::make_unique<SalesPage>();
        QCOMPARE(SalesPage::live(), second.get());

        // Deleting the older page leaves the newer one live, and the static addRow goes to that
        // one.
        first.reset();
        QCOMPARE(SalesPage::live(), second.get());
        SalesPage::addRow(serviceItem(31, u"Corte feminino"_s));
        QCOMPARE(second->cart().rows().size(), 1);
    }

    void theHomeShellOpensAFreshNewSaleScreen()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        serveFixtures(env.backend, testing::fixtureBytes(u"check_cashier.json"_s));
        // A new-sale HomePage makes its own SalesPage, which becomes the live page with an empty
        // cart and loads its cards.
        auto *home = new HomePage(HomePage::newSale);
        env.navigator().replaceAll(home);
        auto *page = home->findChild<SalesPage *>();
        QVERIFY(page);
        QCOMPARE(SalesPage::live(), page);
        QVERIFY(page->cart().isEmpty());
        QTRY_VERIFY(card(page, u"Corte feminino"_s));
    }
};

// QTEST_MAIN builds the application and runs every private slot in order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(SalesPageTest)
#include "tst_sales_page.moc"
