#include "login_page.h"

namespace pdv {

LoginPage::LoginPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginPage"));
}

} // namespace pdv
