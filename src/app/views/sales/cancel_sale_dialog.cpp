/*
 * Builds and shows the cancel-sale dialog: a prompt, a reason field four lines high, a hidden
 * error line, a close action and a confirm action. The dialog is held by an overlay from the main
 * host, and close dismisses that overlay if it still exists. Confirm with an empty text shows the
 * error and stops. Otherwise the button disables itself and starts the caller's task with the
 * text, and a separate coroutine enables the button again when that task ends, if the button still
 * exists.
 */
#include "cancel_sale_dialog.h"

#include "ui/alert_dialog.h"
#include "ui/overlay_host.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv {

namespace {

// Leaves Return to its dialog, which confirms; Shift+Return still breaks the line.
class ReasonField : public QPlainTextEdit
{
protected:
    // Return or Enter without Shift is ignored, so the event goes up to the parent widgets instead
    // of adding a line; any other key is handled by the field as usual.
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
            event->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

const QString dangerButton = QStringLiteral(
    "QPushButton { border: none; background: transparent; color: #f44336; font-size: 14px; "
    "font-weight: 600; padding: 8px 12px; }"
    "QPushButton:hover { background: #fdecea; border-radius: 4px; }");

// Gives the confirm action back once the confirmation has ended, unless the dialog went with it.
QCoro::Task<> enableAfter(QPointer<QPushButton> confirmButton, QCoro::Task<> confirmation)
{
    co_await confirmation;
    // The button may be deleted while the task runs, for example when the cancellation closes
    // every dialog; the QPointer is then null and nothing is touched.
    if (confirmButton)
        confirmButton->setEnabled(true);
}

} // namespace

ui::Overlay *showCancelSaleDialog(std::function<QCoro::Task<>(const QString &reason)> confirmed)
{
    auto *dialog = new ui::AlertDialog(QStringLiteral("CANCELAR VENDA"));
    dialog->setObjectName(QStringLiteral("cancelSaleDialog"));
    dialog->setFixedWidth(300);

    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *prompt = new QLabel(QStringLiteral("Motivo do cancelamento:"));
    prompt->setObjectName(QStringLiteral("cancelPrompt"));
    column->addWidget(prompt);
    column->addSpacing(8);
    auto *error = new QLabel(QStringLiteral("Insira um motivo de cancelamento."));
    error->setObjectName(QStringLiteral("cancelReasonError"));
    error->setStyleSheet(QStringLiteral("color: #b3261e; font-size: 12px;"));
    error->hide();

    auto *reason = new ReasonField;
    reason->setObjectName(QStringLiteral("cancelReason"));
    reason->setStyleSheet(QStringLiteral("QPlainTextEdit { font-size: 16px; border: 1px solid "
                                         "#79747e; border-radius: 4px; padding: 4px; }"));
    // Four lines of the 16-pixel font plus 20 pixels; for example, a line spacing of 19 gives a
    // height of 96.
    const int lineHeight = QFontMetrics(QFont(reason->font().family(), 16)).lineSpacing();
    reason->setFixedHeight(4 * lineHeight + 20);
    column->addWidget(reason);
    column->addSpacing(4);
    column->addWidget(error);
    dialog->setContent(form);
    // Focus given to the dialog passes on to the field, so typing starts there.
    dialog->setFocusProxy(reason);

    QPushButton *cancel = dialog->addAction(QStringLiteral("CANCELAR"));
    cancel->setObjectName(QStringLiteral("cancelDialogClose"));
    QPushButton *confirmButton = dialog->addAction(QStringLiteral("CONFIRMAR"));
    confirmButton->setObjectName(QStringLiteral("cancelDialogConfirm"));
    confirmButton->setStyleSheet(dangerButton);

    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    const QPointer<ui::Overlay> shown(overlay);
    // The overlay may already be gone when close is clicked; the guard makes the click do nothing
    // then.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [shown] {
        if (shown)
            shown->dismiss();
    });
    QObject::connect(confirmButton, &QPushButton::clicked, dialog,
                     [confirmed = std::move(confirmed), reason, error, confirmButton] {
                         const QString typed = reason->toPlainText();
                         // Only an empty text counts as missing: a reason of spaces alone goes
                         // through. The error hides again on a later confirm that has text.
                         error->setVisible(typed.isEmpty());
                         if (typed.isEmpty())
                             return;
                         // Disabled first: the confirmation runs up to its first wait at once,
                         // and may close the dialog.
                         const QPointer<QPushButton> pending(confirmButton);
                         confirmButton->setEnabled(false);
                         enableAfter(pending, confirmed(typed));
                     });
    dialog->setPrimaryAction(confirmButton);
    return overlay;
}

} // namespace pdv
