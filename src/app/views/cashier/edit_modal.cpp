/*
 * Builds the dialog that changes the opening amount of one register: a money field filled with the
 * current amount, an error line, and close and confirm actions. The controller is taken from the
 * shared container and registered for this dialog. open() shows the dialog over the main window
 * and dismisses its overlay on finished. confirm() reads the typed text as Money, hands the number
 * and the register id to the controller, then emits finished.
 */
#include "edit_modal.h"

#include "app/controllers/cashier_controller.h"
#include "app/logic/money.h"
#include "app/logic/number_text.h"
#include "ui/container.h"
#include "ui/money_field.h"
#include "ui/overlay_host.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv {

EditModal::EditModal(double startAmount, qint64 cashierId, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("Alterar Valor de Abertura"), parent)
    , m_startAmount(startAmount)
    , m_cashierId(cashierId)
    , m_amount(new ui::MoneyField(2))
    , m_error(new QLabel(QStringLiteral("Por favor, insira um valor")))
    , m_controller(ui::Container::instance().put<CashierController>(this))
{
    setObjectName(QStringLiteral("editModal"));
    setFixedWidth(500);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *row = new QHBoxLayout;
    auto *prefix = new QLabel(QStringLiteral("R$"));
    prefix->setStyleSheet(QStringLiteral("font-size: 30px; color: #49454f;"));
    m_amount->setObjectName(QStringLiteral("startAmount"));
    m_amount->setAlignment(Qt::AlignCenter);
    m_amount->setStyleSheet(QStringLiteral("QLineEdit { font-size: 30px; padding: 6px; }"));
    // The amount in its own short form ("150,0"), shown as it is until the first edit.
    m_amount->setText(floatingPointText(startAmount).replace(u'.', u','));
    row->addWidget(prefix);
    row->addWidget(m_amount, 1);
    column->addLayout(row);
    m_error->setObjectName(QStringLiteral("startAmountError"));
    m_error->setStyleSheet(QStringLiteral("color: #b3261e; font-size: 12px;"));
    m_error->hide();
    column->addWidget(m_error);
    setContent(content);
    setFocusProxy(m_amount);

    QPushButton *close = addAction(QStringLiteral("FECHAR"));
    close->setObjectName(QStringLiteral("editClose"));
    close->setStyleSheet(QStringLiteral("QPushButton { color: #999999; }"));
    QPushButton *confirmButton = addAction(QStringLiteral("CONFIRMAR"));
    confirmButton->setObjectName(QStringLiteral("editConfirm"));
    connect(close, &QPushButton::clicked, this, &EditModal::finished);
    connect(confirmButton, &QPushButton::clicked, this, &EditModal::confirm);
    setPrimaryAction(confirmButton);
    // The confirm button is enabled only while the field reports a typed amount. confirm() repeats
    // the same check, so a call that reaches it by another path still does nothing.
    connect(m_amount, &ui::MoneyField::holdsTypedAmountChanged, confirmButton,
            &QPushButton::setEnabled);
}

ui::Overlay *EditModal::open(double startAmount, qint64 cashierId)
{
    auto *modal = new EditModal(startAmount, cashierId);
    ui::Overlay *overlay = ui::OverlayHost::main()->show(modal);
    // Both "FECHAR" and a successful confirm emit finished, so either one removes the overlay.
    connect(modal, &EditModal::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

void EditModal::confirm()
{
    if (!m_amount->holdsTypedAmount())
        return;
    const QString typed = m_amount->text();
    // The error line shows only for an empty field, and a later non-empty confirm hides it again.
    m_error->setVisible(typed.isEmpty());
    if (typed.isEmpty())
        return;
    // The field only ever holds digits and one comma.
    const std::optional<Money> amount = Money::fromText(typed);
    // A text Money cannot read leaves the dialog open with no message shown.
    if (!amount)
        return;
    m_startAmount = amount->toNumber();
    m_controller->newStartAmount(m_cashierId, m_startAmount);
    // finished follows the controller call right away, so the dialog closes without waiting on
    // anything the controller does with the new amount.
    emit finished();
}

} // namespace pdv
