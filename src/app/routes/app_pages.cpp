/*
 * Holds the program's named route table, built once, and finds a route by exact name.
 */
#include "app_pages.h"

#include "app/views/login_page/login_page.h"

namespace pdv {

const QList<AppRoute> &AppPages::routes()
{
    static const QList<AppRoute> table = {
        {QStringLiteral("/"),
         [] {
             // Each call creates a new page with no parent, so the caller has to take ownership.
             return new LoginPage;
         }},
    };
    return table;
}

const AppRoute *AppPages::find(const QString &name)
{
    for (const AppRoute &route : routes()) {
        // The result points into the static table and stays valid for the program's life. An
        // unknown name gives nullptr.
        if (route.name == name)
            return &route;
    }
    return nullptr;
}

} // namespace pdv
