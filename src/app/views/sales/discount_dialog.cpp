/*
 * Builds the discount dialog: a money field seeded with DiscountRule's proposal for the current
 * discount, a label with the maximum, and a reason field. "Aplicar" stays disabled until
 * updateDiscountValidity sees a typed amount that DiscountRule accepts against the maximum. The
 * deferred selectAll runs that check for the first time. On apply the three callbacks run in order
 * and then finished is emitted, which open() ties to the overlay's dismiss; "Fechar" emits
 * finished without calling any callback.
 */
#include "discount_dialog.h"

#include "app/logic/discount_rule.h"
#include "ui/money_field.h"
#include "ui/overlay_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv {

// The callbacks are moved in and may be empty; apply() tests each one before calling it. m_apply
// starts null and is set from addAction in the body.
DiscountDialog::DiscountDialog(DiscountCallback onDiscount, RecalculationCallback onRecalculate,
                               ReasonCallback onReason, Money currentDiscount, Money maximum,
                               const QString &currentReason, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("Desconto"), parent)
    , m_onDiscount(std::move(onDiscount))
    , m_onRecalculate(std::move(onRecalculate))
    , m_onReason(std::move(onReason))
    , m_maximum(maximum)
    , m_discount(new ui::MoneyField(Money::places))
    , m_reason(new QLineEdit)
    , m_apply(nullptr)
{
    setObjectName(QStringLiteral("discountDialog"));
    setMinimumWidth(420);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *amountRow = new QHBoxLayout;
    amountRow->setSpacing(0);
    auto *prefix = new QLabel(QStringLiteral("R$ "));
    prefix->setObjectName(QStringLiteral("discountPrefix"));
    prefix->setStyleSheet(QStringLiteral("font-size: 16px;"));
    m_discount->setObjectName(QStringLiteral("discountField"));
    m_discount->setStyleSheet(QStringLiteral("QLineEdit { font-size: 16px; padding: 8px; }"));
    // At this point m_apply is still null, so the validity slot must not be connected yet; setting
    // the text here therefore fires nothing.
    m_discount->setText(DiscountRule::proposal(currentDiscount));
    amountRow->addWidget(prefix);
    // Stretch factor 1 gives the field all the width the prefix label does not need.
    amountRow->addWidget(m_discount, 1);
    column->addLayout(amountRow);

    auto *maximumLabel = new QLabel(DiscountRule::maximumText(maximum));
    maximumLabel->setObjectName(QStringLiteral("discountMaximum"));
    maximumLabel->setStyleSheet(QStringLiteral("color: #49454f; font-size: 14px;"));
    column->addWidget(maximumLabel);

    m_reason->setObjectName(QStringLiteral("discountReason"));
    m_reason->setPlaceholderText(QStringLiteral("Motivo do desconto"));
    m_reason->setStyleSheet(QStringLiteral("QLineEdit { font-size: 16px; padding: 8px; }"));
    // The current reason is prefilled, so applying without touching it sends the same reason back.
    m_reason->setText(currentReason);
    column->addWidget(m_reason);
    setContent(content);
    // Focus given to the dialog goes on to the amount field.
    setFocusProxy(m_discount);

    m_apply = addAction(QStringLiteral("Aplicar"));
    m_apply->setObjectName(QStringLiteral("discountApply"));
    // Disabled until the proposal has been checked, after the first frame.
    m_apply->setEnabled(false);
    QPushButton *close = addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("discountClose"));
    close->setStyleSheet(QStringLiteral("QPushButton { background: #e0e0e0; color: #1c1b1f; "
                                        "border-radius: 4px; }"));
    connect(m_apply, &QPushButton::clicked, this, &DiscountDialog::apply);
    setPrimaryAction(m_apply);
    // Closing this way calls none of the callbacks, so nothing about the discount is reported.
    connect(close, &QPushButton::clicked, this, &DiscountDialog::finished);

    // Attached after the proposal was set; the selection made after the first frame runs it
    // once, so "Aplicar" follows the proposal as soon as the dialog has appeared.
    connect(m_discount, &QLineEdit::textChanged, this, &DiscountDialog::updateDiscountValidity);
    connect(m_discount, &QLineEdit::selectionChanged, this,
            &DiscountDialog::updateDiscountValidity);
    connect(m_discount, &ui::MoneyField::holdsTypedAmountChanged, this,
            &DiscountDialog::updateDiscountValidity);
    // A zero-delay single shot queues selectAll on the event loop. Because m_discount is the
    // context object, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_discount, &QLineEdit::selectAll);
}

ui::Overlay *DiscountDialog::open(DiscountCallback onDiscount, RecalculationCallback onRecalculate,
                                  ReasonCallback onReason, Money currentDiscount, Money maximum,
                                  const QString &currentReason)
{
    auto *dialog = new DiscountDialog(std::move(onDiscount), std::move(onRecalculate),
                                      std::move(onReason), currentDiscount, maximum, currentReason);
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    // Both "Aplicar" (through apply) and "Fechar" emit finished, so either one dismisses the
    // overlay.
    connect(dialog, &DiscountDialog::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

// Connected to text, selection and typed-amount changes, so any of them re-evaluates the button.
// Both conditions must hold for it to be enabled.
void DiscountDialog::updateDiscountValidity()
{
    // A cut amount is no discount the operator gave, even one within the maximum.
    m_apply->setEnabled(m_discount->holdsTypedAmount() &&
                        DiscountRule::isValid(m_discount->text(), m_maximum));
}

void DiscountDialog::apply()
{
    // Without a typed amount nothing is sent and the dialog stays open.
    if (!m_discount->holdsTypedAmount())
        return;
    const Money discount = DiscountRule::read(m_discount->text());
    if (m_onDiscount)
        m_onDiscount(discount);
    if (m_onRecalculate)
        m_onRecalculate(0);
    if (m_onReason)
        m_onReason(m_reason->text());
    // Emitted last, so every callback runs while the dialog still exists.
    emit finished();
}

} // namespace pdv
