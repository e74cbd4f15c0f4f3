/*
 * Shows a data source's rows one page at a time in a fixed-height table, with a pager row holding
 * a "first–last de count" label and previous and next buttons. setSource and setPage clamp the
 * page index into range and then call showPage. showPage rebuilds the visible rows from the
 * source, re-measures the columns that size to their contents, and updates the label and the
 * buttons' enabled state. The constructor calls showPage before any source is set, which gives an
 * empty page.
 */
#include "paged_table.h"

#include "table_cells.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pdv::ui {

namespace {

// A flat arrow button for the pager; it has no parent until the pager layout adopts it.
QToolButton *pageButton(Qt::ArrowType arrow, const QString &name)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// A rowsPerPage below 1 becomes 1, so the page arithmetic never divides by zero.
PagedTable::PagedTable(const QStringList &headers, int rowHeight, int rowsPerPage, QWidget *parent)
    : QWidget(parent)
    , m_rowHeight(rowHeight)
    , m_rowsPerPage(qMax(1, rowsPerPage))
    , m_table(new QTableWidget(0, int(headers.size())))
    , m_pageLabel(new QLabel)
    , m_previous(pageButton(Qt::LeftArrow, QStringLiteral("previousPage")))
    , m_next(pageButton(Qt::RightArrow, QStringLiteral("nextPage")))
{
    setObjectName(QStringLiteral("pagedTable"));
    m_table->setObjectName(QStringLiteral("pagedTableGrid"));
    styleListTable(m_table, headers, headerHeight, m_rowHeight);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A page keeps its height whatever its number of rows, so the pager never moves.
    m_table->setFixedHeight(headerHeight + m_rowsPerPage * m_rowHeight);

    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setStyleSheet(QStringLiteral("color: #49454f; font-size: 13px;"));
    connect(m_previous, &QToolButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setPage(m_page + 1); });

    auto *pager = new QHBoxLayout;
    pager->setContentsMargins(0, 4, 8, 4);
    pager->addStretch(1);
    pager->addWidget(m_pageLabel);
    pager->addSpacing(16);
    pager->addWidget(m_previous);
    pager->addWidget(m_next);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table);
    layout->addLayout(pager);
    layout->addStretch(1);
    // With no source yet, rowTotal is 0, so this shows an empty page labelled "0–0 de 0" with both
    // buttons disabled.
    showPage();
}

PagedTable::~PagedTable() = default;

void PagedTable::setSource(std::unique_ptr<DataSource> source)
{
    m_source = std::move(source);
    // The page is kept when it still exists. For example, on page 3 with 10 rows per page, a new
    // source of 25 rows has 3 pages, so the index moves back to 2.
    m_page = qBound(0, m_page, pageCount() - 1);
    showPage();
}

int PagedTable::rowTotal() const
{
    // A negative count from the source is treated as no rows.
    return m_source ? qMax(0, m_source->rowCount()) : 0;
}

int PagedTable::pageCount() const
{
    // This is ceiling division: 25 rows at 10 per page give (25 + 9) / 10 = 3. Zero rows still
    // give one page, so pageCount() - 1 is never below 0 for qBound.
    return qMax(1, (rowTotal() + m_rowsPerPage - 1) / m_rowsPerPage);
}

void PagedTable::setPage(int page)
{
    m_page = qBound(0, page, pageCount() - 1);
    showPage();
}

void PagedTable::showPage()
{
    const int rows = rowTotal();
    const int first = m_page * m_rowsPerPage;
    // The last page may be short: 25 rows on page index 2 give first = 20 and shown = 5.
    const int shown = qMax(0, qMin(m_rowsPerPage, rows - first));
    m_table->clearContents();
    m_table->setRowCount(shown);
    for (int row = 0; row < shown; ++row) {
        for (int column = 0; column < m_table->columnCount(); ++column) {
            // m_source is non-null here, because without a source rowTotal is 0 and the loop never
            // runs.
            if (QWidget *cell = m_source->cell(first + row, column))
                m_table->setCellWidget(row, column, cell);
        }
    }
    // Clearing the page resets the table, which measures the columns sized to their contents
    // then, while the page has no cells; placing the cells does not measure them again.
    QHeaderView *header = m_table->horizontalHeader();
    for (int column = 0; column < m_table->columnCount(); ++column) {
        if (header->sectionResizeMode(column) == QHeaderView::ResizeToContents)
            m_table->resizeColumnToContents(column);
    }
    // For example, 25 rows on page index 2 read "21–25 de 25".
    m_pageLabel->setText(
        rows == 0 ? QStringLiteral("0–0 de 0")
                  : QStringLiteral("%1–%2 de %3").arg(first + 1).arg(first + shown).arg(rows));
    // Each button is enabled only when a page exists in its direction.
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < pageCount() - 1);
}

} // namespace pdv::ui
