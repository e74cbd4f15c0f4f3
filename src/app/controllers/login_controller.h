#pragma once

#include "ui/container.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace pdv {

// The sign-in form's state and the sign-in itself.
class LoginController : public ui::Controller
{
    Q_OBJECT

public:
    using ui::Controller::Controller;

    bool isLoading() const { return m_isLoading; }

    QString email() const { return m_email; }
    void setEmail(const QString &email) { m_email = email; }
    QString password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }

    // Signs in with the texts as typed, then opens the home shell, or first the unit dialog
    // over page when the user has two or more units. Returns at once; a sign-in already
    // running is left to end on its own.
    void submit(QWidget *page);
    void goToForgetPassword();

private:
    QCoro::Task<> runSubmit(QPointer<QWidget> page);
    // The steps once the backend has signed the user in; they throw when one fails.
    void openSignedIn(QWidget *window, const QPointer<QWidget> &page);

    bool m_isLoading = false;
    QString m_email;
    QString m_password;
};

} // namespace pdv
