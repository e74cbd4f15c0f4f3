#pragma once

#include "dev_backend_state.h"
#include "loopback_server.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace pdv::devbackend {

// The signed-in user and the unit the request acts for.
struct Session
{
    QJsonObject user;
    QJsonObject company;

    qint64 userId() const;
    qint64 companyId() const;
};

struct Context
{
    const loopback::Request &request;
    DevBackendState &state;
    // Where the backend can be reached, for the addresses of the pictures it serves.
    QString baseUrl;
    // The ids written in the path, in order.
    QList<qint64> ids;
    std::optional<Session> session;
    qint64 now = 0;

    const Session &signedIn() const { return *session; }
    qint64 id() const { return ids.constFirst(); }
};

struct Reply
{
    int status = 200;
    QJsonValue json;
    // Bytes of another kind (a picture, a feed) go out as they are.
    QByteArray raw;
    QByteArray contentType;

    static Reply of(int status, const QJsonValue &json) { return Reply{status, json, {}, {}}; }
};

enum class Access
{
    Public,
    SignedIn,
};

struct Route
{
    QByteArray method;
    // "{id}" in a segment stands for a decimal id ("/cms/v1/sales/{id}", "{id}.png"); a
    // segment "{any}" for any non-empty text.
    QString pattern;
    // The key the client reads a failure from.
    QLatin1StringView errorKey;
    Access access = Access::SignedIn;
    std::function<Reply(Context &)> handler;
};

class Router
{
public:
    void add(Route route);

    struct Match
    {
        const Route *route = nullptr;
        QList<qint64> ids;
        // The path exists, but not for this method.
        bool otherMethod = false;
    };
    Match match(const QByteArray &method, const QString &path) const;

private:
    QList<Route> m_routes;
};

// The routes of each family.
void addAccountRoutes(Router &router);
void addCatalogueSalesRoutes(Router &router);
void addCashierRoutes(Router &router);
void addBackOfficeRoutes(Router &router);
void addPublicRoutes(Router &router);

} // namespace pdv::devbackend
