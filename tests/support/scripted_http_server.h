#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace pdv::testing {

// A bare HTTP/1.1 server on 127.0.0.1 for what a well-behaved backend never does. It reads each
// whole request (its head, then as many body bytes as its Content-Length announces), records
// it, and then treats it as the script says: one step per request, in the order the requests
// arrive, the last step for every request beyond the script. Every answer it gives is a 200
// with answerBody.
class ScriptedHttpServer
{
public:
    enum class Step
    {
        // Closes the connection before any byte of an answer: the backend took the request
        // and lost its answer.
        CloseUnanswered,
        // Sends the status line, the headers and half the announced body, then closes.
        CloseMidAnswer,
        // Answers in full and keeps the connection open.
        Answer,
        // Answers in full with "Connection: close", then closes.
        AnswerAndClose,
        // Answers in full, keeps the connection open and closes it once it has lain idle for
        // idleLimitMs: a backend's keep-alive timeout.
        AnswerThenCloseWhenIdle,
        // Answers on a fresh connection, but closes a connection that has already served a
        // request as soon as another request comes on it unanswered: a backend that dropped
        // the idle connection without the client hearing of it.
        AnswerOnlyOnAFreshConnection,
    };

    struct Received
    {
        QByteArray method;
        QByteArray target;
        QByteArray body;
        int connection = 0; // the connection it came on, counting from 1
    };

    static constexpr int idleLimitMs = 200;
    static constexpr char answerBody[] = R"({"content": "stored"})";

    explicit ScriptedHttpServer(QList<Step> script)
        : m_script(std::move(script))
    {
        if (m_script.isEmpty() || !m_server.listen(QHostAddress::LocalHost))
            qFatal("The scripted server needs a script and a port on 127.0.0.1");
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                take(socket);
        });
    }

    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    }

    const QList<Received> &requests() const { return m_requests; }
    int connections() const { return m_connections; }
    // Connections that have ended, closed by either side.
    int closedConnections() const { return m_closedConnections; }

private:
    struct Connection
    {
        int number = 0;
        int served = 0;
        QByteArray pending;
        QTimer idle;
    };

    void take(QTcpSocket *socket)
    {
        // The socket is the server's child until it ends; its connection's state goes with the
        // handlers that hold it.
        auto connection = std::make_shared<Connection>();
        connection->number = ++m_connections;
        connection->idle.setSingleShot(true);
        connection->idle.setInterval(idleLimitMs);
        QObject::connect(&connection->idle, &QTimer::timeout, socket,
                         [socket] { socket->disconnectFromHost(); });
        QObject::connect(socket, &QTcpSocket::readyRead, socket,
                         [this, socket, connection] { serve(socket, *connection); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, connection] {
            connection->idle.stop();
            ++m_closedConnections;
            socket->deleteLater();
        });
    }

    void serve(QTcpSocket *socket, Connection &connection)
    {
        connection.idle.stop();
        connection.pending += socket->readAll();
        while (socket->state() == QAbstractSocket::ConnectedState) {
            const qsizetype headEnd = connection.pending.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QByteArray head = connection.pending.left(headEnd);
            const qsizetype bodyStart = headEnd + 4;
            const qsizetype length = contentLength(head);
            if (connection.pending.size() < bodyStart + length)
                return;
            const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
            m_requests.append({requestLine.value(0), requestLine.value(1),
                               connection.pending.mid(bodyStart, length), connection.number});
            connection.pending.remove(0, bodyStart + length);
            act(socket, connection);
            ++connection.served;
        }
    }

    void act(QTcpSocket *socket, Connection &connection)
    {
        const qsizetype index = std::min(m_requests.size(), m_script.size()) - 1;
        const QByteArray body(answerBody);
        switch (m_script.at(index)) {
        case Step::CloseUnanswered:
            socket->disconnectFromHost();
            return;
        case Step::CloseMidAnswer:
            socket->write(answerHead(body.size(), false) + body.left(body.size() / 2));
            socket->disconnectFromHost();
            return;
        case Step::Answer:
            socket->write(answerHead(body.size(), false) + body);
            return;
        case Step::AnswerAndClose:
            socket->write(answerHead(body.size(), true) + body);
            socket->disconnectFromHost();
            return;
        case Step::AnswerThenCloseWhenIdle:
            socket->write(answerHead(body.size(), false) + body);
            connection.idle.start();
            return;
        case Step::AnswerOnlyOnAFreshConnection:
            if (connection.served > 0) {
                socket->disconnectFromHost();
                return;
            }
            socket->write(answerHead(body.size(), false) + body);
            return;
        }
    }

    static QByteArray answerHead(qsizetype length, bool closes)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n"
               "Content-Length: " +
               QByteArray::number(length) + "\r\n" +
               (closes ? "Connection: close\r\n" : "Connection: keep-alive\r\n") + "\r\n";
    }

    static qsizetype contentLength(const QByteArray &head)
    {
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                return line.mid(colon + 1).trimmed().toLongLong();
        }
        return 0;
    }

    QList<Step> m_script;
    QList<Received> m_requests;
    int m_connections = 0;
    int m_closedConnections = 0;
    // Last, so that it goes first: its sockets still report their end to the members above.
    QTcpServer m_server;
};

} // namespace pdv::testing
