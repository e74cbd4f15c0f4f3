#pragma once

#include "app/models/position_cashier.h"
#include "ui/alert_dialog.h"

#include <QList>

#include <optional>

class QVBoxLayout;

namespace pdv {

namespace ui {
class Overlay;
} // namespace ui

// The details of one register of the history: its opening and closing, its top-ups and
// withdrawals, its sales by payment method and its expenses, as the position request answered
// when the dialog was opened.
class CashierDetailsModal : public ui::AlertDialog
{
    Q_OBJECT

public:
    static constexpr int dialogWidth = 1000;

    // positions is the answer of the position request; an empty one shows the header alone.
    explicit CashierDetailsModal(const QList<PositionCashier> &positions,
                                 QWidget *parent = nullptr);

    // Shows a new dialog over the window; a tap beside it closes it.
    static ui::Overlay *open(const QList<PositionCashier> &positions);

    // The position shown, none for an empty answer.
    const std::optional<PositionCashier> &position() const { return m_position; }

signals:
    // The close icon was tapped.
    void finished();

private:
    void fetchCashier(const QList<PositionCashier> &positions);
    void rebuild();
    QWidget *buildHeader();
    QWidget *buildOpeningColumn() const;
    QWidget *buildOperationsColumn() const;

    std::optional<PositionCashier> m_position;
    QVBoxLayout *m_column = nullptr;
};

} // namespace pdv
