/*
 * Serves the fake backend: each request reaching the loopback server is recorded, then answered by
 * its route for method and path, else by the front of the queue, else with a JSON 404.
 */
#include "fake_backend.h"

namespace pdv::testing {

FakeBackend::FakeBackend()
    : m_server([this](const Request &request) { return answer(request); })
{
    // qFatal stops the whole process, since no test can talk to a backend that is not listening.
    if (!m_server.listen())
        qFatal("The fake backend cannot listen on 127.0.0.1");
}

QUrl FakeBackend::url() const
{
    return m_server.url();
}

void FakeBackend::on(const QByteArray &method, const QString &path, Answer answer)
{
    // The key is method, a space, then path, as answer() builds it, so a second call for the same
    // pair replaces the first answer.
    m_routes.insert(method + ' ' + path.toUtf8(), std::move(answer));
}

void FakeBackend::enqueue(Answer answer)
{
    m_queue.push_back(std::move(answer));
}

QList<FakeBackend::Request> FakeBackend::requestsTo(const QByteArray &method,
                                                    const QString &path) const
{
    QList<Request> found;
    for (const Request &request : m_requests) {
        if (request.method == method && request.path == path)
            found.append(request);
    }
    return found;
}

FakeBackend::Answer FakeBackend::answer(const Request &request)
{
    // Recorded before an answer is chosen, so requestsTo and lastRequest also show requests that
    // ended in 404.
    m_requests.append(request);
    const QByteArray route = request.method + ' ' + request.path.toUtf8();
    // A route wins over the queue and stays, answering every matching request; a queued answer is
    // used once, in order.
    if (m_routes.contains(route))
        return m_routes.value(route);
    if (!m_queue.empty()) {
        Answer next = m_queue.front();
        m_queue.pop_front();
        return next;
    }
    // Said, so that a test that failed on a request nobody expected shows which one it was.
    qWarning("The fake backend has no answer for %s %s", request.method.constData(),
             qPrintable(request.path));
    return json(404, R"({"messages": "not scripted"})");
}

} // namespace pdv::testing
