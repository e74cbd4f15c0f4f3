/*
 * Shows a dialog with three password fields: the current password, the new one and its
 * confirmation. "Confirmar" submits the current and new passwords to the controller when the new
 * one and the confirmation match. "Confirmar" then emits finished in every case, and "Cancelar"
 * emits finished directly. open builds the modal, shows it on the main overlay host and dismisses
 * that overlay on finished.
 */
#include "change_password_modal.h"

#include "app/controllers/change_password_controller.h"
#include "ui/container.h"
#include "ui/overlay_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv {

namespace {

// One labelled field that shows "•" for every character typed.
QLineEdit *addPasswordField(QVBoxLayout *column, const QString &name, const QString &label)
{
    auto *field = new QLineEdit;
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    // lineedit-password-character takes a Unicode code point for the echo character.
    field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; "
                                        "font-size: 16px; padding: 8px; }"));
    auto *caption = new QLabel(label);
    caption->setObjectName(name + QStringLiteral("Label"));
    // The buddy ties the caption to its field, so the caption's mnemonic moves focus to the field.
    caption->setBuddy(field);
    caption->setStyleSheet(QStringLiteral("color: #49454f; font-size: 14px;"));

    auto *group = new QVBoxLayout;
    group->setSpacing(4);
    group->addWidget(caption);
    group->addWidget(field);
    // Each caption and field pair is its own 4 px group, so the 16 px spacing of the column falls
    // between pairs.
    column->addLayout(group);
    return field;
}

} // namespace

ChangePasswordModal::ChangePasswordModal(QWidget *parent)
    : ui::AlertDialog(QStringLiteral("ALTERAR SENHA"), parent)
    , m_controller(ui::Container::instance().put<ChangePasswordController>(this))
{
    setObjectName(QStringLiteral("changePasswordModal"));
    setMinimumWidth(420);

    auto *fields = new QWidget;
    fields->setObjectName(QStringLiteral("changePasswordFields"));
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_currentPassword = addPasswordField(column, QStringLiteral("currentPassword"),
                                         QStringLiteral("Informe a senha atual"));
    m_newPassword = addPasswordField(column, QStringLiteral("newPassword"),
                                     QStringLiteral("Informe a nova senha"));
    m_confirmation = addPasswordField(column, QStringLiteral("confirmPassword"),
                                      QStringLiteral("Confirme a nova senha"));
    setContent(fields);
    // Focus given to the modal passes on to the current password field.
    setFocusProxy(m_currentPassword);

    QPushButton *cancel = addAction(QStringLiteral("Cancelar"));
    QPushButton *confirmButton = addAction(QStringLiteral("Confirmar"));
    // The button's clicked signal drives finished directly, with no step in between.
    connect(cancel, &QPushButton::clicked, this, &ChangePasswordModal::finished);
    connect(confirmButton, &QPushButton::clicked, this, &ChangePasswordModal::confirm);
    setPrimaryAction(confirmButton);
}

ui::Overlay *ChangePasswordModal::open()
{
    // The modal is created with no parent; it is handed to the overlay host.
    auto *modal = new ChangePasswordModal;
    ui::Overlay *overlay = ui::OverlayHost::main()->show(modal);
    // The overlay is the context, so the connection ends when the overlay is destroyed.
    connect(modal, &ChangePasswordModal::finished, overlay, &ui::Overlay::dismiss);
    return overlay;
}

void ChangePasswordModal::confirm()
{
    // New and confirmation text must match exactly: "abc" against "abd" skips submit, but finished
    // is still emitted below.
    if (m_newPassword->text() == m_confirmation->text())
        m_controller->submit(m_currentPassword->text(), m_newPassword->text());
    emit finished();
}

} // namespace pdv
