/*
 * Lists product picker results on top of PickerListView, which asks message() for its text and
 * reports taps through nameTapped() and addTapped(). The public constructor builds the
 * ProductPickerRows that hold the products and their quantities. setResults feeds that object, and
 * taps turn its rows into addRequested or weighRequested.
 */
#include "products_list_view.h"

namespace pdv::sales {

ProductsListView::ProductsListView(QWidget *parent)
    : ProductsListView(new ProductPickerRows, parent)
{}

ProductsListView::ProductsListView(ProductPickerRows *rows, QWidget *parent)
    : PickerListView(QStringLiteral("productsListView"), QStringLiteral("productsScroll"),
                     QStringLiteral("productsTable"), rows, true, parent)
    , m_products(rows)
{
    // Shows the state for the empty search text from the start, before any results arrive.
    refresh();
}

void ProductsListView::setResults(const QString &searchText, const QList<Product> &products)
{
    m_searchText = searchText;
    // An empty list counts as no answer, so message() then reports no results.
    m_answered = !products.isEmpty();
    // The same answer with another text only changes what stands in for the rows.
    if (products.constData() == m_given.constData() && products.size() == m_given.size()) {
        refresh();
        return;
    }
    // Kept so that the next call can recognise the same implicitly shared list by its data pointer
    // and size.
    m_given = products;
    m_products->setProducts(products);
}

void ProductsListView::setQuantity(qint64 productId, Quantity quantity)
{
    m_products->setQuantity(productId, quantity);
}

QString ProductsListView::message() const
{
    if (m_searchText.isEmpty())
        return QStringLiteral("Digite o nome de um produto para pesquisar.");
    if (!m_answered)
        return QStringLiteral("Nenhum resultado encontrado");
    return QString();
}

void ProductsListView::nameTapped(int row)
{
    // A weighed product tapped by name goes in at its quantity, without the scale.
    const Quantity q = m_products->quantity(row);
    if (q != Quantity())
        emit addRequested(m_products->product(row), q);
}

void ProductsListView::addTapped(int row)
{
    const Product &product = m_products->product(row);
    // A missing captureWeightOnScale counts as not weighed.
    if (product.captureWeightOnScale.value_or(false))
        emit weighRequested(product, m_products->quantity(row));
    else
        emit addRequested(product, m_products->quantity(row));
}

} // namespace pdv::sales
