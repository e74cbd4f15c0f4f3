#include "loopback_server.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

namespace pdv::loopback {

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        // Other methods still reach the handler, under a name no route will expect.
        return "OTHER";
    }
}

Request plainRequest(const QHttpServerRequest &request)
{
    Request plain{methodName(request.method()),
                  request.url().path(),
                  request.url().query(QUrl::FullyEncoded).toLatin1(),
                  {},
                  request.body()};
    for (const auto &[name, value] : request.headers())
        plain.headers.insert(name.toLower(), value);
    return plain;
}

void respond(QHttpServerResponder &responder, const Answer &answer)
{
    responder.writeStatusLine(QHttpServerResponder::StatusCode(answer.status));
    if (!answer.contentType.isEmpty())
        responder.writeHeader("Content-Type", answer.contentType);
    // Content-Length always comes from the body, including 0 for an empty one, so the client knows
    // where the answer ends.
    responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
    for (const auto &[name, value] : answer.headers)
        responder.writeHeader(name, value);
    responder.writeBody(answer.body);
}

} // namespace

std::optional<QString> Request::queryValue(const QString &key) const
{
    // QUrlQuery leaves "+" as it is: only %20 stands for a blank, as the client encodes it.
    const QUrlQuery query(QString::fromLatin1(rawQuery));
    // hasQueryItem separates a key that is absent (nullopt) from one sent with an empty value
    // (empty string).
    if (!query.hasQueryItem(key))
        return std::nullopt;
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

LoopbackServer::LoopbackServer(Handler handler)
    : m_handler(std::move(handler))
{
    m_server.setMissingHandler(
        [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            const Request plain = plainRequest(request);
            const Answer answer = m_handler(plain);
            // The handler has already run, so the delay only holds back the answer and does not
            // change the state the handler saw.
            const int delay = m_delay ? m_delay(plain) : 0;
            if (delay <= 0) {
                respond(responder, answer);
                return;
            }
            // The client keeps its connection open meanwhile; the timer dies with the server.
            auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
            QTimer::singleShot(delay, &m_server, [held, answer] { respond(*held, answer); });
        });
}

bool LoopbackServer::listen(quint16 port)
{
    // listen returns the bound port, or 0 on failure; with port 0 the system picks a free one, so
    // m_port holds the real port.
    m_port = quint16(m_server.listen(QHostAddress::LocalHost, port));
    return m_port != 0;
}

QUrl LoopbackServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

} // namespace pdv::loopback
