#pragma once

#include <QString>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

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

// The same for a task that may never end: nothing when it has not ended within milliseconds.
// It runs on after that, its outcome to no one.
template <class T> std::optional<QString> failureWithin(QCoro::Task<T> task, int milliseconds)
{
    auto outcome = std::make_shared<std::optional<QString>>();
    auto run = [](QCoro::Task<T> inner,
                  std::shared_ptr<std::optional<QString>> into) -> QCoro::Task<> {
        try {
            co_await inner;
            *into = QString();
        } catch (const std::exception &error) {
            *into = QString::fromUtf8(error.what());
        }
    };
    run(std::move(task), outcome);
    if (!QTest::qWaitFor([&outcome] { return outcome->has_value(); }, milliseconds))
        return std::nullopt;
    return *outcome;
}

} // namespace pdv::testing
