#include "products_list_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace pdv::sales {

namespace {

constexpr int columns = 5;

QString shownName(const QString &name)
{
    if (name.size() <= ProductsListView::nameLength)
        return name;
    return name.first(ProductsListView::nameLength) + QStringLiteral("...");
}

Quantity stockOf(const Product &product)
{
    return Quantity::fromNumber(product.available.value_or(0));
}

} // namespace

ProductsListView::ProductsListView(QWidget *parent)
    : PickerListView(QStringLiteral("productsListView"), parent)
{
    rebuild();
}

void ProductsListView::setResults(const QString &searchText, const QList<Product> &products)
{
    m_searchText = searchText;
    m_products = products;
    rebuild();
}

Quantity ProductsListView::quantity(const Product &product)
{
    const qint64 id = product.id.value_or(0);
    if (!m_quantities.contains(id))
        m_quantities.insert(id,
                            stockOf(product) > Quantity() ? Quantity::fromUnits(1) : Quantity());
    return m_quantities.value(id);
}

void ProductsListView::setQuantity(qint64 productId, Quantity quantity)
{
    m_quantities.insert(productId, quantity);
    rebuild();
}

void ProductsListView::rebuild()
{
    const QString scroll = QStringLiteral("productsScroll");
    if (m_searchText.isEmpty())
        setBody(message(QStringLiteral("Digite o nome de um produto para pesquisar.")));
    else if (m_products.isEmpty())
        setBody(message(QStringLiteral("Nenhum resultado encontrado")));
    else if (isLoading())
        setBody(pickerScrollArea(scroll, pickerPlaceholder(columns)));
    else
        setBody(pickerScrollArea(scroll, table()));
}

QWidget *ProductsListView::message(const QString &text) const
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("productsMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(100);
    label->setStyleSheet(QStringLiteral("font-size: 16px; color: #49454f;"));
    return label;
}

QWidget *ProductsListView::table()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("productsTable"));
    QGridLayout *grid = pickerTable(content);
    int row = 0;
    for (const Product &product : std::as_const(m_products)) {
        // Rows are keyed by the product's id: a record without one cannot be chosen.
        if (product.id)
            addRow(grid, row++, product);
    }
    grid->setRowStretch(row, 1);
    return content;
}

void ProductsListView::addRow(QGridLayout *grid, int row, const Product &product)
{
    const Quantity chosen = quantity(product);
    const bool weighed = product.captureWeightOnScale.value_or(false);

    const QString wholeName = product.name.value_or(QString());
    auto *name = new PickerNameCell(shownName(wholeName), *product.id, nullptr, wholeName);
    connect(name, &QAbstractButton::clicked, this, [this, product] {
        // A weighed product tapped by name goes in at its quantity, without the scale.
        const Quantity q = quantity(product);
        if (q != Quantity())
            emit addRequested(product, q);
    });
    grid->addWidget(name, row, 0);

    auto *price = new QLabel(pickerPriceText(pickerPrice(product.amount)));
    price->setObjectName(QStringLiteral("pickerPrice"));
    grid->addWidget(price, row, 1);

    // A weighed product's quantity comes from the scale: it has no steps.
    if (weighed)
        grid->addWidget(pickerQuantityCell(chosen.text(), {}, {}), row, 2);
    else
        grid->addWidget(pickerQuantityCell(
                            chosen.text(), [this, product] { decrease(product); },
                            [this, product] { increase(product); }),
                        row, 2);

    auto *stock = new QLabel(stockOf(product).stockText());
    stock->setObjectName(QStringLiteral("pickerStock"));
    grid->addWidget(stock, row, 3);

    QPushButton *add = pickerAddButton();
    add->setEnabled(chosen != Quantity());
    connect(add, &QPushButton::clicked, this, [this, product, weighed] {
        if (weighed)
            emit weighRequested(product, quantity(product));
        else
            emit addRequested(product, quantity(product));
    });
    grid->addWidget(add, row, 4);
}

void ProductsListView::increase(const Product &product)
{
    const Quantity q = quantity(product);
    if (q < stockOf(product))
        setQuantity(*product.id, q + Quantity::fromUnits(1));
}

void ProductsListView::decrease(const Product &product)
{
    const Quantity q = quantity(product);
    if (q > Quantity())
        setQuantity(*product.id, q - Quantity::fromUnits(1));
}

} // namespace pdv::sales
