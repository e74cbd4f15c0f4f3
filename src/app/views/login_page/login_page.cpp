/*
 * Lays out the sign-in page as a logo and a form, centred vertically between two stretches, and
 * ties the fields to a LoginController taken from the container. Typing updates the controller's
 * email and password; Enter in the password field or the button submits, and the link asks the
 * controller to go to password recovery. Each changed signal from the controller calls refresh,
 * which switches the button between a spinner with no action and the Entrar caption with a submit
 * action.
 */
#include "login_page.h"

#include "app/controllers/login_controller.h"
#include "app/tarvik_pdv.h"
#include "app/widgets/sign_in_page_look.h"
#include "app/widgets/velmiran_submit_button.h"
#include "app/widgets/velmiran_text_form_field.h"
#include "ui/container.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv {

LoginPage::LoginPage(QWidget *parent)
    : QWidget(parent)
    , m_controller(ui::Container::instance().put<LoginController>(this))
{
    setObjectName(QStringLiteral("LoginPage"));
    SignInPageLook::paintBackground(this);
    QLabel *logo = SignInPageLook::logo();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(40);
    layout->addStretch(1);
    layout->addWidget(logo);
    layout->addWidget(form());
    layout->addStretch(1);
}

QWidget *LoginPage::form()
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("loginForm"));

    m_email = SignInPageLook::field(QStringLiteral("Usuário"), false);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_password = SignInPageLook::field(QStringLiteral("Senha"), true);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_submit = new VelmiranSubmitButton(QColor::fromRgba(TarvikPDV::primaryColor),
                                        QColor::fromRgba(TarvikPDV::disabledColor));
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_forgetPassword = new QPushButton(QStringLiteral("Esqueceu a senha?"));
    m_forgetPassword->setObjectName(QStringLiteral("forgetPasswordLink"));
    m_forgetPassword->setFlat(true);
    m_forgetPassword->setCursor(Qt::PointingHandCursor);
    m_forgetPassword->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; "
                       "font-size: 14px; padding: 4px; }"
                       "QPushButton:hover { text-decoration: underline; }")
            .arg(QColor::fromRgba(TarvikPDV::primaryColor).name()));

    // A page is built with empty fields, whatever a controller still registered holds.
    m_controller->setEmail(QString());
    m_controller->setPassword(QString());
    connect(m_email, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller->setEmail(text); });
    connect(m_password, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller->setPassword(text); });
    connect(m_password, &VelmiranTextFormField::submitted, this,
            [this] { m_controller->submit(this); });
    connect(m_forgetPassword, &QPushButton::clicked, this,
            [this] { m_controller->goToForgetPassword(); });
    // refresh runs on every controller change, so the button follows the loading state without any
    // polling.
    connect(m_controller.get(), &ui::Controller::changed, this, &LoginPage::refresh);

    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    column->addWidget(m_email, 0, Qt::AlignHCenter);
    column->addWidget(m_password, 0, Qt::AlignHCenter);
    column->addSpacing(5);
    column->addWidget(m_submit, 0, Qt::AlignHCenter);
    column->addWidget(m_forgetPassword, 0, Qt::AlignHCenter);
    // Called once here, since no change has been emitted yet, so the button has its first look
    // before the page is shown.
    refresh();
    return form;
}

void LoginPage::refresh()
{
    if (m_controller->isLoading()) {
        // An empty action keeps a second click from submitting while a request is loading.
        m_submit->setAction({});
        m_submit->showSpinner();
        return;
    }
    m_submit->setAction([this] { m_controller->submit(this); });
    m_submit->setCaption(QStringLiteral("Entrar"));
}

} // namespace pdv
