#pragma once

#include "ui/alert_dialog.h"

#include <memory>

class QLabel;

namespace pdv {

class CashierController;

namespace ui {
class MoneyField;
class Overlay;
} // namespace ui

// "Alterar Valor de Abertura": the opening amount of the open register, shown as it is until
// the operator edits it, and sent again on "CONFIRMAR" or Enter.
class EditModal : public ui::AlertDialog
{
    Q_OBJECT

public:
    EditModal(double startAmount, qint64 cashierId, QWidget *parent = nullptr);

    static ui::Overlay *open(double startAmount, qint64 cashierId);

    ui::MoneyField *amountField() const { return m_amount; }

signals:
    // Both actions close the dialog; a change goes on without it.
    void finished();

private:
    void confirm();

    double m_startAmount;
    qint64 m_cashierId;
    ui::MoneyField *m_amount;
    QLabel *m_error;
    std::shared_ptr<CashierController> m_controller;
};

} // namespace pdv
