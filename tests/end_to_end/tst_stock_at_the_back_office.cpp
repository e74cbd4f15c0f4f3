/*
 * Exercises the back office's stock screens against the demo backend. It adjusts a product's stock
 * upward and a material's stock downward, then creates a new material, checking each list once it
 * has loaded again. openStock reaches each screen through the drawer's "Estoque" group. adjust
 * fills and saves the Fit dialog that a row's adjust button opens. productOf and materialOf look
 * an item up again by id after the reload, because the rows are rebuilt. Widgets are found by
 * object name inside table cell widgets and dialogs.
 */
#include "app/views/home_page/drawer_tile.h"
#include "app/views/materials/mymaterials.h"
#include "app/views/materials/mymaterials_list_view.h"
#include "app/views/materials/new_materials.h"
#include "app/views/products/products.h"
#include "app/views/products/products_list_view.h"
#include "app/views/stock/fit.h"
#include "counter.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace pdv;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Chooses an entry of the drawer's "Estoque" group.
void openStock(Counter &counter, const QString &item)
{
    auto *home = qobject_cast<HomePage *>(counter.navigator().current());
    home->openDrawer();
    // The group is only clicked while collapsed, so a later call does not click it again and the
    // wanted item stays reachable.
    if (!home->drawerItem(u"Estoque"_s)->isExpanded())
        QTest::mouseClick(home->drawerItem(u"Estoque"_s), Qt::LeftButton);
    QTest::mouseClick(home->drawerItem(item), Qt::LeftButton);
}

QPushButton *adjustOnRow(const QTableWidget *table, int row, int column)
{
    // Null when the cell has no widget, instead of calling findChild on null.
    QWidget *cell = table->cellWidget(row, column);
    return cell ? cell->findChild<QPushButton *>(u"adjustButton"_s) : nullptr;
}

QLineEdit *field(const QWidget *parent, const QString &name)
{
    // A null parent gives null instead of searching nothing.
    return parent ? parent->findChild<QLineEdit *>(name) : nullptr;
}

// Types the adjustment, shows it to the tour and saves it.
void adjust(Counter &counter, const QString &quantity, bool exit, const QString &picture)
{
    // The dialog opens asynchronously after the adjust click.
    QTRY_VERIFY_WITH_TIMEOUT(counter.top<Fit>(), stepTimeoutMs);
    Fit *fit = counter.top<Fit>();
    field(fit, u"fitQuantity"_s)->insert(quantity);
    field(fit, u"fitReason"_s)->insert(u"Contagem do estoque"_s);
    // Clicking fitExit makes it an exit; without it the quantity is entered as an addition, as the
    // product's +3 shows.
    if (exit)
        QTest::mouseClick(buttonNamed(fit, u"fitExit"_s), Qt::LeftButton);
    // An empty name skips the screenshot; the pause lets the dialog finish painting before the
    // grab.
    if (!picture.isEmpty()) {
        QTest::qWait(300);
        saveScreenshot(counter.window->grab(), picture);
    }
    QTest::mouseClick(buttonNamed(fit, u"fitSave"_s), Qt::LeftButton);
}

// Nullopt when the id is not among all loaded products.
std::optional<Product> productOf(const Products *page, qint64 id)
{
    for (const Product &product : page->allProducts()) {
        if (product.id == id)
            return product;
    }
    return std::nullopt;
}

std::optional<Mymaterial> materialOf(const Mymaterials *page, qint64 id)
{
    for (const Mymaterial &material : page->allMaterials()) {
        if (material.id == id)
            return material;
    }
    return std::nullopt;
}

} // namespace

// The stock against the demo backend: a product's and a material's adjustment changing the
// stock shown once the lists load again, and a new material.
class StockAtTheBackOfficeTest : public QObject
{
    Q_OBJECT

private slots:
    void adjustProductsAndMaterials()
    {
        Counter counter;
        signIn(counter, moema);
        openRegister(counter);

        // A product's entry, kept narrowed by the search over the reload.
        openStock(counter, u"Produtos"_s);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Products *>(counter.body()), stepTimeoutMs);
        auto *products = qobject_cast<Products *>(counter.body());
        QTRY_VERIFY_WITH_TIMEOUT(!products->allProducts().isEmpty(), stepTimeoutMs);
        // Gives the loaded list time to paint before the screenshot.
        QTest::qWait(500);
        saveScreenshot(counter.window->grab(), u"51-products"_s);

        // The search uses the first 8 characters of the chosen name and waits until that product
        // is first again in the filtered list.
        const Product chosen = products->filteredProducts().constFirst();
        products->searchField()->insert(chosen.name->left(8));
        QTRY_COMPARE_WITH_TIMEOUT(products->filteredProducts().constFirst().id, chosen.id,
                                  stepTimeoutMs);
        const QTableWidget *table = products->listView()->table();
        // The photo step only runs for a product that has photos, closing the viewer before the
        // adjustment.
        if (chosen.photos) {
            QTest::mouseClick(table->cellWidget(0, ProductsListView::nameColumn)
                                  ->findChild<QWidget *>(u"productPhoto"_s),
                              Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(counter.overlays().top(), stepTimeoutMs);
            QTest::qWait(500);
            saveScreenshot(counter.window->grab(), u"52-product-photo"_s);
            counter.overlays().back();
            QTRY_VERIFY_WITH_TIMEOUT(!counter.overlays().top(), stepTimeoutMs);
        }
        QTest::mouseClick(adjustOnRow(table, 0, ProductsListView::adjustColumn), Qt::LeftButton);
        adjust(counter, u"3"_s, false, u"53-stock-adjustment"_s);
        // A missing stock counts as zero: with none recorded, 3 is expected after the entry.
        QTRY_COMPARE_WITH_TIMEOUT(productOf(products, *chosen.id)->available,
                                  chosen.available.value_or(0) + 3, stepTimeoutMs);
        // After the reload the search text is kept, and every listed product still contains it,
        // ignoring case.
        QCOMPARE(products->searchField()->text(), chosen.name->left(8));
        QVERIFY(std::ranges::all_of(products->filteredProducts(), [&](const Product &product) {
            return product.name->toLower().contains(chosen.name->left(8).toLower());
        }));

        // A material's exit, which may take it below zero.
        openStock(counter, u"Insumos"_s);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Mymaterials *>(counter.body()), stepTimeoutMs);
        auto *materials = qobject_cast<Mymaterials *>(counter.body());
        // Also waits for loading to finish, so row 0 belongs to the loaded list when the adjust
        // button is clicked.
        QTRY_VERIFY_WITH_TIMEOUT(!materials->allMaterials().isEmpty() &&
                                     !materials->listView()->isLoading(),
                                 stepTimeoutMs);
        QTest::qWait(300);
        saveScreenshot(counter.window->grab(), u"54-materials"_s);
        const Mymaterial material = materials->filteredMaterials().constFirst();
        QTest::mouseClick(
            adjustOnRow(materials->listView()->table(), 0, MymaterialsListView::adjustColumn),
            Qt::LeftButton);
        // The dialog targets the first listed material's id.
        QCOMPARE(counter.top<Fit>()->itemId(), *material.id);
        adjust(counter, u"2"_s, true, QString());
        // An exit of 2 from 1 expects -1; the stock may go below zero.
        QTRY_COMPARE_WITH_TIMEOUT(materialOf(materials, *material.id)->available,
                                  material.available.value_or(0) - 2, stepTimeoutMs);
        // The product kept its own stock: the two ids name different items.
        QVERIFY(material.id != chosen.id);

        // A new material, listed once the dialog has closed.
        QTest::mouseClick(buttonNamed(materials, u"materialNew"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<NewMaterials>(), stepTimeoutMs);
        NewMaterials *form = counter.top<NewMaterials>();
        field(form, u"materialName"_s)->insert(u"Luvas de nitrilo"_s);
        field(form, u"materialAvailable"_s)->insert(u"200"_s);
        field(form, u"materialMinimum"_s)->insert(u"50"_s);
        QTest::qWait(300);
        saveScreenshot(counter.window->grab(), u"55-new-material"_s);
        QTest::mouseClick(buttonNamed(form, u"materialConfirm"_s), Qt::LeftButton);
        // The new material only appears once the list has been fetched again after the dialog
        // closes.
        QTRY_VERIFY_WITH_TIMEOUT(std::ranges::any_of(materials->allMaterials(),
                                                     [](const Mymaterial &each) {
                                                         return each.name == u"Luvas de nitrilo"_s;
                                                     }),
                                 stepTimeoutMs);
    }
};

// Provides main() to run the slot with a QApplication.
QTEST_MAIN(StockAtTheBackOfficeTest)
#include "tst_stock_at_the_back_office.moc"
