#pragma once

#include "ui/alert_dialog.h"

#include <functional>
#include <memory>

namespace pdv {

class CashierController;

namespace ui {
class MoneyField;
class Overlay;
} // namespace ui

// The dialog in which the operator opens the register by typing the cash the drawer holds.
class OpenCashModal : public ui::AlertDialog
{
    Q_OBJECT

public:
    // With `opened`, the dialog was asked for by a payment: the screen below keeps its cart,
    // "Cancelar" only closes the dialog, and once the register is open `opened` runs in place
    // of the new-sale screen being shown afresh.
    explicit OpenCashModal(std::function<void()> opened = {}, QWidget *parent = nullptr);

    // Shows a new dialog over the window. Its darkened backdrop ignores taps; the back action
    // closes it and leaves the screen below without a register.
    static ui::Overlay *open(std::function<void()> opened = {});

    ui::MoneyField *amountField() const { return m_amount; }

signals:
    // Each action closes the dialog at once; an opening goes on without it.
    void finished();

private:
    void submit();
    void cancel();

    std::function<void()> m_opened;
    ui::MoneyField *m_amount;
    std::shared_ptr<CashierController> m_controller;
};

} // namespace pdv
