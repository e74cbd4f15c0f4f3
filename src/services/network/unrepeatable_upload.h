#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <utility>

namespace pdv {

// The body of a request that must reach the backend at most once, for a call that changes data.
// Qt's HTTP/1 channel sends a request again by itself when its connection closes before the
// answer, first rewinding the body; this body cannot be rewound, so Qt fails the request with
// ContentReSendError instead. A backend that stored the request and lost its answer thus stores
// it once. The request must announce its Content-Length and set DoNotBufferUploadDataAttribute:
// otherwise Qt copies a sequential body into a buffer of its own, which rewinds.
class UnrepeatableUpload : public QIODevice
{
public:
    explicit UnrepeatableUpload(QByteArray body, QObject *parent = nullptr)
        : QIODevice(parent)
        , m_body(std::move(body))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    // QIODevice::reset() would try seek() and warn that a sequential device cannot seek.
    bool reset() override { return false; }
    qint64 bytesAvailable() const override
    {
        return m_body.size() - m_position + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_position == m_body.size())
            return -1;
        const qint64 length = std::min(maxSize, m_body.size() - m_position);
        std::memcpy(data, m_body.constData() + m_position, static_cast<size_t>(length));
        m_position += length;
        return length;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_body;
    qint64 m_position = 0;
};

} // namespace pdv
