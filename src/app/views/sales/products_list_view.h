#pragma once

#include "app/logic/quantity.h"
#include "app/models/product.h"
#include "picker_widgets.h"

#include <QHash>
#include <QList>
#include <QString>

class QGridLayout;

namespace pdv::sales {

// The product picker's results: a message, the loading placeholder, or one row per product
// with its name, price, quantity, stock and "Adicionar".
class ProductsListView : public PickerListView
{
    Q_OBJECT

public:
    static constexpr int nameLength = 50;

    explicit ProductsListView(QWidget *parent = nullptr);

    void setResults(const QString &searchText, const QList<Product> &products);

    // The quantity a product's row shows; a product seen for the first time starts at 1 when
    // it is in stock and at 0 otherwise. Kept for as long as the picker is open.
    Quantity quantity(const Product &product);
    void setQuantity(qint64 productId, Quantity quantity);

signals:
    // The name was tapped, or "Adicionar" pressed on a product that is not weighed.
    void addRequested(const Product &product, Quantity quantity);
    // "Adicionar" on a weighed product: the weight comes first.
    void weighRequested(const Product &product, Quantity quantity);

protected:
    void rebuild() override;

private:
    QWidget *message(const QString &text) const;
    QWidget *table();
    void addRow(QGridLayout *grid, int row, const Product &product);
    void increase(const Product &product);
    void decrease(const Product &product);

    QString m_searchText;
    QList<Product> m_products;
    QHash<qint64, Quantity> m_quantities;
};

} // namespace pdv::sales
