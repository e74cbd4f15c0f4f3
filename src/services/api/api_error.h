#pragma once

#include <QJsonValue>
#include <QString>

#include <stdexcept>

namespace pdv {

// The failure of a backend call, in the form its endpoint gives it.
class ApiError : public std::runtime_error
{
public:
    enum class Kind
    {
        Value,     // the JSON value under the endpoint's error key
        FixedText, // a text of the endpoint's own, such as "Unknown error occurred."
        Message,   // an exception whose message is the answer's value
        False,     // the value false: the endpoint does not read the answer
        Own,       // a failure of its own kind: no answer, an answer that cannot be read
    };

    ApiError(Kind kind, QJsonValue value, const QString &description);

    static ApiError own(const QString &description);
    // A failure of its own kind after which the backend may have done what was asked: the
    // request may have reached it, and its answer is missing or cannot be read. api::send
    // fails so when the time limit passes or the connection ends after the request may have
    // gone out; an endpoint raises it itself for an accepted answer whose payload it cannot
    // read, such as a 201 for a sale without the sale's id.
    static ApiError unknownOutcome(const QString &description);

    Kind kind() const { return m_kind; }
    // The error value: the JSON value, the fixed text, the message or false.
    QJsonValue value() const { return m_value; }
    // Whether the backend may have done what the request asked although the call failed: true
    // only for unknownOutcome. False for a failure by which nothing can have reached the
    // backend (an address that is not valid, a refused connection, an unknown host, a failed
    // TLS handshake) and for a failure read from a whole answer, whatever its status: what a
    // status means is for its endpoint to say. After a failure with an unknown outcome a
    // change must not be sent again as if it had not happened: the backend may hold it.
    bool outcomeUnknown() const { return m_outcomeUnknown; }

private:
    Kind m_kind;
    QJsonValue m_value;
    bool m_outcomeUnknown = false;
};

} // namespace pdv
