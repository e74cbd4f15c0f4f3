#pragma once

#include "app/models/sale.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>

class QTableWidget;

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
    enum Column
    {
        dateColumn,
        timeColumn,
        statusColumn,
        customerColumn,
        salesmanColumn,
        discountColumn,
        totalColumn,
        actionsColumn,
        columnCount,
    };

    explicit SalesCashier(QList<Sale> sales, QWidget *parent = nullptr);

    static ui::Overlay *open(QList<Sale> sales);

    QTableWidget *table() const { return m_table; }

signals:
    void finished();

private:
    void showRows();
    QWidget *actionsCell(int index);
    void cancel(int index);
    static QCoro::Task<> confirmCancel(QPointer<SalesCashier> alive, int index, QString reason);

    QList<Sale> m_sales;
    QTableWidget *m_table;
    std::shared_ptr<SalesController> m_controller;
};

} // namespace pdv
