#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace pdv {

struct AppRoute
{
    QString name;
    std::function<QWidget *()> page;
};

// The named routes of the program. Every other page is pushed as an object.
class AppPages
{
public:
    static constexpr const char *initialRoute = "/";

    static const QList<AppRoute> &routes();
    static const AppRoute *find(const QString &name);
};

} // namespace pdv
