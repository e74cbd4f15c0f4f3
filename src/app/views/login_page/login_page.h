#pragma once

#include <QWidget>

#include <memory>

class QPushButton;

namespace pdv {

class LoginController;
class VelmiranSubmitButton;
class VelmiranTextFormField;

// The sign-in page, the first route of the program and the one sign-out returns to. It is
// built with empty fields each time.
class LoginPage : public QWidget
{
    Q_OBJECT

public:
    explicit LoginPage(QWidget *parent = nullptr);

    VelmiranTextFormField *emailField() const { return m_email; }
    VelmiranTextFormField *passwordField() const { return m_password; }
    VelmiranSubmitButton *submitButton() const { return m_submit; }
    QPushButton *forgetPasswordLink() const { return m_forgetPassword; }

private:
    QWidget *form();
    // Brings the button in line with the controller.
    void refresh();

    std::shared_ptr<LoginController> m_controller;
    VelmiranTextFormField *m_email = nullptr;
    VelmiranTextFormField *m_password = nullptr;
    VelmiranSubmitButton *m_submit = nullptr;
    QPushButton *m_forgetPassword = nullptr;
};

} // namespace pdv
