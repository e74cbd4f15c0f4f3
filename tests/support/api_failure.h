#pragma once

#include "services/api/api_error.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace pdv::testing {

// Runs a call to its end and gives the ApiError it failed with, or nothing when it succeeded.
// Any other exception fails the test loudly.
template <class T> std::optional<ApiError> failureOf(QCoro::Task<T> call)
{
    auto caught = [](QCoro::Task<T> inner) -> QCoro::Task<std::optional<ApiError>> {
        try {
            co_await inner;
        } catch (const ApiError &error) {
            co_return error;
        }
        co_return std::nullopt;
    };
    return QCoro::waitFor(caught(std::move(call)));
}

} // namespace pdv::testing
