/*
 * Builds each ApiError: the description becomes the runtime_error message, own() carries an
 * undefined value, and unknownOutcome() is own() with outcomeUnknown set.
 */
#include "api_error.h"

namespace pdv {

ApiError::ApiError(Kind kind, QJsonValue value, const QString &description)
    : std::runtime_error(description.toStdString())
    , m_kind(kind)
    , m_value(std::move(value))
{}

ApiError ApiError::own(const QString &description)
{
    return ApiError(Kind::Own, QJsonValue::Undefined, description);
}

ApiError ApiError::unknownOutcome(const QString &description)
{
    ApiError error = own(description);
    error.m_outcomeUnknown = true;
    return error;
}

} // namespace pdv
