#pragma once

#include "app/logic/quantity.h"
#include "app/models/product.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

class QLineEdit;

namespace pdv {

namespace ui {
class Overlay;
} // namespace ui

namespace sales {
class ProductsListView;
} // namespace sales

// The product picker: searches the backend's catalogue by name from the third character typed
// and adds the chosen product to the live new-sale screen's cart. A weighed product is weighed
// first.
class ModalProducts : public ui::AlertDialog
{
    Q_OBJECT

public:
    static constexpr int dialogWidth = 1000;
    // A search is sent only for a text longer than this.
    static constexpr int searchThreshold = 2;

    explicit ModalProducts(QWidget *parent = nullptr);

    // Shows a new picker over the window.
    static ui::Overlay *open();

    QLineEdit *searchField() const { return m_search; }
    sales::ProductsListView *listView() const { return m_list; }
    // The answer shown: the newest search that has answered, in the backend's order.
    const QList<Product> &filteredProducts() const { return m_filteredProducts; }

signals:
    // "Fechar", an added product and the end of a weighing all close the picker.
    void finished();

private:
    void searchChanged(const QString &text);
    QCoro::Task<> filterSevices(QString search, quint64 request);
    void add(const Product &product, Quantity quantity);
    void weigh(const Product &product, Quantity quantity);

    QLineEdit *m_search;
    sales::ProductsListView *m_list;
    QList<Product> m_filteredProducts;
    // Answers may arrive out of order: each request is numbered, and one older than the
    // newest answer shown is dropped.
    quint64 m_requestsSent = 0;
    quint64 m_newestShown = 0;
};

} // namespace pdv
