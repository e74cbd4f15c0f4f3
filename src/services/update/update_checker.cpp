#include "update_checker.h"

#include "appcast.h"

#include <QFuture>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QSslConfiguration>
#include <QThreadPool>

#include <memory>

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
    if (!m_feedUrl.isValid())
        return;
    // Setting up TLS loads OpenSSL and its certificates, which takes longer than the rest of the
    // program's start: it is done on a thread of its own, and the check goes out once it is.
    if (m_feedUrl.scheme() == QLatin1String("https") && !m_tlsReady) {
        ++m_checksWaiting;
        prepareTls();
        return;
    }
    QNetworkRequest request(m_feedUrl);
    request.setTransferTimeout(feedTimeoutMs);
    // The reply belongs to this checker's network manager and goes with it.
    QNetworkReply *reply = m_network.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        read(reply);
        emit checkFinished();
    });
}

void UpdateChecker::prepareTls()
{
    if (m_checksWaiting > 1)
        return;
    const auto ready = std::make_shared<QPromise<void>>();
    ready->future().then(this, [this] {
        m_tlsReady = true;
        for (; m_checksWaiting > 0; --m_checksWaiting)
            checkInBackground();
    });
    QThreadPool::globalInstance()->start([ready] {
        ready->start();
        QSslConfiguration::defaultConfiguration();
        ready->finish();
    });
}

void UpdateChecker::setScheduledCheckInterval(int seconds)
{
    m_schedule.start(seconds * 1000);
}

void UpdateChecker::read(QNetworkReply *reply)
{
    if (reply->error() != QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        return;
    }
    const std::optional<QString> newest = newestAppcastVersion(reply->readAll());
    if (newest && compareVersions(*newest, m_currentVersion) > 0 && *newest != m_announcedVersion) {
        m_announcedVersion = *newest;
        emit newerVersionAvailable(*newest);
    }
}

} // namespace pdv::update
