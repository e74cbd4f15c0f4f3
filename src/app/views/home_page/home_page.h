#pragma once

#include "drawer_tile.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

class QFrame;
class QGridLayout;
class QVBoxLayout;

namespace pdv {

class CustomFooter;

// The frame the signed-in user works in: the app bar, the drawer menu, the body and the footer.
class HomePage : public QWidget
{
    Q_OBJECT

public:
    // The bodies, by index.
    enum Body
    {
        newSale = 0,
        salesList = 1,
        customers = 2,
        appointments = 3,
        financeEntries = 4,
        cashRegisters = 5,
        materials = 6,
        products = 7,
        salesPerProfessional = 8,
    };

    static constexpr int appBarHeight = 56;
    static constexpr int drawerWidth = 300;

    explicit HomePage(int bodyIndex, QWidget *parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    // The screen shown in the body.
    QWidget *body() const { return m_body; }
    CustomFooter *footer() const { return m_footer; }

    bool isDrawerOpen() const;
    void openDrawer();
    void closeDrawer();
    // The drawer's row showing text (an item or a group heading), or null.
    DrawerTile *drawerItem(const QString &text) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // What an item of the drawer does while the drawer shows the offline form.
    enum class Offline
    {
        Unchanged,
        // Faded and inert.
        Inert,
        // Faded, and still does what it does online (group headings).
        Faded,
    };

    struct Group
    {
        DrawerTile *heading;
        QWidget *items;
    };

    QWidget *buildAppBar();
    QFrame *buildDrawer();
    DrawerTile *addTile(QVBoxLayout *column, DrawerTile::Kind kind, const QString &text,
                        std::optional<ui::Glyph> glyph, Offline offline);
    void addBodyItem(QVBoxLayout *column, DrawerTile::Kind kind, const QString &text,
                     std::optional<ui::Glyph> glyph, int bodyIndex, Offline offline);
    // The group's sub-items go into the returned column.
    QVBoxLayout *addGroup(QVBoxLayout *column, const QString &heading, ui::Glyph glyph,
                          Offline offline);
    bool isInert(DrawerTile *tile) const;

    void onItemTapped(int index);
    void rebuild();
    void showBody(int index);
    void changePassword();
    void signOut();

    int m_selectedIndex;
    // The last value of the connectivity stream, recorded as it comes.
    bool m_isConnectedToWifi = true;
    // The value the drawer was last built with: the drawer takes a new value only when the
    // shell rebuilds, so a change of connectivity alone never moves the menu under the user.
    bool m_drawerShowsOnline = true;

    QGridLayout *m_bodyLayout = nullptr;
    QWidget *m_body = nullptr;
    CustomFooter *m_footer = nullptr;
    QWidget *m_scrim = nullptr;
    QFrame *m_drawer = nullptr;
    QHash<int, DrawerTile *> m_bodyTiles;
    QHash<DrawerTile *, Offline> m_offlineForms;
    QList<Group> m_groups;
};

} // namespace pdv
