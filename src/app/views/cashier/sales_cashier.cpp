#include "sales_cashier.h"

#include "app/controllers/sales_controller.h"
#include "app/views/sales/cancel_sale_dialog.h"
#include "app/views/sales/sale_texts.h"
#include "app/views/sales/sales_icons.h"
#include "app/views/sales/sales_info.h"
#include "ui/container.h"
#include "ui/icons.h"
#include "ui/overlay_host.h"
#include "ui/table_cells.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pdv {

namespace {

const QString doneStatus = QStringLiteral("DONE");
const QString canceledStatus = QStringLiteral("CANCELED");
constexpr int iconSize = ui::tableIconSize;

QString localText(const std::optional<QDateTime> &time, const QString &format)
{
    return time ? time->toLocalTime().toString(format) : QString();
}

QWidget *textCell(const QString &text)
{
    QLabel *label = ui::tableTextCell(text);
    label->setContentsMargins(8, 0, 8, 0);
    return label;
}

QWidget *statusCell(const std::optional<QString> &status)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(8, 0, 8, 0);
    const bool done = status == doneStatus;
    if (done || status == canceledStatus) {
        auto *badge = new QLabel(done ? QStringLiteral("REALIZADA") : QStringLiteral("CANCELADA"));
        badge->setObjectName(QStringLiteral("statusBadge"));
        badge->setStyleSheet(
            QStringLiteral("background: %1; color: white; font-size: 11px; "
                           "font-weight: bold; padding: 2px 6px; "
                           "border-radius: 4px;")
                .arg(done ? QStringLiteral("#4caf50") : QStringLiteral("#f44336")));
        layout->addWidget(badge);
    }
    layout->addStretch(1);
    return cell;
}

} // namespace

SalesCashier::SalesCashier(QList<Sale> sales, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("VENDAS DO CAIXA ATUAL"), parent)
    , m_sales(std::move(sales))
    , m_table(new QTableWidget(0, columnCount))
    , m_controller(ui::Container::instance().put<SalesController>(this))
{
    setObjectName(QStringLiteral("salesCashier"));
    titleLabel()->setAlignment(Qt::AlignCenter);

    m_table->setObjectName(QStringLiteral("registerSalesTable"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Horário"), QStringLiteral("Status"),
         QStringLiteral("Cliente"), QStringLiteral("Profissional/Vendedor"),
         QStringLiteral("Desconto"), QStringLiteral("Total"), QStringLiteral("Ações")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The names share what the other columns leave and end in "…" when longer: a column as
    // wide as its longest name would push the actions out of the dialog.
    m_table->horizontalHeader()->setSectionResizeMode(customerColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(salesmanColumn, QHeaderView::Stretch);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setStyleSheet(QStringLiteral("QTableWidget { border: none; font-size: 14px; }"
                                          "QHeaderView::section { background: white; border: none;"
                                          " font-weight: bold; padding: 8px; }"));
    m_table->setMinimumWidth(900);
    m_table->setMaximumHeight(600);
    setContent(m_table);
    showRows();

    QPushButton *close = addAction(QStringLiteral("FECHAR"));
    close->setObjectName(QStringLiteral("closeButton"));
    close->setStyleSheet(QStringLiteral("QPushButton { color: #999999; }"));
    connect(close, &QPushButton::clicked, this, &SalesCashier::finished);
}

ui::Overlay *SalesCashier::open(QList<Sale> sales)
{
    auto *dialog = new SalesCashier(std::move(sales));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    connect(dialog, &SalesCashier::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

void SalesCashier::showRows()
{
    static const QRegularExpression hourAndMinute(QStringLiteral("\\d{2}:\\d{2}"));
    m_table->setRowCount(int(m_sales.size()));
    for (int row = 0; row < m_sales.size(); ++row) {
        // The last sale of the list on top.
        const int index = int(m_sales.size()) - 1 - row;
        const Sale &sale = m_sales.at(index);
        m_table->setCellWidget(row, dateColumn,
                               textCell(localText(sale.createdAt, QStringLiteral("dd/MM"))));
        m_table->setCellWidget(row, timeColumn,
                               textCell(localText(sale.createdAt, QStringLiteral("HH:mm"))));
        m_table->setCellWidget(row, statusColumn, statusCell(sale.status));
        m_table->setCellWidget(row, customerColumn,
                               textCell(sale.customer.value_or(QStringLiteral("VENDA BALCÃO"))));
        m_table->setCellWidget(
            row, salesmanColumn,
            textCell(
                sale.salesman.value_or(QJsonObject()).value(QLatin1String("name")).toString()));
        m_table->setCellWidget(row, discountColumn,
                               textCell(QStringLiteral("R$") + saleAmountText(sale.discount)));
        m_table->setCellWidget(row, totalColumn,
                               textCell(QStringLiteral("R$") + saleAmountText(sale.total)));
        m_table->setCellWidget(row, actionsColumn, actionsCell(index));
        m_table->setRowHeight(row, 40);
    }
}

QWidget *SalesCashier::actionsCell(int index)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    if (m_sales.at(index).status != canceledStatus) {
        QToolButton *cancelButton =
            ui::tableIconButton(ui::icon(ui::Glyph::Close, QColor(0xFFF44336)),
                                QStringLiteral("cancelButton"), QStringLiteral("Cancelar"));
        connect(cancelButton, &QToolButton::clicked, this, [this, index] { cancel(index); });
        layout->addWidget(cancelButton);
    }
    layout->addStretch(1);
    QToolButton *details =
        ui::tableIconButton(salesIcon(SalesGlyph::Search, QColor(0xFF9E9E9E), iconSize),
                            QStringLiteral("detailsButton"), QStringLiteral("Detalhes"));
    connect(details, &QToolButton::clicked, this,
            [this, index] { SalesInfo::open({m_sales.at(index)}); });
    layout->addWidget(details);
    return cell;
}

void SalesCashier::cancel(int index)
{
    const QPointer<SalesCashier> alive(this);
    showCancelSaleDialog(
        [alive, index](const QString &reason) { return confirmCancel(alive, index, reason); });
}

QCoro::Task<> SalesCashier::confirmCancel(QPointer<SalesCashier> alive, int index, QString reason)
{
    if (!alive)
        co_return;
    Sale sale = alive->m_sales.at(index);
    sale.status = canceledStatus;
    alive->m_sales[index] = sale;
    alive->showRows();
    // The outcome shows over the home shell, once every dialog has gone.
    const std::shared_ptr<SalesController> controller = alive->m_controller;
    ui::OverlayHost::main()->closeDownToFirstRoute();
    co_await controller->cancelSale(std::move(sale), std::move(reason));
}

} // namespace pdv
