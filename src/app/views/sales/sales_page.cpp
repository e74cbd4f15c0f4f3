/*
 * Builds the new-sale screen and routes every cart change through it: quick cards and the pickers
 * add rows, the cart table's buttons change rows, and each change ends in showCart, which redraws
 * the table and the totals from m_cart. The constructor builds the left area, the right area and
 * the bottom bar, then starts the card fetch and the open-register check, and makes itself the
 * live screen that the static addRow reaches. Dialogs answer through callbacks that hold a
 * QPointer to the page and do nothing once it is gone. Paying runs through realizarPagamento, and
 * followPost and showSaleState lock the screen while the sale is posted.
 */
#include "sales_page.h"

#include "app/controllers/sales_controller.h"
#include "app/logic/discount_rule.h"
#include "app/logic/payment_gate.h"
#include "app/views/cashier/open_register_flow.h"
#include "app/views/cashier/position_modal.h"
#include "app/views/customers/modal_sales_type.h"
#include "card_item.h"
#include "cart_table.h"
#include "courtesy_dialog.h"
#include "discount_dialog.h"
#include "kg_modal.h"
#include "modal_products.h"
#include "modal_professional.h"
#include "modal_services.h"
#include "people_panel.h"
#include "quick_card_items.h"
#include "quick_cards.h"
#include "sales_modal.h"
#include "sales_notices.h"
#include "sales_totals.h"
#include "services/api/api_service_cashier.h"
#include "services/api/api_service_sales.h"
#include "services/storage/signed_in_state.h"
#include "ui/overlay_host.h"

#include <QDate>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace pdv {

namespace {

// Named by the screen created last; an older screen's teardown leaves it alone.
QPointer<SalesPage> liveState;

// The wait before refreshTable draws the cart again.
constexpr int refreshDelayMs = 1000;
// The space between the quick cards and the cart table in the left column.
constexpr int sectionGap = 20;

// A line or a cart whose value no sale can carry (a weight typed by mistake, say).
const QString cartLimitText = QStringLiteral("Valor acima do máximo permitido para uma venda.");

// A flat, borderless text button for the bottom bar; its grey disabled colour shows when
// showSaleState disables the bar.
QPushButton *barButton(const QString &text, const QString &name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; "
                                         "color: black; font-size: 17px; padding: 6px 8px; }"
                                         "QPushButton:hover { text-decoration: underline; }"
                                         "QPushButton:disabled { color: #9e9e9e; }"));
    return button;
}

// The " | " label placed between the bottom bar's buttons.
QLabel *separator()
{
    auto *bar = new QLabel(QStringLiteral(" | "));
    bar->setStyleSheet(QStringLiteral("color: black; font-size: 17px;"));
    return bar;
}

} // namespace

// The professional starts as the signed-in operator, read from the same SignedInState values, so
// the operator's own sale needs no professional picked.
SalesPage::SalesPage(QWidget *parent)
    : QWidget(parent)
    , m_openRegister(new OpenRegisterFlow(this))
    , m_operatorName(SignedInState::operatorName())
    , m_operatorId(SignedInState::operatorId())
    , m_operatorPhoto(SignedInState::operatorPhoto())
    , m_professionalName(SignedInState::operatorName())
    , m_professionalId(SignedInState::operatorId())
    , m_professionalPhoto(SignedInState::operatorPhoto())
{
    setObjectName(QStringLiteral("SalesPage"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Its quick cards and people blocks act on one key: after a dialog the focus rests here.
    ui::OverlayHost::setFocusRestsOnPage(this);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xFFEEEEEE));
    setPalette(background);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(16, 16, 16, 8);
    body->setSpacing(16);
    m_leftArea = buildLeftArea();
    QWidget *rightArea = buildRightArea();
    // Two thirds and one third of the width, whatever the areas hold. Counted in, their contents
    // came first and the stretch factors shared out only what was left, so a longer total or
    // name moved the split, and the quick cards with it, as the sale went on.
    for (QWidget *area : {m_leftArea, rightArea}) {
        area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        area->setMinimumWidth(1);
    }
    body->addWidget(m_leftArea, 2);
    body->addWidget(rightArea, 1);
    // The screen fills the shell's body; the cards and the table give way to a smaller window
    // instead of widening it.
    setMinimumSize(1, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(body, 1);
    m_bottomBar = buildBottomBar();
    column->addWidget(m_bottomBar);
    // showSaleState touches the left area, the people panel, the bottom bar and the pay button, so
    // it can only run after all three builders have set them.
    showSaleState(SaleState::Open);

    // fetchProducts is a coroutine: it runs to its first await and returns here, and the cards are
    // filled in later by showCards once both lists arrive.
    fetchProducts();
    m_openRegister->check();
    // From here on, addRow and live reach this screen until a newer one takes its place, or until
    // this one is destroyed and the QPointer turns null.
    liveState = this;
    // The cards are built by the first resize, at the width the screen gets.
    rebuild();
}

// Does nothing when no new-sale screen exists.
void SalesPage::addRow(const CartItem &item)
{
    if (liveState)
        liveState->addRowHere(item);
}

SalesPage *SalesPage::live()
{
    return liveState;
}

// rebuild then redraws the people blocks with the new professional and draws the cart again.
void SalesPage::handleSelectedProfessional(std::optional<qint64> id, const QString &name,
                                           const QString &photo)
{
    m_professionalId = id;
    m_professionalName = name;
    m_professionalPhoto = photo;
    rebuild();
}

// The first argument to setCustomer tells the people panel whether a customer is set; the birthday
// mark is worked out again from the cart's customer details.
void SalesPage::handleSelectedCustomer(std::optional<qint64> id, const QString &name)
{
    m_customerId = id;
    m_customerName = name;
    rebuild();
}

void SalesPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sizes come from the top-level window, not from this widget: the table may take at most 60%
    // of the window's height, for example 480 px of an 800 px window.
    const QWidget *screen = window();
    m_table->setMaximumHeight(screen->height() * 6 / 10);
    // Cards are rebuilt only when a tenth of the window's width changes. At 1280 px they are 128
    // wide; a resize to 1285 keeps 128 and rebuilds nothing, while 1290 gives 129 and rebuilds.
    // The starting value of -1 makes the first resize always build them.
    if (screen->width() / 10 != m_cardWidth)
        showCards();
}

void SalesPage::addRowHere(const CartItem &item)
{
    // The cart refuses a row whose value it cannot carry; the refusal is shown and nothing is
    // redrawn.
    if (!m_cart.addRow(item)) {
        showRefusal(cartLimitText);
        return;
    }
    showCart();
}

QWidget *SalesPage::buildLeftArea()
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("saleLeftArea"));
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionGap);
    m_quickCards = new QuickCards;
    column->addWidget(m_quickCards);
    m_table = new CartTable;
    column->addWidget(m_table, 1);

    // The cards hand over the product or service together with a quantity. The search buttons open
    // the full pickers, which add their rows through the static addRow.
    connect(m_quickCards, &QuickCards::productTapped, this, &SalesPage::tapProduct);
    connect(m_quickCards, &QuickCards::serviceTapped, this, &SalesPage::tapService);
    connect(m_quickCards, &QuickCards::searchProducts, this, [] { ModalProducts::open(); });
    connect(m_quickCards, &QuickCards::searchServices, this, [] { ModalServices::open(); });
    // A decrease is not checked, but an increase can be refused in the same way as a new row.
    connect(m_table, &CartTable::decreaseRequested, this, [this](int row) {
        m_cart.decreaseQuantity(row);
        showCart();
    });
    connect(m_table, &CartTable::increaseRequested, this, [this](int row) {
        if (!m_cart.increaseQuantity(row)) {
            showRefusal(cartLimitText);
            return;
        }
        showCart();
    });
    connect(m_table, &CartTable::courtesyRequested, this, &SalesPage::offerCourtesy);
    connect(m_table, &CartTable::discountRequested, this, &SalesPage::offerDiscount);
    connect(m_table, &CartTable::pointsRequested, this, &SalesPage::usePoints);
    connect(m_table, &CartTable::removeRequested, this, &SalesPage::confirmRemoval);
    return area;
}

QWidget *SalesPage::buildRightArea()
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("saleRightArea"));
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("peopleCard"));
    card->setStyleSheet(QStringLiteral("#peopleCard { background: white; border-radius: 8px; }"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 20, 20, 20);
    cardColumn->setSpacing(20);
    m_people = new PeoplePanel;
    cardColumn->addWidget(m_people);
    // The stretch pushes the totals to the bottom of the white card, whatever the people panel's
    // height.
    cardColumn->addStretch(1);
    m_totals = new SalesTotals;
    cardColumn->addWidget(m_totals);
    column->addWidget(card, 1);

    m_payButton = new QPushButton;
    m_payButton->setObjectName(QStringLiteral("payButton"));
    m_payButton->setCursor(Qt::PointingHandCursor);
    m_payButton->setFixedHeight(50);
    m_payButton->setStyleSheet(
        QStringLiteral("QPushButton { background: #4caf50; color: white; border: none; "
                       "border-radius: 4px; font-size: 25px; }"
                       "QPushButton:disabled { background: #9e9e9e; }"));
    column->addWidget(m_payButton);

    connect(m_people, &PeoplePanel::professionalTapped, this, &SalesPage::chooseProfessional);
    connect(m_people, &PeoplePanel::customerTapped, this, &SalesPage::chooseCustomer);
    connect(m_payButton, &QPushButton::clicked, this, &SalesPage::realizarPagamento);
    return area;
}

QWidget *SalesPage::buildBottomBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("salesBottomBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 8);
    row->setSpacing(0);
    QPushButton *professional =
        barButton(QStringLiteral("ALTERAR PROFISSIONAL"), QStringLiteral("changeProfessional"));
    QPushButton *customer =
        barButton(QStringLiteral("ALTERAR CLIENTE"), QStringLiteral("changeCustomer"));
    QPushButton *position =
        barButton(QStringLiteral("POSIÇÃO DO CAIXA"), QStringLiteral("cashierPosition"));
    row->addWidget(professional);
    row->addWidget(separator());
    row->addWidget(customer);
    row->addWidget(separator());
    row->addWidget(position);
    row->addStretch(1);

    connect(professional, &QPushButton::clicked, this, &SalesPage::chooseProfessional);
    connect(customer, &QPushButton::clicked, this, &SalesPage::chooseCustomer);
    // The position is fetched again on each press, and the coroutine's task is not kept.
    connect(position, &QPushButton::clicked, this, [this] { showCashierPosition(); });
    return bar;
}

QCoro::Task<> SalesPage::fetchProducts()
{
    const QPointer<SalesPage> alive(this);
    QList<Product> products;
    QList<Service> services;
    // Both lists are asked for in turn within one try, so a failure of either request keeps both
    // card lists as they were.
    try {
        products = co_await ApiService::getProductsLimit();
        services = co_await ApiService::getServices();
    } catch (const std::exception &error) {
        // The cards keep their placeholders; the pickers still work.
        qWarning().noquote() << "The quick cards could not be loaded:" << error.what();
        co_return;
    }
    // The page may have been destroyed during the awaits, so its members are touched only after
    // this check.
    if (!alive)
        co_return;
    m_cardProducts = products;
    m_cardServices = services;
    showCards();
}

QCoro::Task<> SalesPage::showCashierPosition()
{
    const QPointer<SalesPage> alive(this);
    // The register asked for is the one this screen found at its start.
    const QList<CheckCashier> startCheck = m_openRegister->cashierCheck();
    // The press needs the register that the start check found, and that register must have an id;
    // without one it does nothing.
    if (startCheck.isEmpty() || !startCheck.constFirst().id)
        co_return;
    const qint64 cashierId = *startCheck.constFirst().id;
    QList<CheckCashier> freshCheck;
    QList<PositionCashier> position;
    try {
        // A fresh check is taken as well and handed to the modal along with the position of the
        // starting register.
        freshCheck = co_await ApiService::checkCashier();
        position = co_await ApiService::getCashierPosition(cashierId);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The register position could not be loaded:" << error.what();
        co_return;
    }
    // The modal opens only when the page still exists and both answers hold entries.
    if (alive && !position.isEmpty() && !freshCheck.isEmpty())
        PositionModal::open(std::move(position), std::move(freshCheck));
}

void SalesPage::showCards()
{
    // Keeping the width lets resizeEvent skip the rebuild until a tenth of the window's width
    // changes.
    m_cardWidth = window()->width() / 10;
    m_quickCards->show(m_cardProducts, m_cardServices, m_cardWidth);
}

void SalesPage::rebuild()
{
    m_people->setOperator(m_operatorName, m_operatorPhoto);
    m_people->setProfessional(m_professionalName, m_professionalPhoto);
    // The birthday mark is judged against today's date each time the screen is rebuilt.
    m_people->setCustomer(m_customerId.has_value(), m_customerName,
                          m_cart.customerDetails().hasBirthdayIn(QDate::currentDate()));
    showCart();
}

void SalesPage::showCart()
{
    m_table->show(m_cart);
    m_totals->show(m_cart);
}

void SalesPage::refreshTable()
{
    // The redraw runs on this page's timer, so Qt drops it if the page is destroyed first.
    QTimer::singleShot(refreshDelayMs, this, &SalesPage::showCart);
}

void SalesPage::tapProduct(const Product &product, Quantity quantity)
{
    // An out-of-stock product is refused before any weighing.
    if (!isInStock(product)) {
        showRefusal(QStringLiteral("Quantidade insuficiente no estoque!"));
        return;
    }
    // A product weighed on the scale asks for its weight first. The row is added only from the
    // weight modal's callback, marked weightScale, and not at all if the page is gone by then.
    if (product.captureWeightOnScale.value_or(false)) {
        const QPointer<SalesPage> page(this);
        kGModal::open(quantity.toNumber(), quantity, [page, product](Quantity weight) {
            if (!page)
                return;
            CartItem item = cartItemOf(product, weight);
            item.weightScale = true;
            page->addRowHere(item);
        });
        return;
    }
    addRowHere(cartItemOf(product, quantity));
}

void SalesPage::tapService(const Service &service, Quantity quantity)
{
    // A service is not checked for stock.
    addRowHere(cartItemOf(service, quantity));
}

void SalesPage::offerCourtesy(int row)
{
    const QPointer<SalesPage> page(this);
    // The dialog is told whether the customer's details cover a courtesy. On confirmation the row
    // becomes a courtesy, and the table is drawn again after the delay.
    CourtesyDialog::open(m_cart.customerDetails().coversCustomerCourtesy(), [page, row] {
        // The index was taken when the dialog opened; an index past the cart's current rows drops
        // the confirmation.
        if (!page || row >= page->m_cart.rows().size())
            return;
        page->m_cart.applyCourtesy(row);
        page->refreshTable();
    });
}

void SalesPage::offerDiscount(int row)
{
    // The line's current discount and reason fill the dialog, and DiscountRule::maximum sets the
    // highest value it offers for this line.
    const CartRow &line = m_cart.row(row);
    const QPointer<SalesPage> page(this);
    // The dialog hands over the discount, asks for the recalculation, then gives the reason:
    // the cart takes discount and reason together, so the discount waits for its reason.
    auto discount = std::make_shared<Money>(line.discount);
    // Example: the dialog hands over 5.00, so the shared holder becomes 5.00; the recalculation
    // callback does nothing; the reason callback then applies 5.00 with its reason. If no reason
    // is given, the cart keeps the old discount.
    DiscountDialog::open([discount](Money given) { *discount = given; }, [](int) {},
                         [page, row, discount](const QString &reason) {
                             if (!page || row >= page->m_cart.rows().size())
                                 return;
                             page->m_cart.applyDiscount(row, *discount, reason);
                             // The cart is drawn at once and again after refreshDelayMs.
                             page->showCart();
                             page->refreshTable();
                         },
                         line.discount, DiscountRule::maximum(line), line.discountReason);
}

void SalesPage::usePoints(int row)
{
    m_cart.usePoints(row);
    showCart();
}

void SalesPage::confirmRemoval(int row)
{
    const QPointer<SalesPage> page(this);
    // The dialog is 30% of the window's width, for example 384 px for a 1280 px window. The row is
    // removed only on OK, and only while its index is still within the cart.
    showRemoveItem(m_cart.row(row).name, window()->width() * 3 / 10, [page, row] {
        if (!page || row >= page->m_cart.rows().size())
            return;
        page->m_cart.destroyRow(row);
        page->showCart();
    });
}

void SalesPage::chooseProfessional()
{
    const QPointer<SalesPage> page(this);
    // The picker's answer reaches handleSelectedProfessional only while the page exists.
    ModalProfessional::open(
        [page](std::optional<qint64> id, const QString &name, const QString &photo) {
            if (page)
                page->handleSelectedProfessional(id, name, photo);
        });
}

void SalesPage::chooseCustomer()
{
    const QPointer<SalesPage> page(this);
    ModalSalesType::open([page](std::optional<qint64> id, const QString &name) {
        if (page)
            page->handleSelectedCustomer(id, name);
    });
}

void SalesPage::realizarPagamento()
{
    // A press is ignored while a sale is posting or posted, and while a payment dialog is still
    // open.
    if (m_saleState != SaleState::Open || m_payment)
        return;
    const bool hasProfessional = m_professionalId.has_value();
    const bool hasOperator = m_operatorId.has_value();
    const bool hasRows = !m_cart.isEmpty();
    // Once a register is found open the press is judged again, on the cart as it is by then.
    const QPointer<SalesPage> page(this);
    // The register id handed back by the check is not used. Instead the press runs again from the
    // start, so its checks see the state at that moment.
    const auto again = [page](qint64) {
        if (page)
            page->realizarPagamento();
    };
    // paymentStep chooses the step from the three flags and the id of the register the check
    // found.
    switch (
        paymentStep(hasProfessional, hasOperator, hasRows, m_openRegister->checkedRegisterId())) {
    case PaymentStep::MissingFields:
        showRefusal(
            QStringLiteral("Campos Vazios"),
            missingFieldsMessage(hasProfessional, hasOperator, hasRows).value_or(QString()));
        break;
    case PaymentStep::CheckRegister:
        m_openRegister->checkFor(again);
        break;
    case PaymentStep::Payment:
        m_payment = SalesModal::open(
            [page](QCoro::Task<bool> posting) {
                if (page)
                    page->followPost(std::move(posting));
            },
            m_cart, *m_professionalId, *m_operatorId, *m_openRegister->openRegisterId(),
            m_customerId, m_attempts);
        // Clearing m_payment when the dialog closes lets the next press open a new one.
        connect(m_payment, &ui::Overlay::closed, this, [this] { m_payment = nullptr; });
        break;
    }
}

QCoro::Task<> SalesPage::followPost(QCoro::Task<bool> posting)
{
    const QPointer<SalesPage> alive(this);
    // The screen is locked before the post is awaited, so nothing changes the cart in the
    // meantime.
    showSaleState(SaleState::Posting);
    const bool posted = co_await std::move(posting);
    if (alive)
        showSaleState(posted ? SaleState::Posted : SaleState::Open);
}

void SalesPage::showSaleState(SaleState state)
{
    m_saleState = state;
    const bool open = state == SaleState::Open;
    // Only the Open state enables the left area, the people panel, the bottom bar and the pay
    // button.
    m_leftArea->setEnabled(open);
    m_people->setEnabled(open);
    m_bottomBar->setEnabled(open);
    m_payButton->setEnabled(open);
    switch (state) {
    case SaleState::Open:
        m_payButton->setText(QStringLiteral("Realizar Pagamento"));
        break;
    case SaleState::Posting:
        m_payButton->setText(QStringLiteral("Registrando a venda…"));
        break;
    case SaleState::Posted:
        m_payButton->setText(QStringLiteral("Venda registrada"));
        break;
    }
}

} // namespace pdv
