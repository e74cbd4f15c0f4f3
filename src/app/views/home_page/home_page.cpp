/*
 * Assembles the signed-in shell: an app bar, a one-cell grid holding the body screen, a footer,
 * and a drawer with a dimming scrim that float over them as direct children. Drawer taps go
 * through onItemTapped, which makes a fresh screen through makeBody and bodyTable only when the
 * index changes; rebuild then resets every tile's highlight and fade and every group's open state.
 * Connectivity updates are only recorded as they arrive, and rebuild is the one place that copies
 * them into the drawer, so the fading and isInert always agree with what the user sees. The scrim,
 * Escape and item taps close the drawer.
 */
#include "home_page.h"

#include "app/tarvik_pdv.h"
#include "app/views/cashier/cashiers.h"
#include "app/views/customers/customer_show.h"
#include "app/views/entries/entry.h"
#include "app/views/footer/custom_footer.h"
#include "app/views/home_page/change_password_modal.h"
#include "app/views/login_page/login_page.h"
#include "app/views/materials/mymaterials.h"
#include "app/views/products/products.h"
#include "app/views/report/sales.h"
#include "app/views/sales/sales_page.h"
#include "app/views/sales/sales_show.h"
#include "app/views/schedule/schedule_screen.h"
#include "platform/window_control.h"
#include "services/connectivity/connectivity_monitor.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/navigator.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace pdv {

namespace {

using ui::Glyph;

// Each factory makes a new screen with no parent; the body layout adopts it in showBody.
QWidget *salesListBody()
{
    auto *body = new SalesShow;
    body->setObjectName(QStringLiteral("body%1").arg(int(HomePage::salesList)));
    return body;
}

QWidget *customersBody()
{
    auto *body = new CustomerShow;
    body->setObjectName(QStringLiteral("body%1").arg(int(HomePage::customers)));
    return body;
}

QWidget *financeEntriesBody()
{
    auto *body = new Entry;
    body->setObjectName(QStringLiteral("body%1").arg(int(HomePage::financeEntries)));
    return body;
}

QWidget *cashiersBody()
{
    auto *body = new Cashiers;
    body->setObjectName(QStringLiteral("body%1").arg(int(HomePage::cashRegisters)));
    return body;
}

QWidget *appointmentsBody()
{
    auto *body = new ScheduleScreen;
    body->setObjectName(QStringLiteral("body%1").arg(int(HomePage::appointments)));
    return body;
}

QWidget *materialsBody()
{
    auto *body = new Mymaterials;
    body->setObjectName(QStringLiteral("body%1").arg(int(HomePage::materials)));
    return body;
}

QWidget *productsBody()
{
    auto *body = new Products;
    body->setObjectName(QStringLiteral("body%1").arg(int(HomePage::products)));
    return body;
}

QWidget *salesPerProfessionalBody()
{
    auto *body = new Sales;
    body->setObjectName(QStringLiteral("body%1").arg(int(HomePage::salesPerProfessional)));
    return body;
}

QWidget *newSaleBody()
{
    auto *body = new SalesPage;
    // Every body is named by its index, whichever screen it is.
    body->setObjectName(QStringLiteral("body%1").arg(int(HomePage::newSale)));
    return body;
}

// Pairs a body index with the factory for its screen; makeBody searches the table in order.
struct BodyEntry
{
    HomePage::Body index;
    QWidget *(*make)();
};

// The screen each body index shows; every choice in the menu makes a new one.
const BodyEntry bodyTable[] = {
    {HomePage::newSale, newSaleBody},
    {HomePage::salesList, salesListBody},
    {HomePage::customers, customersBody},
    {HomePage::appointments, appointmentsBody},
    {HomePage::financeEntries, financeEntriesBody},
    {HomePage::cashRegisters, cashiersBody},
    {HomePage::materials, materialsBody},
    {HomePage::products, productsBody},
    {HomePage::salesPerProfessional, salesPerProfessionalBody},
};

// For example, index 3 finds appointmentsBody and returns a ScheduleScreen named body3; index 12
// matches nothing and returns a plain widget named body12.
QWidget *makeBody(int index)
{
    for (const BodyEntry &entry : bodyTable) {
        if (entry.index == index)
            return entry.make();
    }
    // An index no screen answers to shows an empty body rather than no shell at all.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("body%1").arg(index));
    return body;
}

// Centred in the body area: a screen fills the directions it expands in and keeps its own
// size in the others.
Qt::Alignment centring(const QWidget *body)
{
    // A screen that expands both ways, such as Mymaterials, gets no alignment and fills the cell;
    // one with a Preferred policy both ways is centred both ways.
    const Qt::Orientations expanding = body->sizePolicy().expandingDirections();
    Qt::Alignment alignment;
    if (!(expanding & Qt::Horizontal))
        alignment |= Qt::AlignHCenter;
    if (!(expanding & Qt::Vertical))
        alignment |= Qt::AlignVCenter;
    return alignment;
}

const QSize signInWindowSize(800, 800);
// Partly transparent black, so the page shows dimmed through the scrim.
const QColor scrimColor(0, 0, 0, 0x8A);

} // namespace

HomePage::HomePage(int bodyIndex, QWidget *parent)
    : QWidget(parent)
    , m_selectedIndex(bodyIndex)
{
    setObjectName(QStringLiteral("HomePage"));

    // The body area is a grid with one cell, so each new screen takes the place the old one left.
    auto *bodyArea = new QWidget;
    bodyArea->setObjectName(QStringLiteral("bodyArea"));
    m_bodyLayout = new QGridLayout(bodyArea);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_footer = new CustomFooter;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildAppBar());
    layout->addWidget(bodyArea, 1);
    layout->addWidget(m_footer);

    // The scrim and the drawer are children of the page but in no layout, so they float over the
    // bar, body and footer; resizeEvent gives them their geometry.
    m_scrim = new QWidget(this);
    m_scrim->setObjectName(QStringLiteral("drawerScrim"));
    m_scrim->setAutoFillBackground(true);
    QPalette scrimPalette = m_scrim->palette();
    scrimPalette.setColor(QPalette::Window, scrimColor);
    m_scrim->setPalette(scrimPalette);
    // A press on the scrim is caught in eventFilter and closes the drawer.
    m_scrim->installEventFilter(this);
    m_scrim->hide();
    // The drawer must exist before rebuild, which walks the tiles buildDrawer registers.
    m_drawer = buildDrawer();

    // The first screen is made here while m_body is still null; later screens come only from
    // onItemTapped when the index changes.
    showBody(m_selectedIndex);
    rebuild();

    // The stream's value is only stored; the drawer picks it up at the next rebuild.
    connectivityStream(this, [this](bool online) { m_isConnectedToWifi = online; });
}

bool HomePage::isDrawerOpen() const
{
    return !m_drawer->isHidden();
}

void HomePage::openDrawer()
{
    // The scrim is raised first so the drawer, raised after it, ends on top of it.
    m_scrim->show();
    m_scrim->raise();
    m_drawer->show();
    m_drawer->raise();
    m_drawer->setFocus();
}

void HomePage::closeDrawer()
{
    m_drawer->hide();
    m_scrim->hide();
}

DrawerTile *HomePage::drawerItem(const QString &text) const
{
    return m_drawer->findChild<DrawerTile *>(QStringLiteral("drawerItem:") + text);
}

bool HomePage::eventFilter(QObject *watched, QEvent *event)
{
    // The press is consumed so nothing under the scrim receives it.
    if (watched == m_scrim && event->type() == QEvent::MouseButtonPress) {
        closeDrawer();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HomePage::keyPressEvent(QKeyEvent *event)
{
    // Escape only closes an open drawer; otherwise the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && isDrawerOpen()) {
        closeDrawer();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scrim->setGeometry(rect());
    // The drawer is full height and drawerWidth wide, narrowed to the page: on a page 250 wide the
    // drawer is 250 wide.
    m_drawer->setGeometry(0, 0, qMin(drawerWidth, width()), height());
}

QWidget *HomePage::buildAppBar()
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setFixedHeight(appBarHeight);
    bar->setStyleSheet(QStringLiteral("QFrame#appBar { background: %1; }"
                                      "QToolButton { border: none; border-radius: 20px; }"
                                      "QToolButton:hover { background: rgba(255, 255, 255, 36); }")
                           .arg(QColor::fromRgba(TarvikPDV::primaryColor).name()));

    const auto button = [bar](const QString &name, Glyph glyph, const QString &tip) {
        auto *tool = new QToolButton(bar);
        tool->setObjectName(name);
        tool->setIcon(ui::icon(glyph, Qt::white));
        tool->setIconSize(QSize(24, 24));
        tool->setFixedSize(40, 40);
        tool->setToolTip(tip);
        tool->setCursor(Qt::PointingHandCursor);
        // A 40 by 40 button with 20px corners is round, and the focus ring is given the same
        // radius.
        ui::FocusRing::setCornerRadius(tool, 20);
        return tool;
    };
    QToolButton *menu = button(QStringLiteral("menuButton"), Glyph::Menu, QStringLiteral("Menu"));
    QToolButton *signOut =
        button(QStringLiteral("signOutButton"), Glyph::Exit, QStringLiteral("Sair"));
    QToolButton *minimise =
        button(QStringLiteral("minimiseButton"), Glyph::Minimise, QStringLiteral("Minimizar"));
    QToolButton *close =
        button(QStringLiteral("closeButton"), Glyph::Close, QStringLiteral("Fechar"));
    connect(menu, &QToolButton::clicked, this, &HomePage::openDrawer);
    connect(signOut, &QToolButton::clicked, this, &HomePage::signOut);
    // Minimise and close act on the top-level window, not on this page.
    connect(minimise, &QToolButton::clicked, this,
            [this] { platform::WindowControl::minimise(window()); });
    connect(close, &QToolButton::clicked, this,
            [this] { platform::WindowControl::close(window()); });

    auto *logo = new QLabel(bar);
    logo->setObjectName(QStringLiteral("appBarLogo"));
    logo->setPixmap(ui::logo(ui::Logo::White, 36));

    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(4);
    layout->addWidget(menu);
    layout->addSpacing(16);
    layout->addWidget(logo);
    layout->addStretch(1);
    layout->addWidget(signOut);
    layout->addWidget(minimise);
    layout->addWidget(close);
    return bar;
}

QFrame *HomePage::buildDrawer()
{
    auto *drawer = new QFrame(this);
    drawer->setObjectName(QStringLiteral("drawer"));
    drawer->setAutoFillBackground(true);
    QPalette drawerPalette = drawer->palette();
    drawerPalette.setColor(QPalette::Window, Qt::white);
    drawer->setPalette(drawerPalette);

    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("drawerLogo"));
    logo->setPixmap(ui::logo(ui::Logo::Blue, 40));
    logo->setContentsMargins(16, 24, 16, 16);

    auto *menu = new QWidget;
    menu->setObjectName(QStringLiteral("drawerMenu"));
    menu->setAutoFillBackground(true);
    menu->setPalette(drawerPalette);
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);

    using Kind = DrawerTile::Kind;
    // Offline, Vendas, Clientes, Agenda and the finance sub-items turn inert, the Financeiro and
    // Meu Perfil headings only fade, and every other row keeps its look.
    addBodyItem(column, Kind::Item, QStringLiteral("Nova Venda"), Glyph::Add, newSale,
                Offline::Unchanged);
    addBodyItem(column, Kind::Item, QStringLiteral("Vendas"), Glyph::ShoppingCart, salesList,
                Offline::Inert);
    addBodyItem(column, Kind::Item, QStringLiteral("Clientes"), Glyph::People, customers,
                Offline::Inert);
    addBodyItem(column, Kind::Item, QStringLiteral("Agenda"), Glyph::Calendar, appointments,
                Offline::Inert);
    QVBoxLayout *finance =
        addGroup(column, QStringLiteral("Financeiro"), Glyph::Money, Offline::Faded);
    // Sub-items go into the column the group returned, not into the drawer's main column.
    addBodyItem(finance, Kind::SubItem, QStringLiteral("Lançamentos"), std::nullopt, financeEntries,
                Offline::Inert);
    addBodyItem(finance, Kind::SubItem, QStringLiteral("Caixas"), std::nullopt, cashRegisters,
                Offline::Inert);
    addBodyItem(finance, Kind::SubItem, QStringLiteral("Relatório de Vendas"), std::nullopt,
                salesPerProfessional, Offline::Inert);
    QVBoxLayout *stock =
        addGroup(column, QStringLiteral("Estoque"), Glyph::Storage, Offline::Unchanged);
    addBodyItem(stock, Kind::SubItem, QStringLiteral("Produtos"), std::nullopt, products,
                Offline::Unchanged);
    addBodyItem(stock, Kind::SubItem, QStringLiteral("Insumos"), std::nullopt, materials,
                Offline::Unchanged);
    QVBoxLayout *profile =
        addGroup(column, QStringLiteral("Meu Perfil"), Glyph::Person, Offline::Faded);
    // Alterar Senha is not a body item, so it is never highlighted and its tap goes to
    // changePassword.
    DrawerTile *password = addTile(profile, Kind::SubItem, QStringLiteral("Alterar Senha"),
                                   Glyph::Lock, Offline::Unchanged);
    connect(password, &DrawerTile::tapped, this, &HomePage::changePassword);
    DrawerTile *signOut =
        addTile(column, Kind::Item, QStringLiteral("Sair"), Glyph::Exit, Offline::Unchanged);
    connect(signOut, &DrawerTile::tapped, this, &HomePage::signOut);
    // The stretch keeps the rows at the top when the menu is shorter than the drawer.
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The menu takes the scroll area's width, and with the horizontal bar off the drawer only
    // scrolls vertically.
    scroll->setWidgetResizable(true);
    scroll->setWidget(menu);

    auto *layout = new QVBoxLayout(drawer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(logo);
    layout->addWidget(scroll, 1);
    // The drawer starts hidden, which is the state isDrawerOpen reads.
    drawer->hide();
    return drawer;
}

DrawerTile *HomePage::addTile(QVBoxLayout *column, DrawerTile::Kind kind, const QString &text,
                              std::optional<ui::Glyph> glyph, Offline offline)
{
    auto *tile = new DrawerTile(kind, text, glyph);
    column->addWidget(tile);
    // Every tile, headings and sign-out included, gets an offline form, so rebuild can fade any of
    // them.
    m_offlineForms.insert(tile, offline);
    return tile;
}

void HomePage::addBodyItem(QVBoxLayout *column, DrawerTile::Kind kind, const QString &text,
                           std::optional<ui::Glyph> glyph, int bodyIndex, Offline offline)
{
    DrawerTile *tile = addTile(column, kind, text, glyph, offline);
    // One tile per body index; rebuild highlights the tile whose key equals the selected index.
    m_bodyTiles.insert(bodyIndex, tile);
    connect(tile, &DrawerTile::tapped, this, [this, tile, bodyIndex] {
        // Inertness follows the state the drawer was last built with, so a tile that still looks
        // active keeps working.
        if (isInert(tile))
            return;
        onItemTapped(bodyIndex);
        closeDrawer();
    });
}

QVBoxLayout *HomePage::addGroup(QVBoxLayout *column, const QString &heading, ui::Glyph glyph,
                                Offline offline)
{
    DrawerTile *tile = addTile(column, DrawerTile::Kind::Heading, heading, glyph, offline);
    // The sub-items share one widget so hiding it hides them all at once; its name carries the
    // heading text.
    auto *items = new QWidget;
    items->setObjectName(QStringLiteral("drawerGroup:") + heading);
    auto *itemsColumn = new QVBoxLayout(items);
    itemsColumn->setContentsMargins(0, 0, 0, 0);
    itemsColumn->setSpacing(0);
    column->addWidget(items);
    m_groups.append(Group{tile, items});
    // A heading tap only toggles its own group; the next rebuild sets every group again from the
    // selected body.
    connect(tile, &DrawerTile::tapped, this, [tile, items] {
        const bool open = !tile->isExpanded();
        tile->setExpanded(open);
        items->setVisible(open);
    });
    return itemsColumn;
}

bool HomePage::isInert(DrawerTile *tile) const
{
    // A tile missing from m_offlineForms reads as Unchanged, the default-constructed value, and so
    // is never inert.
    return !m_drawerShowsOnline && m_offlineForms.value(tile) == Offline::Inert;
}

void HomePage::onItemTapped(int index)
{
    // Tapping the item already shown keeps its screen but still rebuilds, which brings the drawer
    // up to the latest connectivity.
    if (index != m_selectedIndex)
        showBody(index);
    m_selectedIndex = index;
    rebuild();
}

void HomePage::rebuild()
{
    // This is the only point where a connectivity change reaches the drawer.
    m_drawerShowsOnline = m_isConnectedToWifi;
    for (auto form = m_offlineForms.cbegin(); form != m_offlineForms.cend(); ++form)
        form.key()->setFaded(!m_drawerShowsOnline && form.value() != Offline::Unchanged);
    for (auto tile = m_bodyTiles.cbegin(); tile != m_bodyTiles.cend(); ++tile)
        tile.value()->setHighlighted(tile.key() == m_selectedIndex);

    // The menu opens on the group of the body shown, the others closed.
    const DrawerTile *selected = m_bodyTiles.value(m_selectedIndex);
    for (const Group &group : std::as_const(m_groups)) {
        // A sub-item's parent is its group's items widget, so for products (index 7) only Estoque
        // opens; a top-level item such as newSale has the menu as parent and every group closes.
        const bool open = selected && selected->parentWidget() == group.items;
        group.heading->setExpanded(open);
        group.items->setVisible(open);
    }
}

void HomePage::showBody(int index)
{
    if (m_body) {
        m_bodyLayout->removeWidget(m_body);
        // Hidden first so it stops painting before the deferred delete runs.
        m_body->hide();
        // The old screen may be the one whose action brought us here.
        m_body->deleteLater();
    }
    m_body = makeBody(index);
    // The screen goes into the single cell with the alignment centring picks for it.
    m_bodyLayout->addWidget(m_body, 0, 0, centring(m_body));
    m_body->show();
}

void HomePage::changePassword()
{
    closeDrawer();
    // Offline, the drawer just closes and no dialog opens.
    if (m_drawerShowsOnline)
        ChangePasswordModal::open();
}

void HomePage::signOut()
{
    closeDrawer();
    // The window is resized to 800 by 800 and centred before the sign-in page replaces every
    // route.
    platform::WindowControl::showCentred(window(), signInWindowSize);
    ui::Navigator::main()->replaceAll(new LoginPage);
}

} // namespace pdv
