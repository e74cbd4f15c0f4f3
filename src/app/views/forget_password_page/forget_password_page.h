#pragma once

#include <QWidget>

#include <memory>

class QToolButton;

namespace pdv {

class ForgetPasswordController;
class VelmiranSubmitButton;
class VelmiranTextFormField;

// Asks the backend to e-mail a user who forgot the password the instructions for a new one.
// It keeps nothing once left.
class ForgetPasswordPage : public QWidget
{
    Q_OBJECT

public:
    explicit ForgetPasswordPage(QWidget *parent = nullptr);

    VelmiranTextFormField *emailField() const { return m_email; }
    VelmiranSubmitButton *sendButton() const { return m_send; }
    VelmiranSubmitButton *backButton() const { return m_back; }
    QToolButton *backArrow() const { return m_backArrow; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *form();
    // Brings "Enviar" in line with the controller.
    void refresh();
    void placeBackArrow();

    std::shared_ptr<ForgetPasswordController> m_controller;
    VelmiranTextFormField *m_email = nullptr;
    VelmiranSubmitButton *m_send = nullptr;
    VelmiranSubmitButton *m_back = nullptr;
    QToolButton *m_backArrow = nullptr;
};

} // namespace pdv
