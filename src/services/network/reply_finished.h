#pragma once

#include <QNetworkReply>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace pdv {

// Resumes once the reply has finished. QCoro's awaiting of a signal lives in its headers alone,
// so this is the same code on every platform, including those without a compiled QCoro.
inline QCoro::Task<> replyFinished(QNetworkReply *reply)
{
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
}

} // namespace pdv
