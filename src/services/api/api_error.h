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

    Kind kind() const { return m_kind; }
    // The error value: the JSON value, the fixed text, the message or false.
    QJsonValue value() const { return m_value; }

private:
    Kind m_kind;
    QJsonValue m_value;
};

} // namespace pdv
