#pragma once

#include <QByteArray>
#include <QHttpServer>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

// Plain HTTP on 127.0.0.1 and nowhere else: the test backends and the demo backend answer
// through it, so none of them can be reached from another machine by mistake.
namespace pdv::loopback {

struct Request
{
    QByteArray method;
    QString path;
    QByteArray rawQuery;                  // as sent, still percent-encoded
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    // The decoded value of the first query key of that name, or nothing when it is absent.
    std::optional<QString> queryValue(const QString &key) const;
    QByteArray header(const QByteArray &lowerCaseName) const
    {
        return headers.value(lowerCaseName);
    }
};

struct Answer
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
    QList<std::pair<QByteArray, QByteArray>> headers;
};

class LoopbackServer
{
public:
    using Handler = std::function<Answer(const Request &)>;
    // How many milliseconds the answer to a request is held back; 0 sends it at once.
    using Delay = std::function<int(const Request &)>;

    explicit LoopbackServer(Handler handler);

    // Without a delay every answer is sent at once. The handler still runs on arrival, so
    // requests are seen in the order they came.
    void setDelay(Delay delay) { m_delay = std::move(delay); }

    // Binds 127.0.0.1 on the port, or on a free one for 0. False when the port is taken.
    bool listen(quint16 port = 0);

    quint16 port() const { return m_port; }
    QUrl url() const;

private:
    QHttpServer m_server;
    Handler m_handler;
    Delay m_delay;
    quint16 m_port = 0;
};

} // namespace pdv::loopback
