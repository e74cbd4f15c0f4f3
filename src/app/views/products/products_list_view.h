#pragma once

#include "app/models/product.h"

#include <QList>
#include <QWidget>

#include <functional>

class QTableWidget;

namespace pdv {

namespace ui {
class PagedTable;
} // namespace ui

// The products page's table, ten products a page: photo and name, stock, origin code, price
// and the "AJUSTE" button that opens the product's stock adjustment. Until the first list is
// given it shows a page of placeholder rows.
class ProductsListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowsPerPage = 10;
    static constexpr int rowHeight = 48;
    static constexpr int photoWidth = 40;
    static constexpr int placeholderRows = 10;
    static constexpr int placeholderHeight = 16;
    // The share of the window's width and height the photo takes in its dialog.
    static constexpr double photoDialogShare = 0.8;

    enum Column
    {
        nameColumn,
        availableColumn,
        minimumColumn,
        priceColumn,
        adjustColumn,
        columnCount,
    };

    // onRefresh runs once an adjustment opened from a row has been saved.
    explicit ProductsListView(std::function<void()> onRefresh, QWidget *parent = nullptr);

    // Shows the products in the order given, staying on the page shown when it still exists;
    // the placeholder rows go for good.
    void setProductList(const QList<Product> &productList);

    ui::PagedTable *pagedTable() const { return m_pagedTable; }
    QTableWidget *table() const;

private:
    std::function<void()> m_onRefresh;
    ui::PagedTable *m_pagedTable;
};

} // namespace pdv
