/*
 * The products screen widget. The constructor puts a header with the search field above a scroll
 * area holding the list view, then starts the first load without waiting for it. `fetchProducts`
 * stores every product, narrows the list by the current search text and shows page 0.
 * `filterProducts` narrows on each change of the text but holds its result back while the first
 * load is pending. `refreshTable`, which the list view calls after a saved adjustment, loads again
 * after `refreshDelayMs`.
 */
#include "products.h"

#include "app/logic/name_filter.h"
#include "app/views/customers/customer_search_field.h"
#include "app/widgets/list_page_header.h"
#include "products_list_view.h"
#include "services/api/api_service_sales.h"
#include "ui/paged_table.h"

#include <QDebug>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace pdv {

namespace {} // namespace

Products::Products(QWidget *parent)
    : QWidget(parent)
    , m_searchField(new CustomerSearchField)
    , m_listView(new ProductsListView([this] { refreshTable(); }))
{
    setObjectName(QStringLiteral("products"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    m_searchField->setObjectName(QStringLiteral("productsSearch"));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("productsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_listView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->setSpacing(16);
    layout->addWidget(buildHeader());
    layout->addWidget(scroll, 1);

    connect(m_searchField, &QLineEdit::textChanged, this, &Products::filterProducts);
    // The task is not awaited; it runs until the request suspends it and resumes when the answer
    // comes.
    fetchProducts();
}

QWidget *Products::buildHeader()
{
    return listPageHeader(QStringLiteral("PRODUTOS"), QStringLiteral("productsTitle"),
                          m_searchField);
}

QCoro::Task<> Products::fetchProducts()
{
    // The widget can be deleted while the request is pending, so `alive` is checked before any
    // member is touched after the await.
    const QPointer<Products> alive(this);
    QList<Product> products;
    try {
        products = co_await ApiService::getProducts();
    } catch (const std::exception &error) {
        // The lists stay as they were; a first load that fails ends the placeholders.
        qWarning().noquote() << "The products could not be loaded:" << error.what();
        // Only a first load that fails replaces the placeholders, with whatever the filtered list
        // holds; a later failure leaves the table as it was.
        if (alive && m_firstLoadPending) {
            m_firstLoadPending = false;
            m_listView->setProductList(m_filteredProducts);
        }
        co_return;
    }
    if (!alive)
        co_return;
    // Cleared before showing the list, so later keystrokes in `filterProducts` reach the table
    // directly.
    m_firstLoadPending = false;
    m_allProducts = products;
    // What the field still shows keeps narrowing the new list.
    m_filteredProducts = filteredByName(m_allProducts, m_searchField->text());
    m_listView->setProductList(m_filteredProducts);
    // Each successful load shows page 0, even if another page was open before.
    m_listView->pagedTable()->setPage(0);
}

void Products::filterProducts(const QString &text)
{
    m_filteredProducts = filteredByName(m_allProducts, text);
    // The placeholders stay until the first list arrives, which the text then narrows.
    if (!m_firstLoadPending)
        m_listView->setProductList(m_filteredProducts);
}

void Products::refreshTable()
{
    // With `this` as context the timer is dropped if the screen is destroyed first; two
    // adjustments saved close together schedule two loads, 3000 ms after each.
    QTimer::singleShot(refreshDelayMs, this, [this] { fetchProducts(); });
}

} // namespace pdv
