#include "update_checker.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <qcoro/qcoronetworkreply.h>

#include "appcast.h"

namespace pdv::update {

namespace {

// A feed that does not answer is given up; the next scheduled check tries again.
constexpr int feedTimeoutMs = 30000;

} // namespace

UpdateChecker::UpdateChecker(QString currentVersion, QObject *parent)
    : QObject(parent)
    , m_currentVersion(std::move(currentVersion))
{
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    connect(&m_schedule, &QTimer::timeout, this, &UpdateChecker::checkInBackground);
}

void UpdateChecker::setFeedUrl(const QUrl &url)
{
    m_feedUrl = url;
}

void UpdateChecker::checkInBackground()
{
    check();
}

void UpdateChecker::setScheduledCheckInterval(int seconds)
{
    m_schedule.start(seconds * 1000);
}

QCoro::Task<> UpdateChecker::check()
{
    if (!m_feedUrl.isValid())
        co_return;
    QPointer<UpdateChecker> self(this);
    QNetworkRequest request(m_feedUrl);
    request.setTransferTimeout(feedTimeoutMs);
    QPointer<QNetworkReply> reply = m_network.get(request);
    co_await reply.data();
    if (!self || !reply)
        co_return;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        co_return;
    }
    const std::optional<QString> newest = newestAppcastVersion(reply->readAll());
    if (newest && compareVersions(*newest, m_currentVersion) > 0 && *newest != m_announcedVersion) {
        m_announcedVersion = *newest;
        emit newerVersionAvailable(*newest);
    }
}

} // namespace pdv::update
