#pragma once

#include <qcoro/qcorotask.h>

namespace pdv {

// How a request that changes the backend ended, for an operation that tells the operator.
enum class RequestOutcome
{
    Done,
    // The backend refused it, or it never reached the backend: nothing was stored.
    Failed,
    // It may have reached the backend, but its answer was lost: it may have been stored.
    Unknown,
};

// The outcome of the request, true meaning done; a failure is logged after `what`.
QCoro::Task<RequestOutcome> outcomeOf(QCoro::Task<bool> request, const char *what);

} // namespace pdv
