#pragma once

#include "ui/alert_dialog.h"

#include <memory>

class QLineEdit;

namespace pdv {

class ChangePasswordController;

namespace ui {
class Overlay;
} // namespace ui

// The dialog in which the signed-in user replaces the password; every opening starts empty.
class ChangePasswordModal : public ui::AlertDialog
{
    Q_OBJECT

public:
    explicit ChangePasswordModal(QWidget *parent = nullptr);

    // Shows a new dialog over the window.
    static ui::Overlay *open();

signals:
    // Either action closes the dialog at once; a confirmed change goes on without it.
    void finished();

private:
    void confirm();

    QLineEdit *m_currentPassword;
    QLineEdit *m_newPassword;
    QLineEdit *m_confirmation;
    std::shared_ptr<ChangePasswordController> m_controller;
};

} // namespace pdv
