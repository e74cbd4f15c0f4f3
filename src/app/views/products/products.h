#pragma once

#include "app/models/product.h"

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLineEdit;

namespace pdv {

class ProductsListView;

// The products screen, body 7 of the home shell: every product of the unit, narrowed by the
// name typed in the search field, in a paged table from which a product's stock is adjusted.
class Products : public QWidget
{
    Q_OBJECT

public:
    // How long after an adjustment is saved the list is loaded again.
    static constexpr int refreshDelayMs = 3000;

    explicit Products(QWidget *parent = nullptr);

    // Every product of the last load, in the backend's order; empty until one arrives.
    const QList<Product> &allProducts() const { return m_allProducts; }
    // The products the table shows: those whose name holds the search text.
    const QList<Product> &filteredProducts() const { return m_filteredProducts; }
    QLineEdit *searchField() const { return m_searchField; }
    ProductsListView *listView() const { return m_listView; }

    // Loads the list again after the delay and shows its first page, still narrowed by the text
    // in the search field. An adjustment runs it once saved.
    void refreshTable();

private:
    QWidget *buildHeader();
    QCoro::Task<> fetchProducts();
    void filterProducts(const QString &text);

    QList<Product> m_allProducts;
    QList<Product> m_filteredProducts;
    bool m_firstLoadPending = true;
    QLineEdit *m_searchField;
    ProductsListView *m_listView;
};

} // namespace pdv
