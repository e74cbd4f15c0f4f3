/*
 * Qt Test suite for the signed-in home shell, which shows one body screen chosen by index and a
 * drawer of items grouped under headings. Each test fills the signed-in store with
 * testing::signInStore, places a HomePage straight on the navigator and then acts like a user
 * through the tap, openDrawer and choose helpers. A fake connectivity source switches the shell
 * online or offline, and the drawer changes its faded items only on the next choice. The tests
 * cover which body and item are current, when a body is kept or rebuilt, expanding the groups,
 * offline limits, the change-password dialog, and signing out.
 */
#include "app/views/footer/custom_footer.h"
#include "app/views/home_page/drawer_tile.h"
#include "app/views/home_page/home_page.h"
#include "app/views/login_page/login_page.h"
#include "platform/window_control.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Labels of the nine drawer items that each select a body, matching the nine rows of the
// body-index test.
const QStringList bodyItems = {u"Nova Venda"_s,
                               u"Vendas"_s,
                               u"Clientes"_s,
                               u"Agenda"_s,
                               u"Lançamentos"_s,
                               u"Caixas"_s,
                               u"Relatório de Vendas"_s,
                               u"Produtos"_s,
                               u"Insumos"_s};

HomePage *openHome(testing::UiTestEnvironment &env, int bodyIndex)
{
    // replaceAll leaves the new home page as the navigator's only page; the page is returned
    // through the environment, as the top page.
    env.navigator().replaceAll(new HomePage(bodyIndex));
    return env.page<HomePage>();
}

void tap(QWidget *widget)
{
    // A failing QVERIFY returns only from this helper, so the test is marked failed but the caller
    // carries on.
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
}

void openDrawer(HomePage *page)
{
    tap(page->findChild<QToolButton *>(u"menuButton"_s));
    QVERIFY(page->isDrawerOpen());
}

QString groupOf(const QString &item)
{
    // Maps an item to the heading that hides it, for example "Caixas" gives "Financeiro";
    // top-level items get an empty string.
    if (item == u"Lançamentos"_s || item == u"Caixas"_s || item == u"Relatório de Vendas"_s)
        return u"Financeiro"_s;
    if (item == u"Produtos"_s || item == u"Insumos"_s)
        return u"Estoque"_s;
    if (item == u"Alterar Senha"_s)
        return u"Meu Perfil"_s;
    return QString();
}

// Chooses item as the user does: opens the drawer, and the item's group when it is closed.
void choose(HomePage *page, const QString &item)
{
    if (!page->isDrawerOpen())
        openDrawer(page);
    DrawerTile *tile = page->drawerItem(item);
    // The item's label is printed with the failure, so a row that fails names its item.
    QVERIFY2(tile, qPrintable(item));
    if (!tile->isVisible())
        tap(page->drawerItem(groupOf(item)));
    QVERIFY2(tile->isVisible(), qPrintable(item));
    tap(tile);
}

QStringList fadedItems(HomePage *page)
{
    // Collects the labels of every faded tile on the page and sorts them, so comparisons do not
    // depend on the order of the widgets.
    QStringList faded;
    for (const DrawerTile *tile : page->findChildren<DrawerTile *>()) {
        if (tile->isFaded())
            faded.append(tile->text());
    }
    faded.sort();
    return faded;
}

// Every signed-in value, to tell whether anything in the store moved.
QJsonObject storeSnapshot()
{
    // value_or gives each value a fallback when it is unset, an empty string, -1 or an empty
    // array, so a snapshot can be taken in any store state.
    QJsonArray staff;
    for (const Professional &professional :
         SignedInState::professionals().value_or(QList<Professional>{}))
        staff.append(professional.toJson());
    return {
        {"authToken"_L1, SignedInState::authToken().value_or(QString())},
        {"companyId"_L1, SignedInState::companyId().value_or(-1)},
        {"companies"_L1, SignedInState::companies().value_or(QJsonArray{})},
        {"operatorId"_L1, SignedInState::operatorId().value_or(-1)},
        {"operatorName"_L1, SignedInState::operatorName().value_or(QString())},
        {"professionals"_L1, staff},
    };
}

} // namespace

class HomePageTest : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheGivenBodyWithItsItemHighlighted_data()
    {
        QTest::addColumn<int>("bodyIndex");
        QTest::addColumn<QString>("highlighted");
        QTest::newRow("new sale") << int(HomePage::newSale) << u"Nova Venda"_s;
        QTest::newRow("sales list") << int(HomePage::salesList) << u"Vendas"_s;
        QTest::newRow("customers") << int(HomePage::customers) << u"Clientes"_s;
        QTest::newRow("appointments") << int(HomePage::appointments) << u"Agenda"_s;
        QTest::newRow("finance entries") << int(HomePage::financeEntries) << u"Lançamentos"_s;
        QTest::newRow("cash registers") << int(HomePage::cashRegisters) << u"Caixas"_s;
        QTest::newRow("materials") << int(HomePage::materials) << u"Insumos"_s;
        QTest::newRow("products") << int(HomePage::products) << u"Produtos"_s;
        QTest::newRow("sales report")
            << int(HomePage::salesPerProfessional) << u"Relatório de Vendas"_s;
    }

    void opensOnTheGivenBodyWithItsItemHighlighted()
    {
        QFETCH(int, bodyIndex);
        QFETCH(QString, highlighted);
        testing::UiTestEnvironment env;
        testing::signInStore();
        HomePage *page = openHome(env, bodyIndex);
        QVERIFY(page);

        QCOMPARE(page->selectedIndex(), bodyIndex);
        QVERIFY(page->body());
        // Bodies are named "body" plus their index, so index 5 must show "body5".
        QCOMPARE(page->body()->objectName(), u"body%1"_s.arg(bodyIndex));
        QVERIFY(page->body()->isVisible());
        QVERIFY(page->footer() && page->footer()->isVisible());
        QVERIFY(!page->isDrawerOpen());
        openDrawer(page);
        for (const QString &item : bodyItems) {
            QVERIFY2(page->drawerItem(item), qPrintable(item));
            // Exactly one of the nine items is highlighted, the one for the body shown.
            QCOMPARE(page->drawerItem(item)->isHighlighted(), item == highlighted);
        }
        // The group of the body shown is open, so its highlighted item is in sight.
        if (!groupOf(highlighted).isEmpty())
            QVERIFY(page->drawerItem(highlighted)->isVisible());
    }

    void sameChoiceKeepsTheBodyAnotherReplacesIt()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        HomePage *page = openHome(env, HomePage::salesList);
        QPointer<QWidget> sales = page->body();
        // A dynamic property marks this body instance; if it is still there later, the widget was
        // kept and not rebuilt.
        sales->setProperty("scrolledTo", 40);

        choose(page, u"Vendas"_s);
        QVERIFY(!page->isDrawerOpen());
        QCOMPARE(page->body(), sales.data());
        QCOMPARE(sales->property("scrolledTo").toInt(), 40);

        choose(page, u"Caixas"_s);
        QVERIFY(!page->isDrawerOpen());
        QCOMPARE(page->selectedIndex(), int(HomePage::cashRegisters));
        QCOMPARE(page->body()->objectName(), u"body5"_s);
        QVERIFY(page->body()->isVisible());
        // The replaced body is destroyed later, through the event loop, so QTRY_VERIFY waits for
        // the pointer to clear.
        QTRY_VERIFY(sales.isNull());
        QVERIFY(page->drawerItem(u"Caixas"_s)->isHighlighted());
        QVERIFY(!page->drawerItem(u"Vendas"_s)->isHighlighted());

        // Back to the sales list: a new screen, its earlier state gone.
        choose(page, u"Vendas"_s);
        QCOMPARE(page->body()->objectName(), u"body1"_s);
        // The fresh body lacks the marker, so choosing a different item and coming back does not
        // restore the earlier widget.
        QVERIFY(!page->body()->property("scrolledTo").isValid());
    }

    void headingsOpenAndCloseTheirItems()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        HomePage *page = openHome(env, HomePage::newSale);
        openDrawer(page);
        DrawerTile *finance = page->drawerItem(u"Financeiro"_s);
        // Group items start hidden until their heading is tapped.
        QVERIFY(!page->drawerItem(u"Lançamentos"_s)->isVisible());

        tap(finance);
        QVERIFY(finance->isExpanded());
        QVERIFY(page->drawerItem(u"Lançamentos"_s)->isVisible());
        QVERIFY(page->drawerItem(u"Caixas"_s)->isVisible());
        // "Relatório de Vendas" comes right after "Caixas".
        DrawerTile *registers = page->drawerItem(u"Caixas"_s);
        DrawerTile *report = page->drawerItem(u"Relatório de Vendas"_s);
        QVERIFY(report->isVisible());
        // The report tile shares the finance items' parent, and its position in that layout is one
        // past "Caixas".
        QCOMPARE(report->parentWidget(), registers->parentWidget());
        const QLayout *financeItems = registers->parentWidget()->layout();
        QCOMPARE(financeItems->indexOf(report), financeItems->indexOf(registers) + 1);
        // Opening "Financeiro" leaves "Estoque" closed, and the drawer stays open while headings
        // are tapped.
        QVERIFY(!page->drawerItem(u"Produtos"_s)->isVisible());
        QVERIFY(!page->drawerItem(u"Insumos"_s)->isVisible());
        QVERIFY(page->isDrawerOpen());

        // "Estoque" holds "Produtos" and then "Insumos", right under it.
        tap(page->drawerItem(u"Estoque"_s));
        DrawerTile *products = page->drawerItem(u"Produtos"_s);
        DrawerTile *materials = page->drawerItem(u"Insumos"_s);
        QVERIFY(products->isVisible() && materials->isVisible());
        QVERIFY(materials->kind() == products->kind());
        QCOMPARE(materials->parentWidget(), products->parentWidget());
        const QLayout *items = products->parentWidget()->layout();
        QCOMPARE(items->indexOf(materials), items->indexOf(products) + 1);
        // "Estoque" is tapped again to close it before "Financeiro" is closed.
        tap(page->drawerItem(u"Estoque"_s));

        tap(finance);
        QVERIFY(!finance->isExpanded());
        QVERIFY(!page->drawerItem(u"Caixas"_s)->isVisible());

        // A tap on the dimmed rest of the shell closes the drawer and changes nothing.
        QWidget *body = page->body();
        // The scrim is found by object name and must exist, or tap fails.
        tap(page->findChild<QWidget *>(u"drawerScrim"_s));
        QVERIFY(!page->isDrawerOpen());
        QCOMPARE(page->body(), body);
    }

    void connectivityShowsInTheDrawerFromTheNextChoice()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        HomePage *page = openHome(env, HomePage::newSale);

        // Going offline while the drawer is built does not fade anything at once; the choice below
        // still goes through.
        env.connectivity.report(false);
        openDrawer(page);
        QCOMPARE(fadedItems(page), QStringList());
        // Still the online form: the choice goes through and rebuilds the drawer.
        choose(page, u"Vendas"_s);
        QCOMPARE(page->selectedIndex(), int(HomePage::salesList));

        openDrawer(page);
        // After the rebuild eight labels are faded, among them the "Financeiro" and "Meu Perfil"
        // headings, while "Nova Venda", "Estoque", "Produtos" and "Insumos" stay usable.
        QStringList offline = {u"Agenda"_s,
                               u"Caixas"_s,
                               u"Clientes"_s,
                               u"Financeiro"_s,
                               u"Lançamentos"_s,
                               u"Meu Perfil"_s,
                               u"Relatório de Vendas"_s,
                               u"Vendas"_s};
        offline.sort();
        QCOMPARE(fadedItems(page), offline);

        // Coming back online leaves the faded set as it was until the next choice rebuilds the
        // drawer.
        env.connectivity.report(true);
        QCOMPARE(fadedItems(page), offline);
        choose(page, u"Nova Venda"_s);
        QCOMPARE(fadedItems(page), QStringList());
    }

    void offlineDrawerKeepsOnlyTheOfflineScreens_data()
    {
        QTest::addColumn<QString>("item");
        // -1 marks a faded item whose tap changes nothing.
        QTest::addColumn<int>("switchesTo"); // -1: nothing happens
        QTest::newRow("Nova Venda") << u"Nova Venda"_s << int(HomePage::newSale);
        QTest::newRow("Produtos") << u"Produtos"_s << int(HomePage::products);
        QTest::newRow("Insumos") << u"Insumos"_s << int(HomePage::materials);
        QTest::newRow("Vendas") << u"Vendas"_s << -1;
        QTest::newRow("Clientes") << u"Clientes"_s << -1;
        QTest::newRow("Agenda") << u"Agenda"_s << -1;
        QTest::newRow("Lançamentos") << u"Lançamentos"_s << -1;
        QTest::newRow("Caixas") << u"Caixas"_s << -1;
        QTest::newRow("Relatório de Vendas") << u"Relatório de Vendas"_s << -1;
    }

    void offlineDrawerKeepsOnlyTheOfflineScreens()
    {
        QFETCH(QString, item);
        QFETCH(int, switchesTo);
        testing::UiTestEnvironment env;
        testing::signInStore();
        HomePage *page = openHome(env, HomePage::customers);
        env.connectivity.report(false);
        // Choosing the current item rebuilds the drawer in its offline form and keeps the
        // customers body, which is then captured.
        choose(page, u"Clientes"_s);
        QPointer<QWidget> customers = page->body();

        choose(page, item);
        // A faded item leaves the drawer open, the same body widget in place and the item still
        // faded; any other item closes the drawer and shows its body.
        if (switchesTo < 0) {
            QVERIFY(page->isDrawerOpen());
            QCOMPARE(page->selectedIndex(), int(HomePage::customers));
            QCOMPARE(page->body(), customers.data());
            QVERIFY(page->drawerItem(item)->isFaded());
        } else {
            QVERIFY(!page->isDrawerOpen());
            QCOMPARE(page->selectedIndex(), switchesTo);
            QCOMPARE(page->body()->objectName(), u"body%1"_s.arg(switchesTo));
        }
    }

    void changePasswordOpensItsDialogOnlyOnline_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }

    void changePasswordOpensItsDialogOnlyOnline()
    {
        QFETCH(bool, online);
        testing::UiTestEnvironment env;
        testing::signInStore();
        HomePage *page = openHome(env, HomePage::newSale);
        env.connectivity.report(online);
        // Choosing the current body again rebuilds the drawer for the state just reported.
        choose(page, u"Nova Venda"_s);

        choose(page, u"Alterar Senha"_s);
        QVERIFY(!page->isDrawerOpen());
        QCOMPARE(page->selectedIndex(), int(HomePage::newSale));
        // Offline the change-password item still closes the drawer and keeps the body, but no
        // dialog opens, so the title is empty.
        QCOMPARE(env.topDialogTitle(), online ? u"ALTERAR SENHA"_s : QString());
    }

    void signOutShowsTheSignInPageInAnOrdinaryWindow_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("app bar") << u"appBar"_s;
        QTest::newRow("drawer") << u"drawer"_s;
    }

    void signOutShowsTheSignInPageInAnOrdinaryWindow()
    {
        QFETCH(QString, from);
        testing::UiTestEnvironment env;
        testing::signInStore();
        QPointer<HomePage> page = openHome(env, HomePage::newSale);
        // The window starts full screen so the test can see that signing out returns it to an
        // ordinary window.
        platform::WindowControl::enterCentredFullScreen(env.window.get());
        QTRY_VERIFY(env.window->isFullScreen());
        const QJsonObject before = storeSnapshot();

        // Both ways of signing out, the app-bar button and the drawer's "Sair" item, must have the
        // same effect.
        if (from == "appBar"_L1)
            tap(page->findChild<QToolButton *>(u"signOutButton"_s));
        else
            choose(page, u"Sair"_s);

        QVERIFY(env.page<LoginPage>());
        // The home page is deleted later, so QTRY_VERIFY waits for its pointer to clear.
        QTRY_VERIFY(page.isNull());
        QVERIFY(!env.window->isFullScreen());
        // The sign-in window is 800 by 800 and centred on the screen's available area.
        QCOMPARE(env.window->size(), QSize(800, 800));
        const QRect screen = env.window->screen()->availableGeometry();
        // Within the window frame's few pixels.
        QVERIFY((env.window->frameGeometry().center() - screen.center()).manhattanLength() <= 4);
        // The snapshots are compared as serialized JSON, so signing out leaves every signed-in
        // value as it was.
        QCOMPARE(QJsonDocument(storeSnapshot()).toJson(), QJsonDocument(before).toJson());
    }
};

QTEST_MAIN(HomePageTest)
#include "tst_home_page.moc"
