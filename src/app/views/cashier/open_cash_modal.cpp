#include "open_cash_modal.h"

#include "app/controllers/cashier_controller.h"
#include "app/logic/money.h"
#include "app/views/home_page/home_page.h"
#include "ui/container.h"
#include "ui/money_field.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv {

OpenCashModal::OpenCashModal(CashierController::Answered answered, QWidget *parent)
    : ui::AlertDialog(QStringLiteral("Abrir Caixa"), parent)
    , m_answered(std::move(answered))
    , m_amount(new ui::MoneyField(2))
    , m_controller(ui::Container::instance().put<CashierController>(this))
{
    setObjectName(QStringLiteral("openCashModal"));
    setMinimumWidth(380);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("openCashFields"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *caption = new QLabel(QStringLiteral("Valor em dinheiro"));
    caption->setObjectName(QStringLiteral("openingAmountLabel"));
    caption->setBuddy(m_amount);
    caption->setStyleSheet(QStringLiteral("color: #49454f; font-size: 14px;"));
    // The money field keeps the digits alone, which is all a digits-only filter would let in.
    m_amount->setObjectName(QStringLiteral("openingAmount"));
    m_amount->setStyleSheet(QStringLiteral("QLineEdit { font-size: 16px; padding: 8px; }"));
    column->addWidget(caption);
    column->addWidget(m_amount);
    setContent(content);
    setFocusProxy(m_amount);

    QPushButton *cancelButton = addAction(QStringLiteral("Cancelar"));
    cancelButton->setObjectName(QStringLiteral("openCashCancel"));
    cancelButton->setStyleSheet(QStringLiteral("QPushButton { color: #999999; }"));
    QPushButton *openButton = addAction(QStringLiteral("Abrir"));
    openButton->setObjectName(QStringLiteral("openCashSubmit"));
    connect(cancelButton, &QPushButton::clicked, this, &OpenCashModal::cancel);
    connect(openButton, &QPushButton::clicked, this, &OpenCashModal::submit);
    setPrimaryAction(openButton);
    // A cut amount opens nothing, by the button or by Enter.
    connect(m_amount, &ui::MoneyField::holdsTypedAmountChanged, openButton,
            &QPushButton::setEnabled);
}

ui::Overlay *OpenCashModal::open(CashierController::Answered answered)
{
    auto *modal = new OpenCashModal(std::move(answered));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(modal, ui::Barrier::IgnoresTaps);
    connect(modal, &OpenCashModal::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

void OpenCashModal::submit()
{
    if (!m_amount->holdsTypedAmount())
        return;
    // The field takes no more digits than always read, so only an empty field reads as none.
    const std::optional<Money> amount = Money::fromText(m_amount->text());
    emit finished();
    // An empty field opens nothing: the screen stays without a register until it checks again.
    if (!amount)
        return;
    emit sent();
    m_controller->create(amount->toNumber(), m_answered);
}

void OpenCashModal::cancel()
{
    emit finished();
    if (!m_answered)
        ui::Navigator::main()->replaceAll(new HomePage(HomePage::salesList));
}

} // namespace pdv
