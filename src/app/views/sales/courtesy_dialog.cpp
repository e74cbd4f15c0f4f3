/*
 * Asks for a courtesy's reason and gives the courtesy either at the house's expense or, when the
 * caller says the customer covers it, through the customer's courtesy. Typing keeps m_motivo in
 * step with the field and restyles both buttons. Each press checks the reason first. A failed
 * check opens a separate alert on the main overlay host and leaves the dialog open. Closing is
 * only signalled through finished, which open ties to dismissing the dialog's overlay.
 */
#include "courtesy_dialog.h"

#include "ui/overlay_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv {

namespace {

// Both buttons share this style and differ only in background, so a button drawn as disabled still
// takes presses and can answer them with an alert.
QString buttonStyle(bool enabledLook)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                          "border-radius: 4px; font-size: 16px; }")
        .arg(enabledLook ? QStringLiteral("#00374b") : QStringLiteral("#9e9e9e"));
}

} // namespace

CourtesyDialog::CourtesyDialog(bool customerCovers, std::function<void()> onOwnCourtesy,
                               QWidget *parent)
    : ui::AlertDialog(QStringLiteral("Aplicar Cortesia"), parent)
    , m_customerCovers(customerCovers)
    , m_onOwnCourtesy(std::move(onOwnCourtesy))
    , m_own(new QPushButton(QStringLiteral("Por Conta Própria")))
    , m_customer(new QPushButton(QStringLiteral("Utilizando Cortesia do Cliente")))
    , m_reason(new QLineEdit)
{
    setObjectName(QStringLiteral("courtesyDialog"));
    setFixedWidth(420);
    auto *content = new QWidget;
    content->setFixedHeight(250);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_own->setObjectName(QStringLiteral("ownCourtesy"));
    m_own->setFixedHeight(50);
    m_customer->setObjectName(QStringLiteral("customerCourtesy"));
    m_customer->setFixedHeight(50);
    auto *orText = new QLabel(QStringLiteral("ou"));
    orText->setAlignment(Qt::AlignCenter);
    orText->setStyleSheet(QStringLiteral("font-size: 14px;"));
    m_reason->setObjectName(QStringLiteral("courtesyReason"));
    m_reason->setPlaceholderText(QStringLiteral("Insira o Motivo"));
    m_reason->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid #9e9e9e; border-radius: 4px; padding: 10px; }"));
    column->addWidget(m_own);
    column->addWidget(orText);
    column->addWidget(m_customer);
    column->addWidget(m_reason);
    column->addStretch(1);
    setContent(content);
    // Focus given to the dialog lands in the reason field, so the cashier can type at once.
    setFocusProxy(m_reason);

    // m_motivo is the copy of the reason that the presses read; it holds whatever the field holds.
    connect(m_reason, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_motivo = text;
        showReasonState();
    });
    connect(m_own, &QPushButton::clicked, this, [this] {
        if (m_motivo.isEmpty()) {
            showMotivoEmptyAlert(0);
            return;
        }
        // The row changes after the dialog has gone, as a courtesy ends the dialog.
        const std::function<void()> turnIntoCourtesy = m_onOwnCourtesy;
        // The callback is copied to a local first, so calling it reads nothing from the dialog
        // after finished may have taken its overlay down.
        emit finished();
        if (turnIntoCourtesy)
            turnIntoCourtesy();
    });
    connect(m_customer, &QPushButton::clicked, this, [this] {
        // The reason is checked before the customer's cover, so with an empty field and a customer
        // who cannot cover, the alert asks for the reason.
        if (m_motivo.isEmpty()) {
            showMotivoEmptyAlert(0);
            return;
        }
        if (!m_customerCovers) {
            showMotivoEmptyAlert(1);
            return;
        }
        // What the customer's courtesy does to the row is not settled: it only closes.
        emit finished();
    });
    connect(addAction(QStringLiteral("Fechar")), &QPushButton::clicked, this,
            &CourtesyDialog::finished);
    // Called once at start, so both buttons begin in the disabled look and Enter does nothing
    // until a reason is typed.
    showReasonState();
}

// The dialog is made without a parent and handed to the main overlay host. The QPointer makes a
// late finished do nothing once the overlay is gone, and the connection's context is the overlay,
// so the connection ends with it.
ui::Overlay *CourtesyDialog::open(bool customerCovers, std::function<void()> onOwnCourtesy)
{
    auto *dialog = new CourtesyDialog(customerCovers, std::move(onOwnCourtesy));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    const QPointer<ui::Overlay> shown(overlay);
    connect(dialog, &CourtesyDialog::finished, overlay, [shown] {
        if (shown)
            shown->dismiss();
    });
    return overlay;
}

void CourtesyDialog::showReasonState()
{
    m_own->setStyleSheet(buttonStyle(!m_motivo.isEmpty()));
    m_customer->setStyleSheet(buttonStyle(!m_motivo.isEmpty() && m_customerCovers));
    // Enter gives the courtesy at the house's expense, the one a cashier gives every day, once
    // it is drawn as enabled: with no reason yet it does nothing, and the alert that a press
    // brings is left to the button itself.
    setPrimaryAction(m_motivo.isEmpty() ? nullptr : m_own);
}

// Each call makes and shows a fresh alert, so repeated presses stack alerts. The alert's close
// button dismisses only the alert's own overlay, which leaves this dialog open with its reason.
void CourtesyDialog::showMotivoEmptyAlert(int kind)
{
    auto *alert = new ui::AlertDialog(QStringLiteral("Atenção"));
    alert->setObjectName(QStringLiteral("courtesyAlert"));
    auto *text = new QLabel(kind == 0 ? QStringLiteral("Você deve inserir um motivo.")
                                      : QStringLiteral("O cliente não tem o suficiente para a "
                                                       "cortesia."));
    alert->setContent(text);
    QPushButton *close = alert->addAction(QStringLiteral("Fechar"));
    ui::Overlay *overlay = ui::OverlayHost::main()->show(alert);
    const QPointer<ui::Overlay> shown(overlay);
    connect(close, &QPushButton::clicked, alert, [shown] {
        if (shown)
            shown->dismiss();
    });
}

} // namespace pdv
