/*
 * A table of materials that shows shimmer placeholders until its own one-shot timer fires, then
 * real rows. The constructor sets `m_isLoading` and builds 20 placeholder rows. `setMaterials`
 * only stores the list and calls `rebuild`, so a list given early waits until the timer clears the
 * flag and rebuilds. `rebuild` empties the table and then picks placeholders or material rows.
 * Each material row ends with an "AJUSTE" button that opens the stock adjustment overlay for that
 * material's id; a saved adjustment calls `m_onRefresh`, and closing the overlay rebuilds the
 * table.
 */
#include "mymaterials_list_view.h"

#include "app/tarvik_pdv.h"
#include "app/views/stock/fit.h"
#include "ui/overlay_host.h"
#include "ui/shimmer.h"
#include "ui/table_cells.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace pdv {

namespace {

// Four titles, in the order of the Column enum; the last one is empty because it sits over the
// "AJUSTE" buttons.
const QStringList headers = {QStringLiteral("Nome"), QStringLiteral("Quantidade Disponível"),
                             QStringLiteral("Quantidade Mínima"), QString()};

const QColor primaryColor = QColor::fromRgba(TarvikPDV::primaryColor);
const QString dash = QStringLiteral("-");

// A missing quantity shows a dash, so 12 gives "12" and no value gives "-".
QString quantityText(const std::optional<qint64> &quantity)
{
    return quantity ? QString::number(*quantity) : dash;
}

// A new widget is made on each call because `setCellWidget` gives the table ownership of it, so
// one widget cannot fill two cells.
QWidget *placeholderCell()
{
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("placeholderCell"));
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 0, 16, 0);
    auto *bar = new ui::Shimmer;
    bar->setObjectName(QStringLiteral("placeholderBar"));
    bar->setCornerRadius(4);
    bar->setFixedHeight(MymaterialsListView::barHeight);
    layout->addWidget(bar);
    return cell;
}

} // namespace

MymaterialsListView::MymaterialsListView(std::function<void()> onRefresh, QWidget *parent)
    : QWidget(parent)
    , m_onRefresh(std::move(onRefresh))
    , m_table(new QTableWidget(0, columnCount))
{
    setObjectName(QStringLiteral("mymaterialsListView"));
    m_table->setObjectName(QStringLiteral("materialsTable"));
    ui::styleListTable(m_table, headers, headerHeight, rowHeight);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);

    // The placeholders stay their second whatever the load does.
    QTimer::singleShot(loadingMilliseconds, Qt::PreciseTimer, this, [this] {
        // The flag is cleared before the rebuild so the rebuild takes the material branch and
        // shows whatever list `setMaterials` has stored by now, which may still be empty.
        m_isLoading = false;
        rebuild();
    });
    // Fills the table with placeholders straight away, so the screen is never blank during the
    // first second.
    rebuild();
}

void MymaterialsListView::setMaterials(const QList<Mymaterial> &materialList)
{
    // While loading, the list is only kept; the rebuild below still draws placeholders, and the
    // timer shows the list later.
    m_materialList = materialList;
    rebuild();
}

void MymaterialsListView::rebuild()
{
    // Every rebuild starts from empty cells; each branch then sets the row count it needs.
    m_table->clearContents();
    if (m_isLoading)
        showPlaceholders();
    else
        showMaterials();
}

void MymaterialsListView::showPlaceholders()
{
    // 20 rows of 4 columns gives 80 shimmer cells, including one in the adjust column in place of
    // a button.
    m_table->setRowCount(placeholderRows);
    for (int row = 0; row < placeholderRows; ++row) {
        for (int column = 0; column < columnCount; ++column)
            m_table->setCellWidget(row, column, placeholderCell());
    }
}

void MymaterialsListView::showMaterials()
{
    // The row count follows the list, so an empty list leaves only the header visible.
    m_table->setRowCount(int(m_materialList.size()));
    for (int row = 0; row < m_materialList.size(); ++row) {
        const Mymaterial &material = m_materialList.at(row);
        // A material without a name gets an empty cell, not a dash like the quantities.
        m_table->setCellWidget(row, nameColumn,
                               ui::tableTextCell(material.name.value_or(QString())));
        m_table->setCellWidget(row, availableColumn,
                               ui::tableTextCell(quantityText(material.available)));
        m_table->setCellWidget(row, minimumColumn,
                               ui::tableTextCell(quantityText(material.minimumQuantity)));
        m_table->setCellWidget(row, adjustColumn, adjustCell(material));
    }
}

// Builds the right-aligned "AJUSTE" cell for one row; the stretch pushes the button to the right
// edge.
QWidget *MymaterialsListView::adjustCell(const Mymaterial &material)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->addStretch(1);
    auto *button = new QPushButton(QStringLiteral("AJUSTE"));
    button->setObjectName(QStringLiteral("adjustButton"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: bold; border: "
                                         "none; padding: 4px 12px; } "
                                         "QPushButton:hover { background: #e6edef; }")
                              .arg(primaryColor.name()));
    layout->addWidget(button);

    // The id is copied out because `material` refers into `m_materialList`, which `setMaterials`
    // can replace before the button is clicked.
    const std::optional<qint64> id = material.id;
    // A material without an id cannot be named to the backend.
    button->setEnabled(id.has_value());
    // The overlay and its callbacks can outlive this view, so each callback checks this guarded
    // pointer before using it.
    const QPointer<MymaterialsListView> alive(this);
    connect(button, &QPushButton::clicked, this, [alive, id] {
        if (!alive || !id)
            return;
        // The callback passed here forwards to `m_onRefresh`, which is the hook the view was built
        // with for a saved adjustment.
        ui::Overlay *overlay = Fit::open(*id, QStringLiteral("Material"), [alive] {
            if (alive && alive->m_onRefresh)
                alive->m_onRefresh();
        });
        // Connected with the view as context, so the connection goes away with the view; the
        // rebuild redraws every row from the stored list once the overlay closes.
        connect(overlay, &ui::Overlay::closed, alive.data(), [alive] {
            if (alive)
                alive->rebuild();
        });
    });
    return cell;
}

} // namespace pdv
