#pragma once

#include "app/models/check_cashier.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPlainTextEdit;

namespace pdv {

class CashierController;

namespace ui {
class MoneyField;
class Overlay;
} // namespace ui

// "FECHAR CAIXA": closes the open register with the closing amount of its position and the cash
// the operator takes to the bank; "Confirmar" or Enter sends it.
class FecharCaixaModal : public ui::AlertDialog
{
    Q_OBJECT

public:
    explicit FecharCaixaModal(double amount, QWidget *parent = nullptr);

    // Shows a new dialog over the window; it checks the open register as it opens.
    static ui::Overlay *open(double amount);

    ui::MoneyField *depositField() const { return m_deposit; }
    QPlainTextEdit *noteField() const { return m_note; }
    // The check's answer; none until it arrives, and after a failed check.
    const std::optional<QList<CheckCashier>> &cashierCheck() const { return m_cashierCheck; }

signals:
    // Both actions close the dialog; a closing goes on without it.
    void finished();

private:
    QCoro::Task<> checkCashier();
    void confirm();

    double m_amount;
    std::optional<QList<CheckCashier>> m_cashierCheck;
    QPlainTextEdit *m_note;
    ui::MoneyField *m_deposit;
    std::shared_ptr<CashierController> m_controller;
};

} // namespace pdv
