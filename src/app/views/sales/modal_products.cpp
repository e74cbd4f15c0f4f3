/*
 * Product picker: a search field and a ProductsListView arranged by sales::layOutPicker. Each
 * change of the text longer than searchThreshold starts a numbered filterSevices coroutine. The
 * list is refreshed at once with the answer already held, and again when a newer answer arrives.
 * An add request from a row builds a CartItem, hands it to SalesPage::addRow and closes the
 * picker. A weigh request opens kGModal first, and the picker closes when that overlay closes.
 */
#include "modal_products.h"

#include "kg_modal.h"
#include "picker_widgets.h"
#include "products_list_view.h"
#include "sales_page.h"
#include "services/api/api_service_sales.h"
#include "ui/overlay_host.h"

#include <QDebug>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <exception>

namespace pdv {

ModalProducts::ModalProducts(QWidget *parent)
    : ui::AlertDialog(QString(), parent)
    , m_search(sales::pickerSearchField(QStringLiteral("Pesquisar Produto")))
    , m_list(new sales::ProductsListView)
{
    setObjectName(QStringLiteral("modalProducts"));
    setFixedWidth(dialogWidth);
    setStyleSheet(styleSheet() + QStringLiteral("QFrame#modalProducts { background: #f5f5f5; }"));

    QPushButton *close = sales::layOutPicker(this, m_search, m_list);

    connect(close, &QPushButton::clicked, this, &ModalProducts::finished);
    connect(m_search, &QLineEdit::textChanged, this, &ModalProducts::searchChanged);
    connect(m_list, &sales::ProductsListView::addRequested, this, [this](auto product, auto q) {
        add(product, q);
        emit finished();
    });
    connect(m_list, &sales::ProductsListView::weighRequested, this, &ModalProducts::weigh);
}

ui::Overlay *ModalProducts::open()
{
    auto *modal = new ModalProducts;
    ui::Overlay *overlay = ui::OverlayHost::main()->show(modal);
    connect(modal, &ModalProducts::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

// Typing "a", "ab", "abc" sends nothing for the first two (sizes 1 and 2) and sends request 1 for
// "abc". Each keystroke still redraws the list with the current text and the products last
// received.
void ModalProducts::searchChanged(const QString &text)
{
    // The request goes out before the list changes, whatever the list holds.
    if (text.size() > searchThreshold)
        filterSevices(text, ++m_requestsSent);
    m_list->setResults(text, m_filteredProducts);
}

QCoro::Task<> ModalProducts::filterSevices(QString search, quint64 request)
{
    // The dialog can be closed and deleted while the request is pending; the guard is read after
    // the await.
    const QPointer<ModalProducts> alive(this);
    QList<Product> answer;
    try {
        answer = co_await ApiService::getProductsFilter(search);
    } catch (const std::exception &error) {
        // The list keeps what it showed.
        qWarning().noquote() << "The product search failed:" << error.what();
        co_return;
    }
    // With requests 3 and 4 out and 4 answering first, m_newestShown becomes 4 and the late answer
    // 3 is dropped. The alive test comes first, so members are never read after deletion.
    if (!alive || request < m_newestShown)
        co_return;
    m_newestShown = request;
    m_filteredProducts = answer;
    // The list is redrawn with the field's current text, not with the text this answer was
    // searched for.
    m_list->setResults(m_search->text(), m_filteredProducts);
}

// Fields the backend left out become "", id 0 and availability 0, and the weight flag becomes
// false. Products never carry a courtesy id.
void ModalProducts::add(const Product &product, Quantity quantity)
{
    CartItem item;
    item.name = product.name.value_or(QString());
    item.quantity = quantity;
    item.amount = sales::pickerPrice(product.amount);
    item.itemId = product.id.value_or(0);
    item.itemType = ItemType::Product;
    item.courtesy = 0;
    item.available = Quantity::fromNumber(product.available.value_or(0));
    item.weightScale = product.captureWeightOnScale.value_or(false);
    SalesPage::addRow(item);
}

void ModalProducts::weigh(const Product &product, Quantity quantity)
{
    const QPointer<ModalProducts> alive(this);
    // The product's price, as a number, seeds the scale dialog's working weight. The row's
    // quantity is what its field shows.
    ui::Overlay *scale = kGModal::open(sales::pickerPrice(product.amount).toNumber(), quantity,
                                       [alive, product](Quantity w) {
                                           if (!alive)
                                               return;
                                           // The row shows the weighed quantity before the product
                                           // goes into the cart.
                                           alive->m_list->setQuantity(product.id.value_or(0), w);
                                           alive->add(product, w);
                                       });
    // Weighed or not, the picker goes with the scale dialog.
    connect(scale, &ui::Overlay::closed, this, &ModalProducts::finished);
}

} // namespace pdv
