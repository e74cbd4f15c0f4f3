/*
 * Builds a white card with a title, a body holding one content widget and a row of action buttons
 * aligned to the right. Buttons are styled through the alertAction property that the card's style
 * sheet selects. Enter pressed anywhere in the card clicks the focused push button, or else the
 * primary action when it is enabled.
 */
#include "alert_dialog.h"

#include "card_shadow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::ui {

AlertDialog::AlertDialog(const QString &title, QWidget *parent)
    : QFrame(parent)
    , m_title(new QLabel(title, this))
    , m_body(new QVBoxLayout)
    , m_actionsRow(new QHBoxLayout)
{
    // Styled by a property, not by its name: callers name their cards.
    setProperty("alertCard", true);
    setStyleSheet(QStringLiteral(
        "QFrame[alertCard=\"true\"] { background: white; border-radius: 8px; }"
        "QLabel#alertTitle { font-size: 22px; color: #1c1b1f; }"
        "QPushButton[alertAction=\"true\"] { border: none; background: transparent; "
        "color: #00374b; font-size: 14px; font-weight: 600; padding: 8px 12px; }"
        "QPushButton[alertAction=\"true\"]:hover { background: #e6edef; border-radius: 4px; }"
        "QPushButton[alertAction=\"true\"]:disabled { color: #999999; }"));
    setGraphicsEffect(new CardShadow(24, QPointF(0, 4), QColor(0, 0, 0, 80), 8, this));

    m_title->setObjectName(QStringLiteral("alertTitle"));
    m_title->setWordWrap(true);
    // An empty title is hidden, so it and the spacing after it take no room in the layout.
    m_title->setVisible(!title.isEmpty());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(m_title);
    layout->addLayout(m_body);
    // The stretch goes in first, so every button added later lands to its right, in the order
    // added.
    m_actionsRow->addStretch(1);
    m_actionsRow->setSpacing(8);
    layout->addLayout(m_actionsRow);
}

void AlertDialog::setContent(QWidget *content)
{
    // The previous content is deleted on the event loop and leaves the layout when it is
    // destroyed.
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    m_body->addWidget(content);
}

QPushButton *AlertDialog::addAction(const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setProperty("alertAction", true);
    button->setCursor(Qt::PointingHandCursor);
    m_actionsRow->addWidget(button);
    m_actions.append(button);
    return button;
}

void AlertDialog::setPrimaryAction(QAbstractButton *action)
{
    // Any button may be the primary action, not only one made by addAction.
    m_primary = action;
}

void AlertDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QFrame::keyPressEvent(event);
        return;
    }
    // Reaching here, Enter was left alone by the focused widget: a line edit, a button, a tile.
    event->accept();
    // A push button reached with Tab, "Cancelar" say, is pressed as in any desktop dialog.
    auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
    // Only a push button inside this card is clicked; focus anywhere else falls through to the
    // primary action.
    if (focused && isAncestorOf(focused)) {
        focused->click();
        return;
    }
    if (m_primary && m_primary->isEnabled())
        m_primary->click();
}

} // namespace pdv::ui
