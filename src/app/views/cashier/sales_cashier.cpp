/*
 * Shows the open register's sales in a dialog and acts on the two buttons of each row. The view's
 * actionTriggered reaches act, which opens the sale's details or starts a cancellation. A
 * cancellation asks for a reason in a separate dialog and then runs confirmCancel as a coroutine
 * that may resume after this dialog is gone. So confirmCancel works only through a guarded
 * pointer, a persistent row index and its own share of the controller.
 */
#include "sales_cashier.h"

#include "app/controllers/sales_controller.h"
#include "app/views/sales/cancel_sale_dialog.h"
#include "app/views/sales/sales_info.h"
#include "ui/container.h"
#include "ui/overlay_host.h"

#include <QLabel>
#include <QPushButton>

namespace pdv {

SalesCashier::SalesCashier(QList<Sale> sales, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("VENDAS DO CAIXA ATUAL"), parent)
    , m_model(new RegisterSalesModel(std::move(sales), this))
    , m_view(new RegisterSalesView(m_model))
    , m_controller(ui::Container::instance().put<SalesController>(this))
{
    setObjectName(QStringLiteral("salesCashier"));
    titleLabel()->setAlignment(Qt::AlignCenter);
    m_view->setMinimumWidth(900);
    m_view->setMaximumHeight(600);
    setContent(m_view);
    // Every row button reaches act with the row and with which of its two buttons was hit.
    connect(m_view, &RegisterSalesView::actionTriggered, this, &SalesCashier::act);

    QPushButton *close = addAction(QStringLiteral("FECHAR"));
    close->setObjectName(QStringLiteral("closeButton"));
    close->setStyleSheet(QStringLiteral("QPushButton { color: #999999; }"));
    connect(close, &QPushButton::clicked, this, &SalesCashier::finished);
}

ui::Overlay *SalesCashier::open(QList<Sale> sales)
{
    auto *dialog = new SalesCashier(std::move(sales));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    // "FECHAR" raises finished, which dismisses the overlay this dialog was shown in.
    connect(dialog, &SalesCashier::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

void SalesCashier::act(int row, RegisterSalesView::Action action)
{
    if (action == RegisterSalesView::Action::cancel)
        cancel(row);
    else
        SalesInfo::open({m_model->sale(row)});
}

void SalesCashier::cancel(int row)
{
    const QPointer<SalesCashier> alive(this);
    // The row stays the sale's own whatever rows come in meanwhile.
    const QPersistentModelIndex index(m_model->index(row, 0));
    showCancelSaleDialog(
        [alive, index](const QString &reason) { return confirmCancel(alive, index, reason); });
}

QCoro::Task<> SalesCashier::confirmCancel(QPointer<SalesCashier> alive, QPersistentModelIndex row,
                                          QString reason)
{
    // The reason dialog may answer after this dialog has closed or after the row has left the
    // model; in either case nothing is booked.
    if (!alive || !row.isValid())
        co_return;
    Sale sale = alive->m_model->markCanceled(row.row());
    // The outcome shows over the home shell, once every dialog has gone.
    const std::shared_ptr<SalesController> controller = alive->m_controller;
    ui::OverlayHost::main()->closeDownToFirstRoute();
    co_await controller->cancelSale(std::move(sale), std::move(reason));
}

} // namespace pdv
