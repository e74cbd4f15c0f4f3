#include "request_timeout.h"

#include "services/config/settings.h"

#include <QNetworkReply>
#include <QTimer>

namespace pdv {

namespace {

const char *const timedOutProperty = "pdvTimedOut";

} // namespace

// Not QNetworkRequest::setTransferTimeout: its clock starts again with every byte that moves,
// so an answer that trickles in a byte at a time would hold its screen for good. This limit
// runs from the request's start to the end of its answer and bounds a silent backend and a
// slow one alike.
void limitRequestDuration(QNetworkReply *reply)
{
    QTimer::singleShot(Settings::requestTimeout(), reply, [reply] {
        if (reply->isFinished())
            return;
        reply->setProperty(timedOutProperty, true);
        reply->abort();
    });
}

bool requestTimedOut(const QNetworkReply *reply)
{
    return reply->property(timedOutProperty).toBool();
}

} // namespace pdv
