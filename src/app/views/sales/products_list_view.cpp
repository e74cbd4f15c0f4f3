#include "products_list_view.h"

#include "picker_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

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

QScrollArea *scrollArea(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("productsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(100);
    scroll->setFixedHeight(500);
    scroll->setWidget(content);
    return scroll;
}

} // namespace

ProductsListView::ProductsListView(QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("productsListView"));
    setMaximumHeight(550);
    m_column->setContentsMargins(0, 0, 0, 0);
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

void ProductsListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    QTimer::singleShot(loadingMilliseconds, this, [this] {
        m_loading = false;
        rebuild();
    });
}

void ProductsListView::rebuild()
{
    // The old body may hold the button whose click led here: it goes once that click is over,
    // and leaves the tree at once so only the new rows are found.
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    if (m_searchText.isEmpty())
        m_body = message(QStringLiteral("Digite o nome de um produto para pesquisar."));
    else if (m_products.isEmpty())
        m_body = message(QStringLiteral("Nenhum resultado encontrado"));
    else if (m_loading)
        m_body = scrollArea(pickerPlaceholder(columns));
    else
        m_body = scrollArea(table());
    m_column->addWidget(m_body);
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
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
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

    auto *name = new PickerNameCell(shownName(product.name.value_or(QString())), *product.id);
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

    auto *quantityCell = new QWidget;
    auto *steps = new QHBoxLayout(quantityCell);
    steps->setContentsMargins(0, 0, 0, 0);
    auto *quantityText = new QLabel(chosen.text());
    quantityText->setObjectName(QStringLiteral("pickerQuantity"));
    quantityText->setAlignment(Qt::AlignCenter);
    quantityText->setMinimumWidth(48);
    if (weighed) {
        steps->addWidget(quantityText);
    } else {
        QPushButton *minus = pickerStepButton(QStringLiteral("−"), QStringLiteral("pickerMinus"));
        QPushButton *plus = pickerStepButton(QStringLiteral("+"), QStringLiteral("pickerPlus"));
        connect(minus, &QPushButton::clicked, this, [this, product] { decrease(product); });
        connect(plus, &QPushButton::clicked, this, [this, product] { increase(product); });
        steps->addWidget(minus);
        steps->addWidget(quantityText);
        steps->addWidget(plus);
    }
    grid->addWidget(quantityCell, row, 2);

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
