#pragma once

#include "loopback_server.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QUrl>

#include <deque>

namespace pdv::testing {

// A backend of the test's own on 127.0.0.1, on a port of its own. It records every request as
// it arrived and answers as the test scripted it: the answer given for a method and path, or
// else the next answer of the queue, or else 404.
class FakeBackend
{
public:
    using Request = loopback::Request;
    using Answer = loopback::Answer;

    FakeBackend();

    QUrl url() const;

    // Answers every request to method and path with answer, until replaced.
    void on(const QByteArray &method, const QString &path, Answer answer);
    // Answers the next request that has no answer of its own.
    void enqueue(Answer answer);
    // Holds back the answer to each request for delay(request) milliseconds (0: at once), so
    // answers can arrive in another order than their requests. The request is recorded and
    // its answer chosen on arrival all the same.
    void setDelay(loopback::LoopbackServer::Delay delay) { m_server.setDelay(std::move(delay)); }

    const QList<Request> &requests() const { return m_requests; }
    // The requests to method and path, in the order they arrived.
    QList<Request> requestsTo(const QByteArray &method, const QString &path) const;
    const Request &lastRequest() const { return m_requests.constLast(); }

    static Answer json(int status, const QByteArray &body)
    {
        return Answer{status, body, "application/json; charset=utf-8", {}};
    }

private:
    Answer answer(const Request &request);

    loopback::LoopbackServer m_server;
    QList<Request> m_requests;
    QMap<QByteArray, Answer> m_routes;
    std::deque<Answer> m_queue;
};

} // namespace pdv::testing
