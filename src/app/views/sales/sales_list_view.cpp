/*
 * Wraps a paged table as the sales list. The constructor sets the column widths and the layout.
 * setSource wraps the caller's data source so the paged table can ask for cells by plain column
 * number. The page accessors pass straight through to the paged table. The table takes its columns
 * in the order of headers, and ColumnSource casts each column index back to the Column enum, so
 * the two orders must agree.
 */
#include "sales_list_view.h"

#include "ui/paged_table.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv {

namespace {

// Eight headers, one for each Column value before columnCount; the blank first one heads the
// narrow status column.
const QStringList headers = {QString(),
                             QStringLiteral("#"),
                             QStringLiteral("Data/Hora"),
                             QStringLiteral("Cliente"),
                             QStringLiteral("Operador(a)"),
                             QStringLiteral("Desconto"),
                             QStringLiteral("Total"),
                             QStringLiteral("Ações")};

// Width in pixels of the status column; it is also set as the header's minimum section size so the
// fixed column can be made this narrow.
constexpr int statusWidth = 6;

// Hands the sales source's cells to the paged table by their column.
class ColumnSource : public ui::PagedTable::DataSource
{
public:
    explicit ColumnSource(std::unique_ptr<SalesListView::DataSource> source)
        : m_source(std::move(source))
    {}

    // A null source shows as an empty table.
    int rowCount() const override { return m_source ? m_source->rowCount() : 0; }

    QWidget *cell(int row, int column) const override
    {
        // The int column is cast straight to Column, so header index 6 reaches the source as
        // totalColumn.
        return m_source->cell(row, static_cast<SalesListView::Column>(column));
    }

private:
    std::unique_ptr<SalesListView::DataSource> m_source;
};

} // namespace

// The paged table is made without a parent; adding it to this widget's layout below gives it one.
SalesListView::SalesListView(QWidget *parent)
    : QWidget(parent)
    , m_pagedTable(new ui::PagedTable(headers, rowHeight, rowsPerPage))
{
    setObjectName(QStringLiteral("salesListView"));
    QTableWidget *grid = m_pagedTable->table();
    grid->setObjectName(QStringLiteral("salesTable"));
    QHeaderView *header = grid->horizontalHeader();
    // Only the status and id columns get their own resize modes; the other columns keep what the
    // paged table gives them.
    header->setSectionResizeMode(statusColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(idColumn, QHeaderView::ResizeToContents);
    // Without a lower minimum, the header would keep the status column wider than statusWidth.
    header->setMinimumSectionSize(statusWidth);
    grid->setColumnWidth(statusColumn, statusWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pagedTable);
}

SalesListView::~SalesListView() = default;

void SalesListView::setSource(std::unique_ptr<DataSource> source)
{
    // The wrapper takes ownership of the caller's source, and the paged table then takes ownership
    // of the wrapper.
    m_pagedTable->setSource(std::make_unique<ColumnSource>(std::move(source)));
}

QTableWidget *SalesListView::table() const
{
    return m_pagedTable->table();
}

int SalesListView::page() const
{
    return m_pagedTable->page();
}

int SalesListView::pageCount() const
{
    return m_pagedTable->pageCount();
}

void SalesListView::setPage(int page)
{
    m_pagedTable->setPage(page);
}

} // namespace pdv
