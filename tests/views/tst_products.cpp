/*
 * Tests the products page that the home shell shows as its body: it loads the list with one GET to
 * the fake backend, filters it locally by the search field, and pages the result ten rows at a
 * time. The helpers build product JSON, serve it on the list route, open a HomePage on the
 * products body and wait until the page holds the whole list. Cells are read through the widgets
 * placed in the table, found by object name. The tests also cover placeholder rows while loading,
 * failed loads and reloads, the adjustment dialog of each row, the delayed reload after an
 * adjustment is saved, and the photo dialog.
 */
#include "app/views/home_page/home_page.h"
#include "app/views/products/products.h"
#include "app/views/products/products_list_view.h"
#include "app/views/stock/fit.h"
#include "services/config/settings.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"
#include "ui/net_image.h"
#include "ui/paged_table.h"
#include "ui/shimmer.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// The list route; each load or reload is one GET here with no query string.
const QString productsPath = u"/cms/v1/products/list"_s;
// Prices are expected as "R$", a no-break space, then the number.
const QString nbsp = QStringLiteral("\u00A0");
// The reload waits three seconds; the answer then comes at once from the fake backend. The
// rest only bounds a hang: a loaded machine may take its time.
constexpr int reloadWindow = Products::refreshDelayMs + 10'000;

// A coarse timer may fire up to 5% before its time.
qint64 early(int milliseconds)
{
    // For example early(3000) gives 2850, so a reload seen 2900 ms after the request still passes.
    return milliseconds * 95 / 100;
}

// A minimal product: stock 4, origin 0, price text "10.00" and no photo. The name is a QJsonValue,
// so tests can pass null.
QJsonObject product(qint64 id, const QJsonValue &name)
{
    return QJsonObject{
        {u"id"_s, id},           {u"origin_id"_s, 0},       {u"available"_s, 4},
        {u"name"_s, name},       {u"amount"_s, u"10.00"_s}, {u"photos"_s, QJsonValue::Null},
        {u"unit_id"_s, u"UN"_s},
    };
}

// Product n gets id 500 + n and name "Produto n"; the adjustment tests rely on this, as row 3 is
// 503 and the first row of page two is 511.
QJsonArray numberedProducts(int count)
{
    QJsonArray products;
    for (int number = 1; number <= count; ++number)
        products.append(product(500 + number, u"Produto %1"_s.arg(number)));
    return products;
}

// Wraps the products as {"content": [...]} in compact JSON.
QByteArray listAnswer(const QJsonArray &products)
{
    return QJsonDocument(QJsonObject{{u"content"_s, products}}).toJson(QJsonDocument::Compact);
}

// Replaces the route's answer, so a later call changes what the next load or reload receives.
void serveProducts(testing::UiTestEnvironment &env, const QJsonArray &products)
{
    env.backend.on("GET", productsPath, FakeBackend::json(200, listAnswer(products)));
}

// The page as the drawer's "Produtos" opens it: body 7 of the home shell.
Products *openProducts(testing::UiTestEnvironment &env)
{
    // body() is cast to Products, so a different body yields null.
    testing::signInStore();
    env.navigator().replaceAll(new HomePage(HomePage::products));
    auto *home = env.page<HomePage>();
    return home ? qobject_cast<Products *>(home->body()) : nullptr;
}

// The page once its first list has arrived.
Products *openLoadedProducts(testing::UiTestEnvironment &env, const QJsonArray &products)
{
    serveProducts(env, products);
    Products *page = openProducts(env);
    // An empty list satisfies this wait at once, even before any answer arrives.
    if (page && !QTest::qWaitFor([&] { return page->allProducts().size() == products.size(); }))
        return nullptr;
    return page;
}

QTableWidget *tableOf(const Products *page)
{
    return page->listView()->table();
}

// A cell widget is a container; the wanted child is found by object name, and a cell with no
// widget gives null.
template <class T> T *inCell(const QTableWidget *table, int row, int column, const QString &name)
{
    const QWidget *cell = table->cellWidget(row, column);
    return cell ? cell->findChild<T *>(name) : nullptr;
}

QString cellText(const QTableWidget *table, int row, int column)
{
    // Stock, minimum and price cells are QLabel cell widgets themselves; a missing label yields
    // "<no text>", so the compare fails with readable output.
    const auto *label = qobject_cast<const QLabel *>(table->cellWidget(row, column));
    return label ? label->text() : u"<no text>"_s;
}

QString nameAt(const QTableWidget *table, int row)
{
    // The name cell holds both the productName label and the photo.
    const auto *name = inCell<QLabel>(table, row, ProductsListView::nameColumn, u"productName"_s);
    return name ? name->text() : u"<no name>"_s;
}

QStringList shownNames(const QTableWidget *table)
{
    QStringList names;
    // Only the rows of the current page are in the table.
    for (int row = 0; row < table->rowCount(); ++row)
        names.append(nameAt(table, row));
    return names;
}

QString pageLabel(const Products *page)
{
    // The pager's label, such as "1–10 de 11", with an en dash between first and last.
    const auto *label = page->listView()->pagedTable()->findChild<QLabel *>(u"pageLabel"_s);
    return label ? label->text() : QString();
}

} // namespace

// Each test builds its own environment, so every data row starts with no routes and no products.
class ProductsTest : public QObject
{
    Q_OBJECT

private slots:
    // Checks the title, the search field, the five headers, ten rows per page, one unfiltered
    // load, and that every row has an AJUSTE button and a photo of the fixed width.
    void showsTheHeaderAndTheTable()
    {
        testing::UiTestEnvironment env;
        Products *page = openLoadedProducts(env, numberedProducts(3));
        QVERIFY(page);
        QCOMPARE(page->objectName(), u"body7"_s);

        const auto *title = page->findChild<QLabel *>(u"productsTitle"_s);
        QVERIFY(title);
        QCOMPARE(title->text(), u"PRODUTOS"_s);
        QCOMPARE(page->searchField()->placeholderText(), u"Pesquisar"_s);
        // The search field carries exactly one action.
        QCOMPARE(page->searchField()->actions().size(), 1);
        QCOMPARE(page->searchField()->objectName(), u"productsSearch"_s);

        QTableWidget *table = tableOf(page);
        QCOMPARE(table->objectName(), u"productsTable"_s);
        QStringList headers;
        for (int column = 0; column < table->columnCount(); ++column)
            headers.append(table->horizontalHeaderItem(column)->text());
        // The fifth column, the one holding AJUSTE, has an empty header.
        QCOMPARE(headers, (QStringList{u"Nome"_s, u"Qtd. Disponível"_s, u"Qtd. Mínima"_s,
                                       u"Preço"_s, QString()}));
        QCOMPARE(page->listView()->pagedTable()->rowsPerPage(), 10);
        QCOMPARE(shownNames(table), (QStringList{u"Produto 1"_s, u"Produto 2"_s, u"Produto 3"_s}));
        QCOMPARE(env.backend.requestsTo("GET", productsPath).size(), 1);
        // The search text is never sent to the backend.
        QVERIFY(env.backend.requestsTo("GET", productsPath).constFirst().rawQuery.isEmpty());

        for (int row = 0; row < table->rowCount(); ++row) {
            auto *adjust =
                inCell<QPushButton>(table, row, ProductsListView::adjustColumn, u"adjustButton"_s);
            QVERIFY(adjust);
            QCOMPARE(adjust->text(), u"AJUSTE"_s);
            const auto *photo =
                inCell<ui::NetImage>(table, row, ProductsListView::nameColumn, u"productPhoto"_s);
            QVERIFY(photo);
            QCOMPARE(photo->width(), ProductsListView::photoWidth);
        }
        // "AJUSTE" sits at the right end of its cell.
        QWidget *cell = table->cellWidget(0, ProductsListView::adjustColumn);
        auto *adjust = cell->findChild<QPushButton *>(u"adjustButton"_s);
        // Waits until the button is shown, so its geometry has been laid out, then checks that it
        // ends less than 12 px from the cell's right edge.
        QTRY_VERIFY(adjust->isVisible());
        QVERIFY(cell->width() - adjust->geometry().right() < 12);
    }

    // Matching ignores letter case but not accents: "CAFÉ" finds Café and CAFÉ but not cafe, and
    // "óleo" finds Óleo. The null name appears only when the text is empty, and a single blank
    // matches every name that contains a space.
    void filtersByName_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");

        const QString nameless = QString();
        QTest::newRow("empty text shows every product, the nameless one too")
            << QString()
            << QStringList{u"Café Especial"_s, u"CAFÉ moído"_s, u"cafe simples"_s, nameless,
                           u"Shampoo Óleo"_s};
        QTest::newRow("letter case is ignored")
            << u"CAFÉ"_s << QStringList{u"Café Especial"_s, u"CAFÉ moído"_s};
        QTest::newRow("accents are not folded: without the accent")
            << u"cafe"_s << QStringList{u"cafe simples"_s};
        QTest::newRow("accented capital matches its lower case")
            << u"óleo"_s << QStringList{u"Shampoo Óleo"_s};
        QTest::newRow("middle of the name") << u"MOÍ"_s << QStringList{u"CAFÉ moído"_s};
        QTest::newRow("a blank is a character")
            << u" "_s
            << QStringList{u"Café Especial"_s, u"CAFÉ moído"_s, u"cafe simples"_s,
                           u"Shampoo Óleo"_s};
        QTest::newRow("nothing matches") << u"escova"_s << QStringList{};
    }

    // Each row's text is set over "zzz" so that a real change of text drives the filter; the held
    // list always keeps all five products.
    void filtersByName()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, names);

        testing::UiTestEnvironment env;
        const QJsonArray products{product(1, u"Café Especial"_s), product(2, u"CAFÉ moído"_s),
                                  product(3, u"cafe simples"_s), product(4, QJsonValue::Null),
                                  product(5, u"Shampoo Óleo"_s)};
        Products *page = openLoadedProducts(env, products);
        QVERIFY(page);

        // Something else first, so the table must follow each change of the text.
        page->searchField()->setText(u"zzz"_s);
        // "zzz" matches no name, so the table is empty.
        QCOMPARE(tableOf(page)->rowCount(), 0);
        page->searchField()->setText(search);
        QCOMPARE(shownNames(tableOf(page)), names);
        QCOMPARE(page->filteredProducts().size(), names.size());
        QCOMPARE(page->allProducts().size(), products.size());
    }

    // Each keystroke refilters: "PRODUTO 1" keeps 1, 10, 11 and 12, and one more 1 leaves only
    // Produto 11.
    void typedSearchNarrowsTheTable()
    {
        testing::UiTestEnvironment env;
        Products *page = openLoadedProducts(env, numberedProducts(12));
        QVERIFY(page);
        page->searchField()->setFocus();
        QTest::keyClicks(page->searchField(), u"PRODUTO 1"_s);
        QCOMPARE(shownNames(tableOf(page)),
                 (QStringList{u"Produto 1"_s, u"Produto 10"_s, u"Produto 11"_s, u"Produto 12"_s}));
        QTest::keyClick(page->searchField(), Qt::Key_1);
        QCOMPARE(shownNames(tableOf(page)), QStringList{u"Produto 11"_s});
        // Only the first load asked the backend: the filter works on the list held.
        QCOMPARE(env.backend.requestsTo("GET", productsPath).size(), 1);
    }

    // texts holds the stock, the Qtd. Mínima column (filled from origin_id) and the price, in that
    // order.
    void showsEachProductInItsRow_data()
    {
        QTest::addColumn<QJsonObject>("product");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("texts");

        QJsonObject plain = product(7, u"Shampoo hidratante 300 ml"_s);
        plain.insert(u"available"_s, 5);
        plain.insert(u"origin_id"_s, 2);
        plain.insert(u"amount"_s, u"12.50"_s);
        // An integer stock of 5 shows as 5.0, and "12.50" becomes 12,50 with a comma.
        QTest::newRow("whole stock and a price")
            << plain << u"Shampoo hidratante 300 ml"_s
            << QStringList{u"5.0"_s, u"2"_s, u"R$"_s + nbsp + u"12,50"_s};

        QJsonObject weighed = product(8, u"Café em grãos (kg)"_s);
        weighed.insert(u"available"_s, u"12.350"_s);
        weighed.insert(u"origin_id"_s, 0);
        weighed.insert(u"amount"_s, u"1234.5"_s);
        // Stock sent as the text "12.350" shows as 12.35, and 1234.5 is grouped with a dot, as
        // 1.234,50.
        QTest::newRow("stock sent as text, grouped price")
            << weighed << u"Café em grãos (kg)"_s
            << QStringList{u"12.35"_s, u"0"_s, u"R$"_s + nbsp + u"1.234,50"_s};

        QJsonObject fraction = product(9, u"Pão de queijo"_s);
        fraction.insert(u"available"_s, 7.5);
        fraction.insert(u"amount"_s, u"0.5"_s);
        QTest::newRow("fractional stock")
            << fraction << u"Pão de queijo"_s
            << QStringList{u"7.5"_s, u"0"_s, u"R$"_s + nbsp + u"0,50"_s};

        QJsonObject absent = product(10, QJsonValue::Null);
        absent.remove(u"available"_s);
        absent.remove(u"amount"_s);
        absent.insert(u"origin_id"_s, QJsonValue::Null);
        // An absent stock shows "-", a null origin gives empty text, and an absent price shows
        // 0,00.
        QTest::newRow("absent name, stock, origin and price")
            << absent << QString() << QStringList{u"-"_s, QString(), u"R$"_s + nbsp + u"0,00"_s};

        QJsonObject unreadable = product(11, u"Escova"_s);
        unreadable.insert(u"available"_s, 0);
        unreadable.insert(u"amount"_s, u"doze reais"_s);
        // A price that is no number shows 0,00, and a stock of 0 shows 0.0.
        QTest::newRow("price that is no number, empty stock")
            << unreadable << u"Escova"_s
            << QStringList{u"0.0"_s, u"0"_s, u"R$"_s + nbsp + u"0,00"_s};

        QJsonObject negative = product(12, u"Condicionador"_s);
        negative.insert(u"available"_s, -3);
        negative.insert(u"amount"_s, u""_s);
        // A negative stock keeps its sign, as -3.0, and an empty price text shows 0,00.
        QTest::newRow("stock below zero, empty price text")
            << negative << u"Condicionador"_s
            << QStringList{u"-3.0"_s, u"0"_s, u"R$"_s + nbsp + u"0,00"_s};
    }

    void showsEachProductInItsRow()
    {
        QFETCH(QJsonObject, product);
        QFETCH(QString, name);
        QFETCH(QStringList, texts);

        testing::UiTestEnvironment env;
        Products *page = openLoadedProducts(env, QJsonArray{product});
        QVERIFY(page);
        QTableWidget *table = tableOf(page);
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(nameAt(table, 0), name);
        QCOMPARE((QStringList{cellText(table, 0, ProductsListView::availableColumn),
                              cellText(table, 0, ProductsListView::minimumColumn),
                              cellText(table, 0, ProductsListView::priceColumn)}),
                 texts);
    }

    // Eleven products make two pages; the second shows only Produto 11, its label reads 11–11, and
    // next is disabled there.
    void pagesTenProducts()
    {
        testing::UiTestEnvironment env;
        Products *page = openLoadedProducts(env, numberedProducts(11));
        QVERIFY(page);
        ui::PagedTable *paged = page->listView()->pagedTable();
        QTableWidget *table = tableOf(page);

        QCOMPARE(paged->pageCount(), 2);
        QCOMPARE(paged->page(), 0);
        QCOMPARE(table->rowCount(), 10);
        QCOMPARE(nameAt(table, 0), u"Produto 1"_s);
        QCOMPARE(nameAt(table, 9), u"Produto 10"_s);
        QCOMPARE(pageLabel(page), u"1–10 de 11"_s);

        auto *next = paged->findChild<QToolButton *>(u"nextPage"_s);
        QVERIFY(next && next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(paged->page(), 1);
        QCOMPARE(shownNames(table), QStringList{u"Produto 11"_s});
        QCOMPARE(pageLabel(page), u"11–11 de 11"_s);
        QVERIFY(!next->isEnabled());
        // Rows on the second page get their AJUSTE button too.
        QVERIFY(inCell<QPushButton>(table, 0, ProductsListView::adjustColumn, u"adjustButton"_s));
    }

    // The list is held back 800 ms, while other routes answer at once. Until then the table shows
    // placeholderRows rows with a Shimmer in each column before the adjust column, plus an inert
    // AJUSTE button.
    void showsPlaceholdersWhileTheFirstLoadIsPending()
    {
        testing::UiTestEnvironment env;
        env.backend.setDelay([](const FakeBackend::Request &request) {
            return request.path == productsPath ? 800 : 0;
        });
        serveProducts(env, QJsonArray{product(1, u"Café Especial"_s), product(2, u"Escova"_s),
                                      product(3, u"Café moído"_s)});
        Products *page = openProducts(env);
        QVERIFY(page);
        QTableWidget *table = tableOf(page);

        QCOMPARE(table->rowCount(), ProductsListView::placeholderRows);
        for (int row = 0; row < table->rowCount(); ++row) {
            // The loop runs up to, but not including, adjustColumn, so it relies on the data
            // columns all coming before it.
            for (int column = ProductsListView::nameColumn; column < ProductsListView::adjustColumn;
                 ++column) {
                const auto *bar = inCell<ui::Shimmer>(table, row, column, u"productPlaceholder"_s);
                QVERIFY(bar);
                QCOMPARE(bar->height(), ProductsListView::placeholderHeight);
            }
            auto *adjust =
                inCell<QPushButton>(table, row, ProductsListView::adjustColumn, u"adjustButton"_s);
            QVERIFY(adjust);
            QCOMPARE(adjust->text(), u"AJUSTE"_s);
        }
        // The placeholder's "AJUSTE" opens nothing.
        auto *adjust =
            inCell<QPushButton>(table, 0, ProductsListView::adjustColumn, u"adjustButton"_s);
        QTRY_VERIFY(adjust->isVisible());
        QTest::mouseClick(adjust, Qt::LeftButton);
        QVERIFY(env.overlays().overlays().isEmpty());

        // A text typed before the answer keeps the placeholders, then narrows the list.
        QTest::keyClicks(page->searchField(), u"CAF"_s);
        // Typing during the load keeps the placeholders; once the list arrives, "CAF" keeps the
        // two Café products and drops Escova.
        QCOMPARE(table->rowCount(), ProductsListView::placeholderRows);
        QTRY_COMPARE(page->allProducts().size(), 3);
        QCOMPARE(shownNames(table), (QStringList{u"Café Especial"_s, u"Café moído"_s}));
        QVERIFY(!inCell<ui::Shimmer>(table, 0, ProductsListView::availableColumn,
                                     u"productPlaceholder"_s));
    }

    // A 500 leaves the table empty with no dialog and only a logged warning.
    void aFailedLoadShowsNothing()
    {
        testing::UiTestEnvironment env;
        env.backend.on("GET", productsPath,
                       FakeBackend::json(500, R"({"messages": "Erro interno"})"));
        Products *page = openProducts(env);
        QVERIFY(page);
        // Registered before the answer arrives; an expected message that never comes also fails
        // the test.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^The products could not be loaded:"_s));
        // The placeholders go; the table is left empty and no dialog tells of it.
        QTRY_COMPARE(tableOf(page)->rowCount(), 0);
        QVERIFY(page->allProducts().isEmpty());
        QVERIFY(env.overlays().overlays().isEmpty());
    }

    // A 503 on reload keeps the held list of 12 and the filtered rows shown, with no dialog.
    void aFailedReloadKeepsTheLists()
    {
        testing::UiTestEnvironment env;
        Products *page = openLoadedProducts(env, numberedProducts(12));
        QVERIFY(page);
        page->searchField()->setText(u"produto 1"_s);
        page->listView()->pagedTable()->setPage(0);
        const QStringList shown = shownNames(tableOf(page));

        env.backend.on("GET", productsPath, FakeBackend::json(503, R"({"messages": "Fora"})"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^The products could not be loaded:"_s));
        page->refreshTable();
        QTRY_COMPARE_WITH_TIMEOUT(env.backend.requestsTo("GET", productsPath).size(), 2,
                                  reloadWindow);
        // After the second GET arrives, this gives its failed answer time to be handled before the
        // lists are compared.
        QTest::qWait(200);
        QCOMPARE(page->allProducts().size(), 12);
        QCOMPARE(shownNames(tableOf(page)), shown);
        QVERIFY(env.overlays().overlays().isEmpty());
    }

    // Row 3 of the first page opens the adjustment for id 503. After it is dismissed, row 1 of the
    // second page opens the one for 511, and only that one overlay is up.
    void adjustOpensTheProductsAdjustment()
    {
        testing::UiTestEnvironment env;
        Products *page = openLoadedProducts(env, numberedProducts(11));
        QVERIFY(page);
        QTableWidget *table = tableOf(page);

        auto *adjust =
            inCell<QPushButton>(table, 2, ProductsListView::adjustColumn, u"adjustButton"_s);
        QTRY_VERIFY(adjust && adjust->isVisible());
        QTest::mouseClick(adjust, Qt::LeftButton);
        auto *fit = qobject_cast<Fit *>(env.topDialog());
        QVERIFY(fit);
        QCOMPARE(fit->itemId(), 503);
        QCOMPARE(env.topDialogTitle(), u"Novo Ajuste"_s);
        env.overlays().top()->dismiss();
        QVERIFY(env.overlays().overlays().isEmpty());

        // A row of the second page opens the adjustment of its own product.
        page->listView()->pagedTable()->setPage(1);
        adjust = inCell<QPushButton>(table, 0, ProductsListView::adjustColumn, u"adjustButton"_s);
        QTRY_VERIFY(adjust && adjust->isVisible());
        QTest::mouseClick(adjust, Qt::LeftButton);
        fit = qobject_cast<Fit *>(env.topDialog());
        QVERIFY(fit);
        QCOMPARE(fit->itemId(), 511);
        QCOMPARE(env.overlays().overlays().size(), 1);
    }

    // 25 numbered products plus Escova: "PRODUTO" matches 25, so page 2 shows 21 to 25. The reload
    // brings 26 numbered products (the first with stock 9) plus Pente, 27 in all. It comes no
    // earlier than the refresh delay, keeps the text, matches 26 over 3 pages and goes back to
    // page 0.
    void reloadKeepsTheSearchAndShowsTheFirstPage()
    {
        testing::UiTestEnvironment env;
        QJsonArray products = numberedProducts(25);
        products.append(product(900, u"Escova"_s));
        Products *page = openLoadedProducts(env, products);
        QVERIFY(page);
        ui::PagedTable *paged = page->listView()->pagedTable();
        page->searchField()->setText(u"PRODUTO"_s);
        paged->setPage(2);
        QCOMPARE(shownNames(tableOf(page)),
                 (QStringList{u"Produto 21"_s, u"Produto 22"_s, u"Produto 23"_s, u"Produto 24"_s,
                              u"Produto 25"_s}));

        // The stock moved in the meantime, and another product came.
        QJsonArray reloaded = numberedProducts(26);
        QJsonObject moved = reloaded.at(0).toObject();
        moved.insert(u"available"_s, 9);
        reloaded.replace(0, moved);
        reloaded.append(product(901, u"Pente"_s));
        serveProducts(env, reloaded);

        QElapsedTimer clock;
        clock.start();
        page->refreshTable();
        QTRY_COMPARE_WITH_TIMEOUT(page->allProducts().size(), 27, reloadWindow);
        // The elapsed time is printed if the reload came too early.
        QVERIFY2(clock.elapsed() >= early(Products::refreshDelayMs),
                 qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(env.backend.requestsTo("GET", productsPath).size(), 2);

        // The field still narrows the table, which starts again at its first page.
        QCOMPARE(page->searchField()->text(), u"PRODUTO"_s);
        QCOMPARE(page->filteredProducts().size(), 26);
        QCOMPARE(paged->page(), 0);
        QCOMPARE(paged->pageCount(), 3);
        QCOMPARE(nameAt(tableOf(page), 0), u"Produto 1"_s);
        QCOMPARE(cellText(tableOf(page), 0, ProductsListView::availableColumn), u"9.0"_s);
        QCOMPARE(pageLabel(page), u"1–10 de 26"_s);
    }

    // With the filter on "produto 2" the only row is id 502, so SALVAR posts to adjusts/502. The
    // reload comes no earlier than the dialog's close time plus the refresh delay, shows the new
    // stock of 8 and keeps the filter.
    void savedAdjustmentReloadsFourSecondsAfterSave()
    {
        testing::UiTestEnvironment env;
        Products *page = openLoadedProducts(env, numberedProducts(3));
        QVERIFY(page);
        page->searchField()->setText(u"produto 2"_s);
        env.backend.on("POST", u"/cms/v1/adjusts/502"_s, FakeBackend::json(201, "{}"));

        auto *adjust = inCell<QPushButton>(tableOf(page), 0, ProductsListView::adjustColumn,
                                           u"adjustButton"_s);
        QTRY_VERIFY(adjust && adjust->isVisible());
        QTest::mouseClick(adjust, Qt::LeftButton);
        auto *fit = qobject_cast<Fit *>(env.topDialog());
        QVERIFY(fit);
        fit->findChild<QLineEdit *>(u"fitQuantity"_s)->setText(u"4"_s);
        fit->findChild<QLineEdit *>(u"fitReason"_s)->setText(u"Recontagem"_s);

        // The stock the backend gives after the adjustment.
        QJsonArray reloaded = numberedProducts(3);
        QJsonObject adjusted = reloaded.at(1).toObject();
        adjusted.insert(u"available"_s, 8);
        reloaded.replace(1, adjusted);
        serveProducts(env, reloaded);

        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(testing::action(fit, u"SALVAR"_s), Qt::LeftButton);
        QTRY_COMPARE(env.backend.requestsTo("POST", u"/cms/v1/adjusts/502"_s).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(env.backend.requestsTo("GET", productsPath).size(), 2,
                                  reloadWindow + Fit::closeMilliseconds);
        QVERIFY2(clock.elapsed() >= early(Fit::closeMilliseconds + Products::refreshDelayMs),
                 qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(cellText(tableOf(page), 0, ProductsListView::availableColumn), u"8.0"_s);
        QCOMPARE(shownNames(tableOf(page)), QStringList{u"Produto 2"_s});
    }

    // The photo URL is on the backend, so the request can be seen. A product without a photo shows
    // the default image and ignores taps. A tap on the real photo opens a dialog whose large image
    // is 80% of the window; the backend has no image, so it falls back to the default, and a tap
    // beside the card closes it.
    void photoOpensItsDialog()
    {
        testing::UiTestEnvironment env;
        const QString address = env.backend.url().resolved(QUrl(u"/images/511.jpg"_s)).toString();
        QJsonObject withPhoto = product(511, u"Shampoo"_s);
        withPhoto.insert(u"photos"_s, address);
        Products *page = openLoadedProducts(env, QJsonArray{product(510, u"Pente"_s), withPhoto});
        QVERIFY(page);
        QTableWidget *table = tableOf(page);

        // Without a photo: the default picture, which a tap leaves alone.
        auto *plain =
            inCell<ui::NetImage>(table, 0, ProductsListView::nameColumn, u"productPhoto"_s);
        QVERIFY(plain);
        QCOMPARE(plain->url(), Settings::defaultImageUrl());
        QTRY_VERIFY(plain->isVisible());
        QTest::mouseClick(plain, Qt::LeftButton);
        QVERIFY(env.overlays().overlays().isEmpty());

        auto *photo =
            inCell<ui::NetImage>(table, 1, ProductsListView::nameColumn, u"productPhoto"_s);
        QVERIFY(photo);
        QTest::mouseClick(photo, Qt::LeftButton);
        QCOMPARE(env.overlays().overlays().size(), 1);
        QWidget *dialog = env.overlays().top()->card();
        QCOMPARE(dialog->objectName(), u"productPhotoDialog"_s);
        auto *large = dialog->findChild<ui::NetImage *>(u"productPhotoLarge"_s);
        QVERIFY(large);
        const QSize window = env.window->size();
        // int() truncates, so a window 1001 px wide gives a 800 px image.
        QCOMPARE(large->size(), QSize(int(window.width() * 0.8), int(window.height() * 0.8)));
        // The photo is asked for; the fake backend has none, so the default picture follows.
        QTRY_VERIFY(!env.backend.requestsTo("GET", u"/images/511.jpg"_s).isEmpty());
        QTRY_COMPARE(large->url(), Settings::defaultImageUrl());

        // A tap beside it closes it.
        QTest::mouseClick(env.overlays().top(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(env.overlays().overlays().isEmpty());
    }
};

// The test object runs under QTEST_MAIN, which provides the application object that the widgets
// need.
QTEST_MAIN(ProductsTest)
#include "tst_products.moc"
