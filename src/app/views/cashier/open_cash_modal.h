#pragma once

#include "app/controllers/cashier_controller.h"
#include "ui/alert_dialog.h"

#include <memory>

namespace pdv {

namespace ui {
class MoneyField;
class Overlay;
} // namespace ui

// The dialog in which the operator opens the register by typing the cash the drawer holds.
class OpenCashModal : public ui::AlertDialog
{
    Q_OBJECT

public:
    // With `answered`, the dialog was asked for by a payment: the screen below keeps its cart,
    // "Cancelar" only closes the dialog, and `answered` is told the opening's outcome in place
    // of the new-sale screen being shown afresh.
    explicit OpenCashModal(CashierController::Answered answered = {}, QWidget *parent = nullptr);

    // Shows a new dialog over the window. Its darkened backdrop ignores taps; the back action
    // closes it and leaves the screen below without a register.
    static ui::Overlay *open(CashierController::Answered answered = {});

    ui::MoneyField *amountField() const { return m_amount; }

signals:
    // Each action closes the dialog at once; an opening goes on without it.
    void finished();
    // The opening has been sent; its answer is still to come.
    void sent();

private:
    void submit();
    void cancel();

    CashierController::Answered m_answered;
    ui::MoneyField *m_amount;
    std::shared_ptr<CashierController> m_controller;
};

} // namespace pdv
