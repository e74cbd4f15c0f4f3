#pragma once

#include "app/logic/money.h"
#include "ui/alert_dialog.h"

#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

namespace pdv {

namespace ui {
class MoneyField;
class Overlay;
} // namespace ui

// "Desconto": a discount in money on one cart row, with an optional reason. The result goes out
// through three callbacks, in this order: the discount, the recalculation (with 0), the reason.
class DiscountDialog : public ui::AlertDialog
{
    Q_OBJECT

public:
    using DiscountCallback = std::function<void(Money discount)>;
    using RecalculationCallback = std::function<void(int)>;
    using ReasonCallback = std::function<void(const QString &reason)>;

    // maximum: the row's subtotal as it stands, since the new discount replaces the current one.
    DiscountDialog(DiscountCallback onDiscount, RecalculationCallback onRecalculate,
                   ReasonCallback onReason, Money currentDiscount, Money maximum,
                   const QString &currentReason, QWidget *parent = nullptr);

    // Shows a new dialog over the window.
    static ui::Overlay *open(DiscountCallback onDiscount, RecalculationCallback onRecalculate,
                             ReasonCallback onReason, Money currentDiscount, Money maximum,
                             const QString &currentReason);

    ui::MoneyField *discountField() const { return m_discount; }
    QLineEdit *reasonField() const { return m_reason; }
    QPushButton *applyButton() const { return m_apply; }

signals:
    // "Aplicar" and "Fechar" both close the dialog.
    void finished();

private:
    void updateDiscountValidity();
    void apply();

    DiscountCallback m_onDiscount;
    RecalculationCallback m_onRecalculate;
    ReasonCallback m_onReason;
    Money m_maximum;
    ui::MoneyField *m_discount;
    QLineEdit *m_reason;
    QPushButton *m_apply;
};

} // namespace pdv
