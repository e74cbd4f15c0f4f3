/*
 * A dialog listing a professional's payments by payment method. The constructor builds the table
 * and fills it at once from `m_payments`, with no methods known yet. It then starts
 * `fetchPaymentMethods`, which stores the methods and fills the table again so
 * `paymentMethodLines` can pair amounts with names. "Fechar" emits `finished`, which `open`
 * connects to dismissing the overlay.
 */
#include "details_modal.h"

#include "app/logic/sales_report.h"
#include "services/api/api_service_sales.h"
#include "ui/overlay_host.h"
#include "ui/table_cells.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <exception>

namespace pdv {

namespace {

const QStringList headers = {QStringLiteral("Método de Pagamento"), QStringLiteral("Valor")};

} // namespace

DetailsModal::DetailsModal(QJsonArray payments, const QString &professionalName, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("Métodos de Pagamentos \n") + professionalName, parent)
    , m_payments(std::move(payments))
    , m_table(new QTableWidget(0, columnCount))
{
    setObjectName(QStringLiteral("paymentDetails"));
    setFixedWidth(dialogWidth);
    titleLabel()->setAlignment(Qt::AlignCenter);

    m_table->setObjectName(QStringLiteral("paymentDetailsTable"));
    ui::styleListTable(m_table, headers, headerHeight, rowHeight);
    setContent(m_table);

    QPushButton *close = addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("paymentDetailsClose"));
    connect(close, &QPushButton::clicked, this, &DetailsModal::finished);

    // The first fill comes before the fetch, so the amounts show while the method names are still
    // loading.
    rebuild();
    fetchPaymentMethods();
}

ui::Overlay *DetailsModal::open(QJsonArray payments, QString professionalName)
{
    auto *dialog = new DetailsModal(std::move(payments), professionalName);
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    connect(dialog, &DetailsModal::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

QCoro::Task<> DetailsModal::fetchPaymentMethods()
{
    const QPointer<DetailsModal> alive(this);
    QList<Payment> methods;
    try {
        // The catch below touches no member, so a failed load is harmless even if the dialog is
        // already gone.
        methods = co_await ApiService::getPayment();
    } catch (const std::exception &error) {
        // The lines keep their amounts without names.
        qWarning().noquote() << "The payment methods could not be loaded:" << error.what();
        co_return;
    }
    // The dialog may have closed during the request; only a living one is filled again.
    if (!alive)
        co_return;
    alive->m_paymentMethods = methods;
    alive->rebuild();
}

void DetailsModal::rebuild()
{
    const QList<PaymentMethodLine> lines = paymentMethodLines(m_payments, m_paymentMethods);
    m_table->clearContents();
    m_table->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        m_table->setItem(row, methodColumn, new QTableWidgetItem(lines.at(row).name));
        m_table->setItem(row, amountColumn, new QTableWidgetItem(lines.at(row).amount));
    }
    // The dialog grows with its lines up to visibleRows of them; the table scrolls past that.
    const int shownRows = std::min(int(lines.size()), visibleRows);
    // With 3 lines below `visibleRows` the height is `headerHeight` + 3 × `rowHeight` + 2; with no
    // lines only the header and the 2 extra pixels remain.
    m_table->setFixedHeight(headerHeight + rowHeight * shownRows + 2);
}

} // namespace pdv
