/*
 * Answers each loopback request by matching its method and path in the router, building a Context
 * for the match, and running the route's handler through answer. Before running the handler,
 * answer checks the session on signed-in routes. After it, answer saves the state file if the JSON
 * changed, or restores the earlier state when a Refusal or any other exception escapes. The
 * constructor loads or seeds the state before it registers the routes. The server callback passes
 * each answer's status to the optional watch. Error bodies are JSON objects keyed by the route's
 * error key, or by "messages" when no route matched.
 */
#include "dev_backend.h"

#include "seed_data.h"
#include "wire_format.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>

namespace pdv::devbackend {

namespace {

using namespace Qt::Literals::StringLiterals;

// The body is compact JSON with a UTF-8 JSON content type, and the last field is left empty.
loopback::Answer jsonAnswer(int status, const QJsonValue &json)
{
    return loopback::Answer{status, compactJson(json), "application/json; charset=utf-8", {}};
}

// Wraps one message in an object under the given key, for example {"messages": "..."} with a 404
// status.
loopback::Answer failure(int status, QLatin1StringView key, const QString &message)
{
    return jsonAnswer(status, QJsonObject{{key, message}});
}

} // namespace

DevBackend::DevBackend(QString stateFile)
    : m_stateFile(std::move(stateFile))
    , m_server([this](const loopback::Request &request) {
        // The watch sees every status, including the 404 and 405 answers and rolled-back failures.
        loopback::Answer answer = handle(request);
        if (m_answerWatch)
            m_answerWatch(request, answer.status);
        return answer;
    })
{
    // An empty path or a missing file falls back to the seed. An existing file that fails to load
    // is not seeded over; it only sets the flag.
    if (!m_stateFile.isEmpty() && QFileInfo::exists(m_stateFile))
        m_stateFileUnreadable = !m_state.load(m_stateFile);
    else
        seed(m_state, QDateTime::currentDateTime());
    addAccountRoutes(m_router);
    addCatalogueSalesRoutes(m_router);
    addCashierRoutes(m_router);
    addBackOfficeRoutes(m_router);
    addPublicRoutes(m_router);
}

bool DevBackend::listen(quint16 port)
{
    // When the flag is set, the server is never opened.
    return !m_stateFileUnreadable && m_server.listen(port);
}

Session DevBackend::sessionOf(const loopback::Request &request) const
{
    // The tokens object maps each token string to an object that carries user_id.
    const QJsonObject tokens = m_state.json().value("tokens"_L1).toObject();
    const QString token = QString::fromUtf8(request.header("authorization"));
    // A missing header, or a token that is not a key of tokens, gives 401.
    if (token.isEmpty() || !tokens.contains(token))
        refuse(401, u"Sessão inválida ou expirada. Entre novamente."_s);
    const qint64 userId = tokens.value(token).toObject().value("user_id"_L1).toInteger();
    const std::optional<QJsonObject> user = m_state.find(u"users"_s, userId);
    if (!user)
        refuse(401, u"Sessão inválida ou expirada. Entre novamente."_s);

    bool ok = false;
    // The header is parsed as a decimal number, and a non-numeric value leaves ok false.
    const qint64 companyId = QString::fromLatin1(request.header("x-company-id")).toLongLong(&ok);
    // The company must be listed in the user's company_ids and also exist. For example, header "7"
    // with company_ids [3] gives 403.
    const bool ownUnit = ok && user->value("company_ids"_L1).toArray().contains(companyId);
    const std::optional<QJsonObject> company =
        ownUnit ? m_state.find(u"companies"_s, companyId) : std::nullopt;
    if (!company)
        refuse(403, u"A unidade informada não pertence ao usuário."_s);
    return Session{*user, *company};
}

loopback::Answer DevBackend::answer(const Route &route, Context &context)
{
    // The snapshot is taken before the session check, so every write the handler makes can be
    // undone.
    const QJsonObject before = m_state.json();
    try {
        if (route.access == Access::SignedIn)
            context.session = sessionOf(context.request);
        const Reply reply = route.handler(context);
        // The state is saved only when its JSON changed and a path was given. A failed save only
        // logs a warning, and the answer still goes out.
        if (m_state.json() != before && !m_stateFile.isEmpty() && !m_state.save(m_stateFile))
            qWarning().noquote() << "The state file cannot be written:" << m_stateFile;
        // A non-empty content type means the handler's raw bytes are sent as they are.
        if (!reply.contentType.isEmpty())
            return loopback::Answer{reply.status, reply.raw, reply.contentType, {}};
        return jsonAnswer(reply.status, reply.json);
    } catch (const Refusal &refusal) {
        // Nothing of a refused request stays: the state is the one it found.
        m_state.setJson(before);
        return failure(refusal.status(), route.errorKey, refusal.message());
    } catch (const std::exception &error) {
        // Any other exception gets the same rollback, and the client sees only a generic 500
        // message.
        m_state.setJson(before);
        qWarning().noquote() << "The request failed:" << error.what();
        return failure(500, route.errorKey, u"Erro interno do servidor de demonstração."_s);
    }
}

loopback::Answer DevBackend::handle(const loopback::Request &request)
{
    // Without a route, otherMethod tells whether the path matched under a different method, giving
    // 405 rather than 404.
    const Router::Match match = m_router.match(request.method, request.path);
    if (!match.route) {
        if (match.otherMethod)
            return failure(405, "messages"_L1, u"Método não permitido neste endereço."_s);
        return failure(404, "messages"_L1, u"Endereço não encontrado."_s);
    }
    // The context carries the server's base URL, the ids taken from the path, no session yet, and
    // the current time in milliseconds.
    Context context{request,   m_state,      url().toString(),
                    match.ids, std::nullopt, QDateTime::currentMSecsSinceEpoch()};
    return answer(*match.route, context);
}

} // namespace pdv::devbackend
