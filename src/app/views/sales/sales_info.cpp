/*
 * Shows one sale's details in an alert dialog. The constructor titles it with the first sale's id,
 * then builds a header row with a status chip, a scrolling two-column body of labelled details and
 * item and payment tables, and action buttons that depend on the status. openSale fetches a sale
 * through ApiService and opens the dialog only if its context widget still exists. open() shows a
 * dialog on the main overlay host and dismisses that overlay when the dialog emits finished. The
 * issue and print buttons start a SalesController operation and then close the dialog at once.
 */
#include "sales_info.h"

#include "app/controllers/application_controller.h"
#include "app/controllers/sales_controller.h"
#include "app/logic/number_text.h"
#include "sale_texts.h"
#include "services/api/api_service_sales.h"
#include "ui/overlay_host.h"
#include "ui/table_cells.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace pdv {

namespace {

// Only DONE sales get the issue and print actions, and only CANCELED sales show the cancellation
// fields.
const QString doneStatus = QStringLiteral("DONE");
const QString canceledStatus = QStringLiteral("CANCELED");
// Payments with exactly this method name also list their parcels and NSU.
const QString creditCard = QStringLiteral("Cartão de Crédito");
// The scrolling body is capped at 500 px high, and the dialog is fixed at 960 px wide.
constexpr int maximumContentHeight = 500;
constexpr int dialogWidth = 960;

QString moneyText(double amount)
{
    // "R$" is joined directly, since the space comes with saleAmountText's result.
    return QStringLiteral("R$") + saleAmountText(amount);
}

// The date, then the hours and minutes as the first "HH:mm" of the time's text form.
QString formatDateTime(const std::optional<QDateTime> &time)
{
    if (!time)
        return QString();
    // The operator reads the clock of the shop, whatever offset the backend wrote.
    const QDateTime local = time->toLocalTime();
    // Static, so the pattern is compiled once and then shared by every call.
    static const QRegularExpression hourPattern(QStringLiteral("\\d\\d:\\d\\d"));
    const QRegularExpressionMatch hour =
        hourPattern.match(local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return local.toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
           (hour.hasMatch() ? hour.captured() : QString());
}

QString itemText(const SaleItem &item)
{
    // The measurement is cut to its first four characters; when it is missing, two spaces separate
    // the quantity from the name.
    return floatingPointText(item.qty) + u' ' + item.measurementId.value_or(QString()).left(4) +
           u' ' + item.itemName.value_or(QString());
}

QString paymentText(const SalePayment &payment)
{
    const QString name = payment.paymentMethodName.value_or(QString());
    if (name != creditCard)
        return name;
    // Example: 3 parcels give the name, two spaces, "3x  NSU " and then the NSU.
    return name + QStringLiteral("  ") + QString::number(payment.parcels) +
           QStringLiteral("x  NSU ") + payment.nsu;
}

QLabel *detailLabel(const QString &text, const QString &name, bool bold)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Selectable, so the operator can copy a value such as the access key.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(bold ? QStringLiteral("font-size: 14px; font-weight: bold;")
                              : QStringLiteral("font-size: 14px;"));
    return label;
}

QTableWidgetItem *cellItem(const QString &text, bool number, bool bold = false)
{
    auto *item = new QTableWidgetItem(text);
    // Only ItemIsEnabled is kept, so cells can be neither selected nor edited.
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(number ? (Qt::AlignRight | Qt::AlignVCenter)
                                  : (Qt::AlignLeft | Qt::AlignVCenter));
    if (bold) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

// A table as tall as its rows: the dialog's content scrolls, not the table.
QTableWidget *detailTable(const QString &name, const QStringList &headers, int rows)
{
    auto *table = new QTableWidget(rows, int(headers.size()));
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setFocusPolicy(Qt::NoFocus);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFrameShape(QFrame::NoFrame);
    ui::tipCutTexts(table);
    // The first column takes the spare width; the others fit their contents and get right-aligned
    // headers, like their number cells.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < headers.size(); ++column)
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    for (int column = 1; column < headers.size(); ++column) {
        if (QTableWidgetItem *header = table->horizontalHeaderItem(column))
            header->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return table;
}

void fitHeight(QTableWidget *table)
{
    // Header height plus 2 plus every row: for example, a 30 px header and three 30 px rows give
    // 122.
    int height = table->horizontalHeader()->sizeHint().height() + 2;
    for (int row = 0; row < table->rowCount(); ++row)
        height += table->verticalHeader()->sectionSize(row);
    // A fixed height with both scroll bars off leaves scrolling to the dialog's QScrollArea.
    table->setFixedHeight(height);
}

QLabel *statusChip(const std::optional<QString> &status)
{
    QString text;
    QString color;
    if (status == doneStatus) {
        text = QStringLiteral("REALIZADO");
        color = QStringLiteral("#4caf50");
    } else if (status == canceledStatus) {
        text = QStringLiteral("CANCELADA");
        color = QStringLiteral("#f44336");
    } else {
        // Any other status, or none, gets no chip, so the caller must check for nullptr.
        return nullptr;
    }
    auto *chip = new QLabel(text);
    chip->setObjectName(QStringLiteral("statusChip"));
    chip->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-size: 13px; "
                                       "font-weight: bold; border-radius: 12px; "
                                       "padding: 4px 12px; }")
                            .arg(color));
    return chip;
}

} // namespace

SalesInfo::SalesInfo(QList<Sale> sales, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("VENDA 00") + (sales.isEmpty() || !sales.constFirst().id
                                                        ? QString()
                                                        : QString::number(*sales.constFirst().id)),
                      parent)
    , m_sale(sales.value(0))
    , m_controller(ui::Container::instance().put<SalesController>(this))
{
    setObjectName(QStringLiteral("salesInfo"));
    setFixedWidth(dialogWidth);
    // The title keeps its text for whoever asks the dialog; the one shown sits by the chip.
    titleLabel()->hide();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // buildTitle copies titleLabel()->text(), which is still set although the label is hidden.
    column->addWidget(buildTitle());
    column->addWidget(buildContent());
    setContent(content);
    addActions();
}

QCoro::Task<> SalesInfo::openSale(QPointer<QWidget> context, qint64 saleId)
{
    Sale sale;
    try {
        // Any exception from the request is logged and ends the task, and no dialog opens.
        sale = co_await ApiService::saleShow(saleId);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The sale could not be loaded:" << error.what();
        co_return;
    }
    // The QPointer becomes null if the context widget was destroyed during the await.
    if (context)
        open({sale});
}

ui::Overlay *SalesInfo::open(QList<Sale> sales)
{
    auto *dialog = new SalesInfo(std::move(sales));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    // Close, issue and printOrder all emit finished, so each of them dismisses the overlay.
    connect(dialog, &SalesInfo::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

QString SalesInfo::getCanceledByName() const
{
    // A controller of its own reads the staff as the store holds it now.
    ApplicationController application;
    QList<Professional> operators;
    try {
        operators = application.getOperators();
    } catch (const std::exception &error) {
        // Without a stored staff list no operator can be named.
        qWarning().noquote() << "The staff list is not in the store:" << error.what();
        return QString();
    }
    for (const Professional &professional : std::as_const(operators)) {
        // The id check stops a professional without an id from matching a sale that has no
        // canceledById, since two empty optionals compare equal.
        if (professional.id && professional.id == m_sale.canceledById)
            return professional.name.value_or(QString());
    }
    return QString();
}

QWidget *SalesInfo::buildTitle()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addStretch(1);
    auto *title = new QLabel(titleLabel()->text());
    title->setObjectName(QStringLiteral("salesInfoTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 22px; color: #1c1b1f;"));
    layout->addWidget(title);
    if (QLabel *chip = statusChip(m_sale.status))
        layout->addWidget(chip);
    layout->addStretch(1);
    return row;
}

QWidget *SalesInfo::buildContent()
{
    auto *columns = new QWidget;
    auto *layout = new QHBoxLayout(columns);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(24);
    // The details take one part of the width and the tables three.
    layout->addWidget(buildDetails(), 1);
    layout->addWidget(buildTables(), 3);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("salesInfoScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(columns);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    scroll->setMaximumHeight(maximumContentHeight);
    // Read after both columns are filled. Short content shows in full and taller content stops at
    // 500 and scrolls: a hint of 320 gives 320, and one of 800 gives 500.
    scroll->setMinimumHeight(qMin(columns->sizeHint().height(), maximumContentHeight));
    return scroll;
}

QWidget *SalesInfo::buildDetails()
{
    auto *details = new QWidget;
    details->setObjectName(QStringLiteral("salesInfoDetails"));
    auto *column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const auto add = [column](const QString &label, const QString &value, const QString &name) {
        column->addWidget(detailLabel(label, name + QStringLiteral("Label"), true));
        column->addWidget(detailLabel(value, name, false));
        column->addSpacing(8);
    };
    // A sale without a customer reads as a counter sale.
    add(QStringLiteral("Cliente:"), m_sale.customer.value_or(QStringLiteral("VENDA BALCÃO")),
        QStringLiteral("customer"));
    if (m_sale.accessKey)
        add(QStringLiteral("Chave de acesso:"), *m_sale.accessKey, QStringLiteral("accessKey"));
    add(QStringLiteral("Vendedor:"),
        m_sale.salesman.value_or(QJsonObject()).value(QLatin1String("name")).toString(),
        QStringLiteral("salesman"));
    add(QStringLiteral("Realizada em:"), formatDateTime(m_sale.createdAt),
        QStringLiteral("createdAt"));
    if (m_sale.status == canceledStatus) {
        add(QStringLiteral("Cancelado Por:"), getCanceledByName(), QStringLiteral("canceledBy"));
        add(QStringLiteral("Cancelada em:"), formatDateTime(m_sale.outAt),
            QStringLiteral("canceledAt"));
        add(QStringLiteral("Motivo:"), m_sale.reasonForCancel.value_or(QString()),
            QStringLiteral("reasonForCancel"));
    }
    column->addStretch(1);
    return details;
}

QWidget *SalesInfo::buildTables()
{
    auto *tables = new QWidget;
    auto *column = new QVBoxLayout(tables);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    const QList<SaleItem> &items = m_sale.saleItems;
    QTableWidget *itemsTable =
        detailTable(QStringLiteral("itemsTable"),
                    {QStringLiteral("Produtos / Serviços"), QStringLiteral("Desconto"),
                     QStringLiteral("Valor UN"), QStringLiteral("Subtotal")},
                    int(items.size()) + 1);
    for (int row = 0; row < items.size(); ++row) {
        const SaleItem &item = items.at(row);
        itemsTable->setItem(row, 0, cellItem(itemText(item), false));
        itemsTable->setItem(row, 1, cellItem(moneyText(item.discount), true));
        itemsTable->setItem(row, 2, cellItem(moneyText(item.amount), true));
        itemsTable->setItem(row, 3, cellItem(moneyText(item.subtotal), true));
    }
    // The totals row sits right after the last item, at index items.size().
    const int itemsTotal = int(items.size());
    itemsTable->setItem(itemsTotal, 0, cellItem(QStringLiteral("TOTAL"), false, true));
    itemsTable->setItem(itemsTotal, 1, cellItem(moneyText(m_sale.discount), true));
    // The totals row leaves the unit value empty.
    itemsTable->setItem(itemsTotal, 2, cellItem(QString(), true));
    itemsTable->setItem(itemsTotal, 3, cellItem(moneyText(m_sale.total), true));
    // Sized after every row, the totals row included, is in place.
    fitHeight(itemsTable);
    column->addWidget(itemsTable);

    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("salesInfoDivider"));
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    column->addWidget(divider);

    const QList<SalePayment> &payments = m_sale.salePayments;
    QTableWidget *paymentsTable = detailTable(
        QStringLiteral("paymentsTable"), {QStringLiteral("Pagamentos"), QStringLiteral("Valor")},
        int(payments.size()) + 1);
    for (int row = 0; row < payments.size(); ++row) {
        const SalePayment &payment = payments.at(row);
        paymentsTable->setItem(row, 0, cellItem(paymentText(payment), false));
        paymentsTable->setItem(row, 1, cellItem(moneyText(payment.amount), true));
    }
    const int paymentsTotal = int(payments.size());
    paymentsTable->setItem(paymentsTotal, 0, cellItem(QStringLiteral("TOTAL"), false, true));
    // The payments total shows the sale's total rather than a sum of the payment rows.
    paymentsTable->setItem(paymentsTotal, 1, cellItem(moneyText(m_sale.total), true));
    fitHeight(paymentsTable);
    column->addWidget(paymentsTable);
    column->addStretch(1);
    return tables;
}

void SalesInfo::addActions()
{
    QPushButton *close = addAction(QStringLiteral("FECHAR"));
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &SalesInfo::finished);
    // Sales in any status other than DONE offer only FECHAR.
    if (m_sale.status != doneStatus)
        return;
    if (m_sale.hasProducts()) {
        // With an access key the button prints; without one it issues an NF-e.
        QPushButton *issueButton = addAction(m_sale.accessKey ? QStringLiteral("IMPRIMIR ")
                                                              : QStringLiteral("EMITIR NFE "));
        issueButton->setObjectName(QStringLiteral("issueButton"));
        connect(issueButton, &QPushButton::clicked, this, &SalesInfo::issue);
    }
    QPushButton *print = addAction(QStringLiteral("IMPRIMIR PEDIDO"));
    print->setObjectName(QStringLiteral("printOrderButton"));
    connect(print, &QPushButton::clicked, this, &SalesInfo::printOrder);
}

void SalesInfo::issue()
{
    // Started, not awaited: the operation reports its own outcome after the dialog has gone.
    if (m_sale.accessKey)
        m_controller->printCfe(m_sale);
    else
        m_controller->emitNfe(m_sale.id.value_or(0));
    // Closes at once without waiting for the controller.
    emit finished();
}

void SalesInfo::printOrder()
{
    // A missing id is sent as 0.
    m_controller->printCupom(m_sale.id.value_or(0));
    emit finished();
}

} // namespace pdv
