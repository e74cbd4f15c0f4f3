/*
 * Builds two notices shown over the main window: a refusal with a red sign and an OK button, and a
 * confirmation for removing a cart item with OK and CANCELAR. signedCard builds both: it hides the
 * dialog's own title and puts a sign, a large title and an optional message into a single column.
 * The buttons are then added to that column's layout. Each function returns the overlay it showed,
 * and the button handlers dismiss that overlay through a QPointer, only while it still exists.
 */
#include "sales_notices.h"

#include "sales_icons.h"
#include "ui/alert_dialog.h"
#include "ui/overlay_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv {

namespace {

const QColor refusalColor(0xFFF44336);
const QColor helpColor(0xFF2196F3);
const QString primaryButton = QStringLiteral(
    "QPushButton { background: #00374b; color: white; border: none; border-radius: 4px; "
    "font-size: 16px; padding: 10px 28px; }");
// Used for the CANCELAR button, which stays enabled; only its look is grey.
const QString disabledButton = QStringLiteral(
    "QPushButton { background: #999999; color: white; border: none; border-radius: 4px; "
    "font-size: 16px; padding: 10px 28px; }");

// The card's own title label keeps the title, for whoever asks the dialog for it; the one shown
// sits under the sign.
ui::AlertDialog *signedCard(const QString &title, SalesGlyph glyph, QColor color, int signSize,
                            QWidget *message)
{
    auto *dialog = new ui::AlertDialog(title);
    dialog->titleLabel()->hide();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *sign = new QLabel;
    // signSize is the sign's size in pixels: 50 for a refusal, 100 for the remove question.
    sign->setPixmap(salesPixmap(glyph, color, signSize));
    column->addWidget(sign, 0, Qt::AlignHCenter);
    auto *shownTitle = new QLabel(title);
    shownTitle->setObjectName(QStringLiteral("noticeTitle"));
    shownTitle->setAlignment(Qt::AlignCenter);
    shownTitle->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold;"));
    column->addWidget(shownTitle);
    // A null message gives a card with only the sign and title; showRefusal passes null when its
    // message is empty.
    if (message)
        column->addWidget(message);
    dialog->setContent(content);
    return dialog;
}

QPushButton *filledButton(const QString &text, const QString &style)
{
    auto *button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    return button;
}

} // namespace

ui::Overlay *showRefusal(const QString &title, const QString &message)
{
    QLabel *text = nullptr;
    if (!message.isEmpty()) {
        text = new QLabel(message);
        text->setObjectName(QStringLiteral("noticeMessage"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("font-size: 18px;"));
    }
    ui::AlertDialog *dialog = signedCard(title, SalesGlyph::CloseCircle, refusalColor, 50, text);
    QPushButton *ok = filledButton(QStringLiteral("OK"), primaryButton);
    ok->setObjectName(QStringLiteral("okButton"));
    // OK goes into the card's column, below the message.
    dialog->content()->layout()->addWidget(ok);
    dialog->setPrimaryAction(ok);
    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    const QPointer<ui::Overlay> shown(overlay);
    // The handler is tied to the dialog, so it stops when the dialog goes; the QPointer covers an
    // overlay that is already gone.
    QObject::connect(ok, &QPushButton::clicked, dialog, [shown] {
        if (shown)
            shown->dismiss();
    });
    return overlay;
}

ui::Overlay *showRemoveItem(const QString &itemName, int width, std::function<void()> onConfirmed)
{
    auto *text = new QLabel(QStringLiteral("Deseja remover <b>%1</b> da lista de compras?")
                                .arg(itemName.toHtmlEscaped()));
    text->setObjectName(QStringLiteral("noticeMessage"));
    text->setTextFormat(Qt::RichText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 19px;"));
    ui::AlertDialog *dialog =
        signedCard(QStringLiteral("Remover Item"), SalesGlyph::Help, helpColor, 100, text);
    dialog->setFixedWidth(width);

    auto *buttons = new QHBoxLayout;
    QPushButton *ok = filledButton(QStringLiteral("OK"), primaryButton);
    ok->setObjectName(QStringLiteral("okButton"));
    QPushButton *cancel = filledButton(QStringLiteral("CANCELAR"), disabledButton);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // The cast relies on signedCard giving its content a QVBoxLayout.
    static_cast<QVBoxLayout *>(dialog->content()->layout())->addLayout(buttons);
    dialog->setPrimaryAction(ok);

    ui::Overlay *overlay = ui::OverlayHost::main()->show(dialog);
    const QPointer<ui::Overlay> shown(overlay);
    // onConfirmed runs before the dismissal; an empty function is skipped and the overlay is still
    // dismissed.
    QObject::connect(ok, &QPushButton::clicked, dialog,
                     [shown, onConfirmed = std::move(onConfirmed)] {
                         if (onConfirmed)
                             onConfirmed();
                         if (shown)
                             shown->dismiss();
                     });
    // Cancel only dismisses, so onConfirmed is never called.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [shown] {
        if (shown)
            shown->dismiss();
    });
    return overlay;
}

} // namespace pdv
