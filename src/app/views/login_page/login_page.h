#pragma once

#include <QWidget>

namespace pdv {

// The sign-in page, the first route of the program.
class LoginPage : public QWidget
{
    Q_OBJECT

public:
    explicit LoginPage(QWidget *parent = nullptr);
};

} // namespace pdv
