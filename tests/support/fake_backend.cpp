#include "fake_backend.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>

namespace pdv::testing {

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
        return "OTHER";
    }
}

} // namespace

FakeBackend::FakeBackend()
{
    m_server.setMissingHandler(
        [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            Request recorded{methodName(request.method()),
                             request.url().path(),
                             request.url().query(QUrl::FullyEncoded).toLatin1(),
                             {},
                             request.body()};
            for (const auto &[name, value] : request.headers())
                recorded.headers.insert(name.toLower(), value);
            m_requests.append(recorded);

            Answer answer = json(404, R"({"messages": "not scripted"})");
            const QByteArray route = recorded.method + ' ' + recorded.path.toUtf8();
            if (m_routes.contains(route)) {
                answer = m_routes.value(route);
            } else if (!m_queue.empty()) {
                answer = m_queue.front();
                m_queue.pop_front();
            }
            responder.writeStatusLine(QHttpServerResponder::StatusCode(answer.status));
            if (!answer.contentType.isEmpty())
                responder.writeHeader("Content-Type", answer.contentType);
            responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
            for (const auto &[name, value] : answer.headers)
                responder.writeHeader(name, value);
            responder.writeBody(answer.body);
        });
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        qFatal("The fake backend cannot listen on 127.0.0.1");
}

QUrl FakeBackend::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void FakeBackend::on(const QByteArray &method, const QString &path, Answer answer)
{
    m_routes.insert(method + ' ' + path.toUtf8(), std::move(answer));
}

void FakeBackend::enqueue(Answer answer)
{
    m_queue.push_back(std::move(answer));
}

} // namespace pdv::testing
