/*
 * Builds the register-closing dialog: a note field, a deposit field inside one outlined box, and
 * close and confirm actions. Constructing it starts checkCashier(), which asks the API for the
 * open register and keeps the answer. confirm() refuses to act until that answer holds a first
 * entry with an id. It then passes the deposit and the amount given at construction to the
 * controller, which is taken from the shared container for this dialog, and emits finished.
 */
#include "fechar_caixa_modal.h"

#include "app/controllers/cashier_controller.h"
#include "app/logic/money.h"
#include "services/api/api_service_cashier.h"
#include "ui/container.h"
#include "ui/money_field.h"
#include "ui/overlay_host.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace pdv {

FecharCaixaModal::FecharCaixaModal(double amount, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("FECHAR CAIXA"), parent)
    , m_amount(amount)
    , m_note(new QPlainTextEdit)
    , m_deposit(new ui::MoneyField(2))
    , m_controller(ui::Container::instance().put<CashierController>(this))
{
    setObjectName(QStringLiteral("fecharCaixaModal"));

    auto *content = new QWidget;
    content->setFixedWidth(300);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_note->setObjectName(QStringLiteral("closingNote"));
    m_note->setPlaceholderText(QStringLiteral("Observações"));
    m_note->setFixedHeight(96);
    m_note->setStyleSheet(QStringLiteral("QPlainTextEdit { font-size: 15px; border: 1px solid "
                                         "#79747e; border-radius: 4px; padding: 4px; }"));
    column->addWidget(m_note);

    // The deposit field, with "R$" in front of it inside the one outline.
    auto *deposit = new QFrame;
    deposit->setObjectName(QStringLiteral("depositBox"));
    // The frame draws the only border. The label and line edit inside it have none, so "R$" and
    // the field look like one input.
    deposit->setStyleSheet(QStringLiteral(
        "QFrame#depositBox { border: 1px solid #79747e; border-radius: 4px; }"
        "QLabel { border: none; font-size: 15px; color: #49454f; }"
        "QLineEdit { border: none; font-size: 15px; padding: 6px 0; background: transparent; }"));
    auto *row = new QHBoxLayout(deposit);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);
    auto *prefix = new QLabel(QStringLiteral("R$"));
    m_deposit->setObjectName(QStringLiteral("deposit"));
    m_deposit->setPlaceholderText(QStringLiteral("Depósito"));
    row->addWidget(prefix);
    row->addWidget(m_deposit, 1);
    column->addWidget(deposit);
    setContent(content);
    // Focus given to the dialog goes to the deposit field.
    setFocusProxy(m_deposit);

    QPushButton *close = addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("closingClose"));
    close->setStyleSheet(QStringLiteral("QPushButton { color: #999999; }"));
    QPushButton *confirmButton = addAction(QStringLiteral("Confirmar"));
    confirmButton->setObjectName(QStringLiteral("closingConfirm"));
    connect(close, &QPushButton::clicked, this, &FecharCaixaModal::finished);
    connect(confirmButton, &QPushButton::clicked, this, &FecharCaixaModal::confirm);
    setPrimaryAction(confirmButton);
    // Confirm is enabled only while the deposit field reports a typed amount. confirm() checks the
    // same condition again.
    connect(m_deposit, &ui::MoneyField::holdsTypedAmountChanged, confirmButton,
            &QPushButton::setEnabled);

    // The check runs in the background. Until it answers, confirm returns without doing anything.
    checkCashier();
}

ui::Overlay *FecharCaixaModal::open(double amount)
{
    auto *modal = new FecharCaixaModal(amount);
    ui::Overlay *overlay = ui::OverlayHost::main()->show(modal);
    connect(modal, &FecharCaixaModal::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

QCoro::Task<> FecharCaixaModal::checkCashier()
{
    // The dialog can be dismissed and deleted while the request is pending, so the answer is
    // stored only if the guard still points to it.
    const QPointer<FecharCaixaModal> alive(this);
    QList<CheckCashier> check;
    try {
        check = co_await ApiService::checkCashier();
    } catch (const std::exception &error) {
        qWarning().noquote() << "The open register could not be checked:" << error.what();
        // After a failed check, m_cashierCheck stays empty, so confirm never proceeds in this
        // dialog.
        co_return;
    }
    if (alive)
        alive->m_cashierCheck = std::move(check);
}

void FecharCaixaModal::confirm()
{
    if (!m_deposit->holdsTypedAmount())
        return;
    // An empty field is no deposit.
    const double deposit = Money::fromText(m_deposit->text()).value_or(Money()).toNumber();
    // Nothing happens before the check has answered with a register.
    if (!m_cashierCheck || m_cashierCheck->isEmpty() || !m_cashierCheck->constFirst().id)
        return;
    m_controller->closeCashier(deposit, m_amount);
    // finished follows the call right away, so both actions close the overlay opened in open().
    emit finished();
}

} // namespace pdv
