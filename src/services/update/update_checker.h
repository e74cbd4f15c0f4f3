#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QTimer>
#include <QUrl>
namespace pdv::update {

// Reads the appcast in the background, at start and then at every interval, and says when it
// offers a version newer than this program. It never downloads or runs anything: the user
// installs an update by hand. A feed that cannot be fetched or read is ignored.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    explicit UpdateChecker(QString currentVersion, QObject *parent = nullptr);

    void setFeedUrl(const QUrl &url);
    void checkInBackground();
    void setScheduledCheckInterval(int seconds);

signals:
    // Emitted once for each newer version found.
    void newerVersionAvailable(const QString &version);
    void checkFinished();

private:
    void prepareTls();
    void read(QNetworkReply *reply);

    QString m_currentVersion;
    QString m_announcedVersion;
    QUrl m_feedUrl;
    QNetworkAccessManager m_network;
    QTimer m_schedule;
    bool m_tlsReady = false;
    // Checks asked for while TLS is being set up.
    int m_checksWaiting = 0;
};

} // namespace pdv::update
