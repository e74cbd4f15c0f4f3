#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QTableWidget;
class QToolButton;

namespace pdv::ui {

// A table shown a page at a time, whose cells a data source makes, with the previous and next
// page buttons and the "first–last de count" label under it.
class PagedTable : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headerHeight = 48;

    // What the table shows: a number of rows and, for each, the widget of each cell.
    class DataSource
    {
    public:
        virtual ~DataSource() = default;
        virtual int rowCount() const = 0;
        // The table takes the widget; null leaves the cell empty.
        virtual QWidget *cell(int row, int column) const = 0;
    };

    PagedTable(const QStringList &headers, int rowHeight, int rowsPerPage,
               QWidget *parent = nullptr);
    ~PagedTable() override;

    // Shows the source's rows, staying on the page shown when it still exists.
    void setSource(std::unique_ptr<DataSource> source);

    QTableWidget *table() const { return m_table; }
    int rowHeight() const { return m_rowHeight; }
    int rowsPerPage() const { return m_rowsPerPage; }
    int page() const { return m_page; }
    int pageCount() const;
    void setPage(int page);

private:
    int rowTotal() const;
    void showPage();

    const int m_rowHeight;
    const int m_rowsPerPage;
    std::unique_ptr<DataSource> m_source;
    int m_page = 0;
    QTableWidget *m_table;
    QLabel *m_pageLabel;
    QToolButton *m_previous;
    QToolButton *m_next;
};

} // namespace pdv::ui
