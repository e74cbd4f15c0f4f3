#pragma once

#include "app/models/check_cashier.h"
#include "app/models/position_cashier.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <qcoro/qcorotask.h>

namespace pdv {

namespace ui {
class Overlay;
} // namespace ui

// "POSIÇÃO ATUAL DO CAIXA": the open register as it stood when the dialog was opened — the
// opening amount, the sales by payment method, the expenses, withdrawals and top-ups, the sales
// total and the closing amount — and the way to the register's other operations.
class PositionModal : public ui::AlertDialog
{
    Q_OBJECT

public:
    // The position request's answer and the open-register check's, one record each; the opening
    // line and the register id come from the check.
    PositionModal(QList<PositionCashier> positionCheck, QList<CheckCashier> cashierSale,
                  QWidget *parent = nullptr);

    static ui::Overlay *open(QList<PositionCashier> positionCheck, QList<CheckCashier> cashierSale);

signals:
    void finished();

private:
    QWidget *lines() const;
    void editOpeningAmount() const;
    void showEntries() const;
    QCoro::Task<> showSales();
    void closeRegister() const;

    PositionCashier m_position;
    CheckCashier m_check;
};

} // namespace pdv
