#pragma once

#include "app/logic/picker_rows.h"
#include "app/logic/quantity.h"
#include "app/models/product.h"
#include "picker_widgets.h"

#include <QList>
#include <QString>

namespace pdv::sales {

// The product picker's results: a message, the loading placeholder, or one row per product
// with its name, price, quantity, stock and "Adicionar".
class ProductsListView : public PickerListView
{
    Q_OBJECT

public:
    static constexpr int nameLength = ProductPickerRows::nameLength;

    explicit ProductsListView(QWidget *parent = nullptr);

    void setResults(const QString &searchText, const QList<Product> &products);

    // The quantities rows show are kept for as long as the picker is open.
    void setQuantity(qint64 productId, Quantity quantity);
    const ProductPickerRows &products() const { return *m_products; }

signals:
    // The name was tapped, or "Adicionar" pressed on a product that is not weighed.
    void addRequested(const Product &product, Quantity quantity);
    // "Adicionar" on a weighed product: the weight comes first.
    void weighRequested(const Product &product, Quantity quantity);

protected:
    QString message() const override;
    void nameTapped(int row) override;
    void addTapped(int row) override;

private:
    ProductsListView(ProductPickerRows *rows, QWidget *parent);

    ProductPickerRows *m_products;
    QList<Product> m_given;
    QString m_searchText;
    bool m_answered = false;
};

} // namespace pdv::sales
