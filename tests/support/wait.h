#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>

namespace pdv::testing {

// Runs a task to its end in a local event loop and gives the message of what it threw, or
// the empty text when it ended well (QCoro::waitFor does not return from a task that throws).
inline QString failureOf(QCoro::Task<> task)
{
    auto caught = [](QCoro::Task<> inner) -> QCoro::Task<QString> {
        try {
            co_await inner;
        } catch (const std::exception &error) {
            co_return QString::fromUtf8(error.what());
        }
        co_return QString();
    };
    return QCoro::waitFor(caught(std::move(task)));
}

} // namespace pdv::testing
