#pragma once

#include <QString>

#include <stdexcept>

namespace pdv {

// A JSON value of another kind than a model field takes, or a required key that is missing.
// It fails the conversion of the record, and with it the list and the request that asked.
class ModelError : public std::runtime_error
{
public:
    explicit ModelError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

} // namespace pdv
