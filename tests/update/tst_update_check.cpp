/*
 * Tests the update service in three layers: compareVersions on dotted version strings,
 * newestAppcastVersion on appcast XML, and UpdateChecker fetching a feed from a local QHttpServer.
 * The checker is built with its own version "1.0.0" and pointed at a feed with setFeedUrl.
 * checkInBackground emits newerVersionAvailable only for a newer feed version, and checkFinished
 * after every check, failed ones included. appcast() builds the feeds the tests serve.
 */
#include "services/update/appcast.h"
#include "services/update/update_checker.h"

#include <QHttpServer>
#include <QSignalSpy>
#include <QTest>

using namespace pdv::update;

namespace {

// Builds an RSS channel with one item per version, each carrying the version as the enclosure's
// sparkle:version attribute. An empty list gives a channel with no items.
QByteArray appcast(const QStringList &enclosureVersions)
{
    QByteArray feed = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><title>Tarvik PDV</title>)";
    for (const QString &version : enclosureVersions) {
        feed += "<item><title>Versão " + version.toUtf8() +
                "</title><enclosure url=\"https://example.invalid/setup.exe\" sparkle:version=\"" +
                version.toUtf8() + "\" length=\"0\" type=\"application/octet-stream\"/></item>";
    }
    return feed + "</channel></rss>";
}

} // namespace

class UpdateCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void comparesDottedVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("equal") << "1.2.3"
                               << "1.2.3" << 0;
        QTest::newRow("missing parts are 0") << "1.2"
                                             << "1.2.0" << 0;
        QTest::newRow("numeric, not textual") << "1.10.0"
                                              << "1.9.9" << 1;
        QTest::newRow("older") << "0.9"
                               << "1.0.0" << -1;
        QTest::newRow("malformed is lowest") << "1.x"
                                             << "0.0.1" << -1;
    }

    // (result > 0) - (result < 0) maps any int to -1, 0 or 1, so only the sign of compareVersions
    // is checked, for example 7 gives 1. The reversed call must give the opposite sign.
    void comparesDottedVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int result = compareVersions(a, b);
        QCOMPARE((result > 0) - (result < 0), sign);
        QCOMPARE((compareVersions(b, a) > 0) - (compareVersions(b, a) < 0), -sign);
    }

    void readsTheNewestVersionOfTheFeed_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QString>("newest");
        QTest::newRow("newest first") << appcast({"1.3.0", "1.2.0"}) << "1.3.0";
        QTest::newRow("newest last") << appcast({"1.2.0", "1.10.0"}) << "1.10.0";
        // Here the version is a child element of the item rather than an attribute of the
        // enclosure.
        QTest::newRow("item element instead of attribute")
            << QByteArray(
                   R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
                <channel><item><sparkle:version>2.0.1</sparkle:version>
                <enclosure url="https://example.invalid/a.exe"/></item></channel></rss>)")
            << "2.0.1";
        QTest::newRow("no items") << appcast({}) << QString();
        // An unparsable body yields no version, which value_or turns into the empty string
        // expected.
        QTest::newRow("not XML") << QByteArray("<html><body>502 Bad Gateway") << QString();
    }

    void readsTheNewestVersionOfTheFeed()
    {
        QFETCH(QByteArray, feed);
        QFETCH(QString, newest);
        QCOMPARE(newestAppcastVersion(feed).value_or(QString()), newest);
    }

    void announcesOnlyANewerVersion_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QString>("announced");
        QTest::newRow("newer") << 200 << appcast({"1.0.1"}) << "1.0.1";
        QTest::newRow("same") << 200 << appcast({"1.0.0"}) << QString();
        QTest::newRow("older") << 200 << appcast({"0.9.5"}) << QString();
        QTest::newRow("feed missing") << 404 << appcast({"9.0.0"}) << QString();
        QTest::newRow("broken feed") << 200 << QByteArray("<rss><channel><item>") << QString();
    }

    // The local server answers with the row's status and feed. The checker must announce only a
    // version newer than its own, and only once, even when a scheduled check fetches the same feed
    // again.
    void announcesOnlyANewerVersion()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, feed);
        QFETCH(QString, announced);
        QHttpServer server;
        int requests = 0;
        server.route("/tarvik/PDV/appcast.xml", [&](const QHttpServerRequest &) {
            ++requests;
            return QHttpServerResponse("application/xml", feed,
                                       QHttpServerResponse::StatusCode(status));
        });
        // Port 0 lets the system pick a free port; listen returns 0 when it fails.
        const quint16 port = server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);

        UpdateChecker checker(QStringLiteral("1.0.0"));
        QSignalSpy spy(&checker, &UpdateChecker::newerVersionAvailable);
        checker.setFeedUrl(
            QUrl(QStringLiteral("http://127.0.0.1:%1/tarvik/PDV/appcast.xml").arg(port)));
        checker.checkInBackground();
        // Created after checkInBackground and still in time, because the check finishes
        // asynchronously on the event loop that wait() turns.
        QSignalSpy finished(&checker, &UpdateChecker::checkFinished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(requests, 1);
        QCOMPARE(spy.size(), announced.isEmpty() ? 0 : 1);
        if (!announced.isEmpty())
            QCOMPARE(spy.at(0).at(0).toString(), announced);

        // A scheduled check of the same feed says nothing again.
        checker.setScheduledCheckInterval(0);
        QVERIFY(finished.wait(10000));
        QCOMPARE(requests, 2);
        QCOMPARE(spy.size(), announced.isEmpty() ? 0 : 1);
    }

    // The checks of an https feed wait for TLS to be set up on a thread of its own, then go out
    // all the same, each of them.
    void checksAnHttpsFeedOnceTlsIsReady()
    {
        // Nothing listens on port 1, so both checks fail, yet each must still emit checkFinished.
        // That shows neither was lost while TLS was being set up.
        UpdateChecker checker(QStringLiteral("1.0.0"));
        checker.setFeedUrl(QUrl(QStringLiteral("https://127.0.0.1:1/tarvik/PDV/appcast.xml")));
        QSignalSpy finished(&checker, &UpdateChecker::checkFinished);
        checker.checkInBackground();
        checker.checkInBackground();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);
    }

    // The feed answers 302 Found with a Location elsewhere. The checker must not announce anything
    // from it and must still finish.
    void ignoresAFeedThatRedirects()
    {
        QHttpServer server;
        server.route("/tarvik/PDV/appcast.xml", [](const QHttpServerRequest &) {
            QHttpServerResponse response(QHttpServerResponse::StatusCode::Found);
            response.setHeader("Location", "http://127.0.0.1:1/evil.xml");
            return response;
        });
        const quint16 port = server.listen(QHostAddress::LocalHost, 0);
        UpdateChecker checker(QStringLiteral("1.0.0"));
        QSignalSpy spy(&checker, &UpdateChecker::newerVersionAvailable);
        checker.setFeedUrl(
            QUrl(QStringLiteral("http://127.0.0.1:%1/tarvik/PDV/appcast.xml").arg(port)));
        QSignalSpy finished(&checker, &UpdateChecker::checkFinished);
        checker.checkInBackground();
        QVERIFY(finished.wait(10000));
        QCOMPARE(spy.size(), 0);
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(UpdateCheckTest)
#include "tst_update_check.moc"
