/*
 * Awaits a backend request and sorts how it ended into Done, Failed or Unknown, logging any
 * exception after the caller's prefix.
 */
#include "request_outcome.h"

#include "services/api/api_error.h"

#include <QDebug>

#include <exception>

namespace pdv {

QCoro::Task<RequestOutcome> outcomeOf(QCoro::Task<bool> request, const char *what)
{
    try {
        const bool done = co_await std::move(request);
        co_return done ? RequestOutcome::Done : RequestOutcome::Failed;
    } catch (const ApiError &error) {
        qWarning().noquote() << what << error.what();
        // Only an ApiError can report a lost answer; any other exception is logged and falls
        // through to Failed.
        co_return error.outcomeUnknown() ? RequestOutcome::Unknown : RequestOutcome::Failed;
    } catch (const std::exception &error) {
        qWarning().noquote() << what << error.what();
    }
    co_return RequestOutcome::Failed;
}

} // namespace pdv
