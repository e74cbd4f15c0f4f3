/*
 * Runs the payment dialog for one cart: an amount field, a grid of payment-method buttons loaded
 * from the backend, and a summary of payments and totals. A PaymentSession built from the cart
 * holds all payment state. After record or removePayment changes it, proposeRemaining refills the
 * amount with what is still due, refresh recomputes which buttons are enabled and the totals, and
 * showPayments rebuilds the list of payments. The methods arrive asynchronously, so their buttons
 * exist only once fetchPaymentMethods has finished. finish hands the posting task to the
 * completion callback and closes without waiting for the backend.
 */
#include "sales_modal.h"

#include "app/controllers/sales_controller.h"
#include "credit_dialog.h"
#include "sales_icons.h"
#include "services/api/api_service_sales.h"
#include "ui/button_caption.h"
#include "ui/money_field.h"
#include "ui/overlay_host.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace pdv {

namespace {

// Method buttons go three to a row: index 4, the fifth method, lands on row 1, column 1.
constexpr int methodsPerRow = 3;
const QString greenText = QStringLiteral("#4caf50");
const QString yellowText = QStringLiteral("#f9a825");
const QString blueText = QStringLiteral("#2196f3");

// A null name leaves the label without an object name; a given name lets it be found by name.
QLabel *label(const QString &text, const QString &style, const char *name = nullptr)
{
    auto *shown = new QLabel(text);
    if (name)
        shown->setObjectName(QLatin1String(name));
    shown->setStyleSheet(style);
    return shown;
}

// A line of the summary: its name on the left, its amount on the right.
QWidget *summaryRow(const QString &name, QLabel *amount, const QString &style)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(label(name, style));
    line->addStretch(1);
    // The amount label takes the row's style here, over the one it was made with; the PAGO, A
    // PAGAR and TROCO labels are made with an empty style and get their colour only here.
    amount->setStyleSheet(style);
    line->addWidget(amount);
    return row;
}

QPushButton *methodButtonFor(const Payment &method)
{
    // A method with no name gets the caption of an empty string; methodButton applies the same
    // buttonCaption conversion, so captions and lookups agree.
    auto *button = new QPushButton(ui::buttonCaption(method.name.value_or(QString())));
    button->setObjectName(QStringLiteral("methodButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(180, 56);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: #00374b; color: white; border: none; border-radius: 6px; "
        "font-size: 16px; padding: 0 12px; }"
        "QPushButton:disabled { background: #bdbdbd; color: #f5f5f5; }"));
    return button;
}

} // namespace

SalesModal::SalesModal(Completion onComplete, const Cart &cart, qint64 salesmanId,
                       qint64 operatorId, qint64 cashierId, std::optional<qint64> customerId,
                       std::shared_ptr<SaleAttempts> attempts, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("EFETUAR PAGAMENTO DO PEDIDO DE VENDA"), parent)
    , m_onComplete(std::move(onComplete))
    , m_session(cart)
    , m_salesmanId(salesmanId)
    , m_cashierId(cashierId)
    , m_customerId(customerId)
    , m_controller(ui::Container::instance().put<SalesController>(this))
    , m_attempts(std::move(attempts))
{
    // The operator is not part of the sale request.
    Q_UNUSED(operatorId);
    setObjectName(QStringLiteral("salesModal"));
    setMinimumSize(1000, 560);

    auto *content = new QWidget;
    auto *columns = new QHBoxLayout(content);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(24);
    // The amount area takes 7 parts of the width and the summary takes 3.
    columns->addWidget(buildAmountArea(), 7);
    columns->addWidget(buildSummary(), 3);
    setContent(content);
    setFocusProxy(m_amount);

    QPushButton *cancel = addAction(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancelPayment"));
    m_finish = addAction(QStringLiteral("Finalizar venda"));
    m_finish->setObjectName(QStringLiteral("finishSale"));
    m_finish->setStyleSheet(QStringLiteral(
        "QPushButton { background: #4caf50; color: white; border: none; border-radius: 4px; "
        "padding: 8px 16px; } QPushButton:disabled { background: #bdbdbd; }"));
    // Cancel only emits finished: nothing is posted and m_onComplete is not called.
    connect(cancel, &QPushButton::clicked, this, &SalesModal::finished);
    connect(m_finish, &QPushButton::clicked, this, &SalesModal::finish);
    // Enter finishes a sale that is paid, and nothing else: which method takes an amount is
    // the operator's choice, made on the method's button.
    setPrimaryAction(m_finish);

    // The whole amount due is proposed, ready to be typed over.
    connect(m_amount, &QLineEdit::textChanged, this, &SalesModal::refresh);
    // Button states depend on both the text and whether it holds a typed amount, so either change
    // triggers refresh.
    connect(m_amount, &ui::MoneyField::holdsTypedAmountChanged, this, &SalesModal::refresh);
    m_amount->installEventFilter(this);
    // This order matters: proposeRemaining and refresh need the field, labels and finish button
    // built above. The methods request is started last and not awaited, so the grid stays empty
    // until it answers.
    proposeRemaining();
    showPayments();
    fetchPaymentMethods();
}

ui::Overlay *SalesModal::open(Completion onComplete, const Cart &cart, qint64 salesmanId,
                              qint64 operatorId, qint64 cashierId, std::optional<qint64> customerId,
                              std::shared_ptr<SaleAttempts> attempts)
{
    auto *dialog = new SalesModal(std::move(onComplete), cart, salesmanId, operatorId, cashierId,
                                  customerId, std::move(attempts));
    // The overlay lasts until finished is emitted, by Cancelar or by Finalizar venda.
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    connect(dialog, &SalesModal::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

// selectAll is queued with a zero timer so it runs after the field has handled the release itself,
// and the field's own click handling cannot undo the selection.
bool SalesModal::eventFilter(QObject *watched, QEvent *event)
{
    // A tap on the amount selects all of it, so what is typed replaces it.
    if (watched == m_amount && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, m_amount, &QLineEdit::selectAll);
    // The event is passed on unchanged, so the field still gets the click.
    return ui::AlertDialog::eventFilter(watched, event);
}

QPushButton *SalesModal::methodButton(const QString &name) const
{
    // A linear search by caption; it returns null before the methods arrive or when no caption
    // matches, and the first button wins if two captions are equal.
    for (QPushButton *button : m_methodButtons) {
        if (button->text() == ui::buttonCaption(name))
            return button;
    }
    return nullptr;
}

QWidget *SalesModal::buildAmountArea()
{
    auto *area = new QWidget;
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *amountRow = new QHBoxLayout;
    amountRow->setSpacing(0);
    amountRow->addStretch(1);
    amountRow->addWidget(label(QStringLiteral("R$ "), QStringLiteral("font-size: 36px;")));
    m_amount = new ui::MoneyField(Money::places);
    m_amount->setObjectName(QStringLiteral("paymentAmount"));
    m_amount->setAlignment(Qt::AlignCenter);
    m_amount->setFixedWidth(320);
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->setStyleSheet(
        QStringLiteral("QLineEdit { font-size: 36px; padding: 8px; border: none; "
                       "border-bottom: 2px solid #00374b; background: transparent; }"));
    amountRow->addWidget(m_amount);
    amountRow->addStretch(1);
    column->addLayout(amountRow);

    auto *methods = new QWidget;
    methods->setObjectName(QStringLiteral("paymentMethodGrid"));
    methods->setStyleSheet(QStringLiteral("#paymentMethodGrid { background: transparent; }"));
    m_methodGrid = new QGridLayout(methods);
    m_methodGrid->setContentsMargins(0, 0, 0, 0);
    m_methodGrid->setSpacing(12);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("paymentMethods"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(methods);
    column->addWidget(scroll, 1);
    return area;
}

QWidget *SalesModal::buildSummary()
{
    auto *summary = new QWidget;
    auto *column = new QVBoxLayout(summary);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(label(QStringLiteral("Pagamento(s)"),
                            QStringLiteral("font-size: 18px; font-weight: bold;")));
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("paymentList"));
    m_paymentList = new QVBoxLayout(list);
    m_paymentList->setContentsMargins(0, 0, 0, 0);
    m_paymentList->setSpacing(4);
    column->addWidget(list);
    column->addStretch(1);

    const QString plain = QStringLiteral("font-size: 16px;");
    column->addWidget(
        summaryRow(QStringLiteral("SUBTOTAL"),
                   label(m_session.subtotal().currencyText(), plain, "paymentSubtotal"), plain));
    column->addWidget(
        summaryRow(QStringLiteral("DESCONTO"),
                   label(m_session.discount().currencyText(), plain, "paymentDiscount"), plain));
    column->addWidget(summaryRow(QStringLiteral("TOTAL"),
                                 label(m_session.total().currencyText(), plain, "paymentTotal"),
                                 plain));
    m_paid = label(QString(), QString(), "paymentPaid");
    column->addWidget(summaryRow(
        QStringLiteral("PAGO"), m_paid,
        QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(greenText)));
    m_toPay = label(QString(), QString(), "paymentToPay");
    column->addWidget(summaryRow(QStringLiteral("A PAGAR"), m_toPay,
                                 QStringLiteral("font-size: 16px; color: %1;").arg(yellowText)));
    m_change = label(QString(), QString(), "paymentChange");
    m_changeRow = summaryRow(QStringLiteral("TROCO"), m_change,
                             QStringLiteral("font-size: 16px; color: %1;").arg(blueText));
    column->addWidget(m_changeRow);
    return summary;
}

QCoro::Task<> SalesModal::fetchPaymentMethods()
{
    // The dialog can be closed and deleted while the request is pending; after the await, members
    // are touched only if this still exists.
    const QPointer<SalesModal> alive(this);
    QList<Payment> methods;
    try {
        methods = co_await ApiService::getPayment();
    } catch (const std::exception &error) {
        // No method to take a payment with: the operator can only cancel.
        qWarning().noquote() << "The payment methods could not be loaded:" << error.what();
        co_return;
    }
    if (!alive)
        co_return;
    m_methods = methods;
    showMethods();
}

void SalesModal::showMethods()
{
    // Made after the rest of the window, the buttons would come last in the tab chain: from
    // the amount, Tab goes to the methods, and Enter or Space presses the one reached.
    QWidget *before = m_amount;
    // Button i goes to row i / 3, column i % 3, and the tab order runs from the amount field
    // through the buttons in list order.
    for (qsizetype i = 0; i < m_methods.size(); ++i) {
        const Payment &method = m_methods.at(i);
        QPushButton *button = methodButtonFor(method);
        connect(button, &QPushButton::clicked, this, [this, method] { press(method); });
        m_methodGrid->addWidget(button, static_cast<int>(i / methodsPerRow),
                                static_cast<int>(i % methodsPerRow), Qt::AlignHCenter);
        m_methodButtons.append(button);
        QWidget::setTabOrder(before, button);
        before = button;
    }
    // An empty stretching row below the last row of buttons keeps them at the top of the scroll
    // area.
    m_methodGrid->setRowStretch(m_methodGrid->rowCount(), 1);
    // The new buttons take their enabled state from the amount already in the field.
    refresh();
}

// The buttons and the totals follow every change of the amount and of the payments.
void SalesModal::refresh()
{
    // A cut amount is taken by no method.
    const bool whole = m_amount->holdsTypedAmount();
    // Buttons and methods share indexes, because showMethods appends exactly one button for each
    // method, in order.
    for (qsizetype i = 0; i < m_methodButtons.size(); ++i) {
        m_methodButtons.at(i)->setEnabled(
            whole && m_session.accepts(m_methods.at(i).name.value_or(QString()), m_amount->text()));
    }
    m_paid->setText(m_session.paid().currencyText());
    m_toPay->setText(m_session.toPay().currencyText());
    const std::optional<Money> change = m_session.change();
    // The TROCO row shows only when the session reports change.
    m_changeRow->setVisible(change.has_value());
    m_change->setText(change ? change->currencyText() : QString());
    // finish() checks canFinish again, so a disabled button and a direct call behave the same.
    m_finish->setEnabled(m_session.canFinish());
}

void SalesModal::showPayments()
{
    // Every line is removed and deleted, including the "Nenhum pagamento adicionado" label, before
    // the list is rebuilt from the session's entries.
    while (QLayoutItem *item = m_paymentList->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<PaymentEntry> &entries = m_session.entries();
    if (entries.isEmpty()) {
        m_paymentList->addWidget(label(QStringLiteral("Nenhum pagamento adicionado"),
                                       QStringLiteral("color: grey; font-size: 14px;"),
                                       "noPayments"));
        return;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("paymentLine"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        const QString mono = QStringLiteral("font-family: monospace; font-size: 14px;");
        row->addWidget(label(entries.at(i).nameColumn(),
                             mono + QStringLiteral("font-weight: bold;"), "paymentName"));
        row->addStretch(1);
        row->addWidget(label(entries.at(i).amountColumn(), mono, "paymentAmountText"));
        // Each remove button holds its entry's index; since the list is rebuilt after every
        // change, those indexes stay in step with the session's entries.
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("removePayment"));
        remove->setCursor(Qt::PointingHandCursor);
        remove->setAutoRaise(true);
        remove->setIcon(salesIcon(SalesGlyph::Bin, QColor(0xFFF44336), 20));
        // The line that holds the button goes with the list it is rebuilt into.
        connect(remove, &QToolButton::clicked, this,
                [this, i] { QTimer::singleShot(0, this, [this, i] { removePayment(i); }); });
        row->addWidget(remove);
        m_paymentList->addWidget(line);
    }
}

void SalesModal::press(const Payment &method)
{
    const QString name = method.name.value_or(QString());
    const std::optional<Money> amount = PaymentSession::typedAmount(m_amount->text());
    // The same checks that enabled the button are made again, together with a parsed amount; if
    // any fails, the press does nothing.
    if (!amount || !m_amount->holdsTypedAmount() || !m_session.accepts(name, m_amount->text()))
        return;
    // Methods other than the credit card are recorded at once with " " as parcels; a card payment
    // first opens CreditDialog and is recorded only when that dialog hands back parcels and NSU.
    if (name != PaymentSession::creditCardMethod) {
        record(method, *amount, QStringLiteral(" "));
        return;
    }
    // The card dialog may answer after this dialog is gone, so the callback records nothing once
    // self is null.
    const QPointer<SalesModal> self(this);
    CreditDialog::open(amount->decimalText(), [self, method, amount](const PaymentDetails &card) {
        if (self)
            self->record(method, *amount, card.parcels, card.nsu);
    });
}

void SalesModal::record(const Payment &method, Money amount, const QString &parcels,
                        const QString &nsu)
{
    const QString name = method.name.value_or(QString());
    // A card payment reaches this point later, from CreditDialog's callback, so acceptance is
    // checked again against the amount's own proposal text.
    if (!m_session.accepts(name, amount.proposalText()))
        return;
    // A method without an id is recorded with id 0.
    m_session.record({method.id.value_or(0), name, amount, parcels, nsu});
    proposeRemaining();
    showPayments();
}

void SalesModal::removePayment(qsizetype index)
{
    // A queued removal whose entry has already gone is ignored.
    if (index >= m_session.entries().size())
        return;
    m_session.remove(index);
    proposeRemaining();
    showPayments();
}

// At the start and after each payment taken or given back the field proposes what is still
// due; with nothing due it shows "0,00" and takes no typing.
void SalesModal::proposeRemaining()
{
    // Something is due only while the remaining amount is above zero.
    const bool due = m_session.remaining() > Money();
    {
        // The blocker stops setText from firing textChanged and holdsTypedAmountChanged part-way
        // through; refresh is called once, explicitly, after the block ends.
        const QSignalBlocker quiet(m_amount);
        m_amount->setReadOnly(!due);
        m_amount->setText(due ? m_session.proposal() : QStringLiteral("0,00"));
    }
    refresh();
    // Ready to be typed over.
    m_amount->setFocus();
    if (due)
        QTimer::singleShot(0, m_amount, &QLineEdit::selectAll);
}

void SalesModal::finish()
{
    // m_handedOver is set before the post is created, so any later press returns here.
    if (m_handedOver || !m_session.canFinish())
        return;
    m_handedOver = true;
    // The posting task is created here but not awaited in this method; it goes to m_onComplete,
    // and without a callback nothing keeps it.
    QCoro::Task<bool> posting = m_controller->create(
        m_customerId, m_session.total(), m_session.subtotal(), m_session.discount(), m_cashierId,
        m_salesmanId, m_session.salePayments(), m_session.saleItems(), m_attempts);
    if (m_onComplete)
        m_onComplete(std::move(posting));
    // The dialog closes right after the handover, before the post has finished.
    emit finished();
}

} // namespace pdv
