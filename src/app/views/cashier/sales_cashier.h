#pragma once

#include "app/models/register_sales_model.h"
#include "app/models/sale.h"
#include "app/views/cashier/register_sales_view.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>

namespace pdv {

class SalesController;

namespace ui {
class Overlay;
} // namespace ui

// "VENDAS DO CAIXA ATUAL": the sales of the open register as the backend listed them, the last
// one on top, with their details and their cancellation.
class SalesCashier : public ui::AlertDialog
{
    Q_OBJECT

public:
    using enum RegisterSalesModel::Column;

    explicit SalesCashier(QList<Sale> sales, QWidget *parent = nullptr);

    static ui::Overlay *open(QList<Sale> sales);

    // The table of the sales, and its rows.
    RegisterSalesView *view() const { return m_view; }
    RegisterSalesModel *model() const { return m_model; }

signals:
    void finished();

private:
    void act(int row, RegisterSalesView::Action action);
    void cancel(int row);
    static QCoro::Task<> confirmCancel(QPointer<SalesCashier> alive, QPersistentModelIndex row,
                                       QString reason);

    RegisterSalesModel *m_model;
    RegisterSalesView *m_view;
    std::shared_ptr<SalesController> m_controller;
};

} // namespace pdv
