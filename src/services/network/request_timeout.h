#pragma once

#include <QObject>

class QNetworkReply;

namespace pdv {

// Holds a request in flight to the time limit of Settings::requestTimeout, counted from now to
// the end of its answer: a reply still unfinished by then is aborted.
void limitRequestDuration(QNetworkReply *reply);

// Whether limitRequestDuration aborted the reply.
bool requestTimedOut(const QNetworkReply *reply);

// How a request's client and reply are deleted: from the event loop. abort() still uses the
// reply after emitting finished(), so a call that the signal resumes must not delete the
// reply, or the client that owns it, there and then.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace pdv
