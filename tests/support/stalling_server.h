#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace pdv::testing {

// A server on 127.0.0.1 that takes every connection and never finishes an answer: Silent holds
// the socket open and sends nothing; Trickle begins a 200 answer once the request comes, then
// sends one byte of its body every 100 ms and never reaches its announced length. What arrives
// is read and dropped.
class StallingServer
{
public:
    enum class Mode
    {
        Silent,
        Trickle,
    };

    explicit StallingServer(Mode mode = Mode::Silent)
        : m_mode(mode)
    {
        if (!m_server.listen(QHostAddress::LocalHost))
            qFatal("The stalling server could not listen on 127.0.0.1");
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                hold(socket);
        });
    }

    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    }

    int connections() const { return m_connections; }

private:
    void hold(QTcpSocket *socket)
    {
        // The socket is the server's child and goes with it.
        ++m_connections;
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            socket->readAll();
            if (m_mode == Mode::Trickle && !socket->findChild<QTimer *>())
                trickle(socket);
        });
    }

    static void trickle(QTcpSocket *socket)
    {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                      "Content-Length: 1000000\r\n\r\n");
        auto *timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        timer->start(100);
    }

    Mode m_mode;
    QTcpServer m_server;
    int m_connections = 0;
};

} // namespace pdv::testing
