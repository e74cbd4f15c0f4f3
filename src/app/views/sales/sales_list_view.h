#pragma once

#include <QWidget>

#include <memory>

class QTableWidget;

namespace pdv {

namespace ui {
class PagedTable;
} // namespace ui

// The sales table: a paged table of ten rows a page whose cells a data source makes.
class SalesListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowsPerPage = 10;
    static constexpr int rowHeight = 35;

    enum Column
    {
        statusColumn,
        idColumn,
        dateColumn,
        customerColumn,
        salesmanColumn,
        discountColumn,
        totalColumn,
        actionsColumn,
        columnCount,
    };

    // What the table shows: a number of rows and, for each, the widget of each cell.
    class DataSource
    {
    public:
        virtual ~DataSource() = default;
        virtual int rowCount() const = 0;
        // The table takes the widget.
        virtual QWidget *cell(int row, Column column) const = 0;
    };

    explicit SalesListView(QWidget *parent = nullptr);
    ~SalesListView() override;

    // Shows the source's rows, staying on the page shown when it still exists.
    void setSource(std::unique_ptr<DataSource> source);

    QTableWidget *table() const;
    int page() const;
    int pageCount() const;
    void setPage(int page);

private:
    ui::PagedTable *m_pagedTable;
};

} // namespace pdv
