/*
 * Checks how the API client frames its exchanges: the headers it sends, how query values are
 * encoded, how answers are decoded by their declared charset, that the JSON readers match
 * text-then-parse, how an error value is pulled out, the wire formats of dates and numbers, and
 * how it fails on redirects, refused connections, stalls and untrusted certificates. Tests that
 * need a backend build an ApiTestEnvironment whose fake backend records each request, or point
 * PDV_BACKEND_URL at a local server of their own. Decoding tests skip the network and feed the
 * pure helpers an Answer built by hand.
 */
#include "services/api/api_client.h"
#include "services/storage/signed_in_state.h"
#include "support/api_test_environment.h"
#include "support/stalling_server.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpServer>
#include <QTest>

#include <functional>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// Builds a status-200 answer from given bytes and content type, so the decoding tests run the
// helpers directly, with no server and no event loop.
api::Answer answerOf(const QByteArray &body, const QByteArray &contentType)
{
    // Field order is status, body, content type; an empty content type stands for an answer that
    // declares none.
    return api::Answer{200, body, contentType};
}

} // namespace

class ApiFrameTest : public QObject
{
    Q_OBJECT

private slots:
    // The first request goes out before anything is signed in, and the second after SignedInState
    // has been set, so one test covers both header sets.
    void sendsTheCommonHeaders()
    {
        testing::ApiTestEnvironment env;
        QCoro::waitFor(api::send({"GET", u"/cms/v1/products/list"_s, {}, std::nullopt}));
        const FakeBackend::Request &before = env.backend.lastRequest();
        // With no company and no token, both headers carry the literal text null rather than being
        // left out.
        QCOMPARE(before.headers.value("x-company-id"), QByteArray("null"));
        QCOMPARE(before.headers.value("authorization"), QByteArray("null"));
        QCOMPARE(before.headers.value("x-origin"), QByteArray("PDV_DESKTOP"));
        QCOMPARE(before.headers.value("content-type"), QByteArray("application/json"));

        // Setting the state between the two sends shows that the headers are read for each
        // request, not fixed when the client starts.
        SignedInState::setCompanyId(12);
        SignedInState::setAuthToken(u"eyJ.token"_s);
        QCoro::waitFor(api::send({"POST", u"/x"_s, {}, QByteArray("{}")}));
        const FakeBackend::Request &after = env.backend.lastRequest();
        QCOMPARE(after.headers.value("x-company-id"), QByteArray("12"));
        QCOMPARE(after.headers.value("authorization"), QByteArray("eyJ.token"));
        // The POST carries a body and its content type adds the UTF-8 charset; the body-less GET
        // above expects plain application/json.
        QCOMPARE(after.headers.value("content-type"),
                 QByteArray("application/json; charset=utf-8"));
        QCOMPARE(after.body, QByteArray("{}"));
    }

    // Each row gives a search value with reserved characters and the exact query expected; page=1
    // follows it to show the value did not spill into the next parameter.
    void encodesEveryQueryValueOnItsOwn_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("rawQuery");
        QTest::newRow("ampersand and equals")
            << u"a&b=c"_s << QByteArray("search=a%26b%3Dc&page=1");
        QTest::newRow("hash and question mark")
            << u"x#y?z"_s << QByteArray("search=x%23y%3Fz&page=1");
        // Plus becomes %2B and space becomes %20, never a plus sign, so the backend cannot read
        // "1+1" back as "1 1".
        QTest::newRow("plus and percent")
            << u"1+1=2 100%"_s << QByteArray("search=1%2B1%3D2%20100%25&page=1");
        QTest::newRow("accents") << u"pão de queijo"_s
                                 << QByteArray("search=p%C3%A3o%20de%20queijo&page=1");
        // Slashes are encoded too, so a value like ../../admin stays inside the query and never
        // reaches the path.
        QTest::newRow("slashes stay in the value")
            << u"../../admin"_s << QByteArray("search=..%2F..%2Fadmin&page=1");
    }

    void encodesEveryQueryValueOnItsOwn()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, rawQuery);
        testing::ApiTestEnvironment env;
        QCoro::waitFor(api::send({"GET",
                                  u"/cms/v1/products/list"_s,
                                  {{u"search"_s, value}, {u"page"_s, u"1"_s}},
                                  std::nullopt}));
        QCOMPARE(env.backend.lastRequest().path, u"/cms/v1/products/list"_s);
        QCOMPARE(env.backend.lastRequest().rawQuery, rawQuery);
    }

    void decodesAsTheAnswerDeclares_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("text"); // empty: decoding fails
        // The same text in two encodings: in ISO-8859-1 the ã is a single byte, which is not valid
        // UTF-8 on its own.
        const QByteArray utf8 = u"\"Cartão\""_s.toUtf8();
        const QByteArray latin1 = u"\"Cartão\""_s.toLatin1();
        QTest::newRow("utf-8 declared")
            << utf8 << QByteArray("application/json; charset=utf-8") << u"\"Cartão\""_s;
        QTest::newRow("no charset is UTF-8")
            << utf8 << QByteArray("application/json") << u"\"Cartão\""_s;
        QTest::newRow("no content type at all") << utf8 << QByteArray() << u"\"Cartão\""_s;
        QTest::newRow("iso-8859-1 declared")
            << latin1 << QByteArray("application/json; charset=ISO-8859-1") << u"\"Cartão\""_s;
        // A charset the decoder does not know is read as ISO-8859-1 instead of failing.
        QTest::newRow("unknown charset falls back to ISO-8859-1")
            << latin1 << QByteArray("application/json; charset=x-unheard-of") << u"\"Cartão\""_s;
        // With no charset declared, bytes that are not valid UTF-8 fall back to ISO-8859-1; an
        // explicit utf-8 declaration allows no such fallback, as the last row shows.
        QTest::newRow("not UTF-8 without charset is ISO-8859-1")
            << latin1 << QByteArray("application/json") << u"\"Cartão\""_s;
        QTest::newRow("not UTF-8 without content type is ISO-8859-1")
            << latin1 << QByteArray() << u"\"Cartão\""_s;
        QTest::newRow("malformed UTF-8 declared fails")
            << latin1 << QByteArray("application/json; charset=utf-8") << QString();
    }

    void decodesAsTheAnswerDeclares()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, text);
        const api::Answer answer = answerOf(body, contentType);
        // An empty expected text marks the rows where declaredText must throw ApiError rather than
        // return a string.
        if (text.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(ApiError, api::declaredText(answer));
        } else {
            QCOMPARE(api::declaredText(answer), text);
        }
    }

    void utf8DecodingIgnoresTheHeaderAndRefusesMalformedText()
    {
        const QByteArray utf8 = u"Cartão"_s.toUtf8();
        // utf8Text decodes as UTF-8 even when the header declares ISO-8859-1, and throws on
        // Latin-1 bytes instead of guessing another charset.
        QCOMPARE(api::utf8Text(answerOf(utf8, "text/plain; charset=iso-8859-1")), u"Cartão"_s);
        QVERIFY_THROWS_EXCEPTION(ApiError, api::utf8Text(answerOf(u"Cartão"_s.toLatin1(), {})));
    }

    // Each body is paired with three content types, so 23 bodies give 69 rows.
    void readsJsonFromTheBytesAsFromTheText_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        const QByteArray utf8 = "application/json; charset=utf-8";
        const QByteArray latin1 = "application/json; charset=ISO-8859-1";
        const QByteArray bom = "\xEF\xBB\xBF";
        const QByteArray product =
            u"{\"name\": \"Pão de Queijo & Café\", \"amount\": \"1234.50\"}"_s.toUtf8();
        // The bodies probe the edges: byte-order marks, trailing data or a zero byte, truncated
        // characters, blanks, bare values and nesting at 1023 and 1024 levels. The test asks only
        // that both reading paths agree on each, whatever they yield.
        const struct
        {
            const char *name;
            QByteArray body;
        } bodies[] = {
            {"an object", product},
            {"a list", "[" + product + ", " + product + "]"},
            {"a bare text", "\"Caixa aberto\""},
            {"a bare number", " 12.5 "},
            {"true", "true"},
            {"null", "null"},
            {"a byte-order mark first", bom + product},
            {"only a byte-order mark", bom},
            {"empty", ""},
            {"blanks", " \n\t "},
            {"two documents", product + product},
            {"two values with a comma", product + ", " + product},
            {"garbage after", product + "x"},
            {"a zero byte after", product + QByteArray(1, '\0')},
            {"cut short", product.chopped(3)},
            {"a character cut at the end", product + "\xC3"},
            {"a bare text cut in a character", "\"P\xC3"},
            {"two byte-order marks", bom + bom + product},
            {"a byte-order mark before a bare value", bom + "true"},
            {"nested 1023 deep", QByteArray(1023, '[') + QByteArray(1023, ']')},
            {"nested 1024 deep", QByteArray(1024, '[') + QByteArray(1024, ']')},
            {"malformed UTF-8", u"{\"name\": \"Pão\"}"_s.toLatin1()},
            {"an escaped lone surrogate", R"({"name": "\ud800"})"},
        };
        for (const auto &[name, body] : bodies) {
            QTest::addRow("%s, UTF-8 declared", name) << body << utf8;
            QTest::addRow("%s, no charset", name) << body << QByteArray("application/json");
            QTest::addRow("%s, ISO-8859-1 declared", name) << body << latin1;
        }
    }

    void readsJsonFromTheBytesAsFromTheText()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        const api::Answer answer = answerOf(body, contentType);
        // Wrapping the value in an array lets bare values such as true, null or 12.5 be
        // serialized, and a failure becomes "fails: " plus its message, so two failures compare
        // equal only when their messages match.
        const auto outcome = [](const std::function<QJsonValue()> &read) {
            try {
                return QJsonDocument(QJsonArray{read()}).toJson(QJsonDocument::Compact);
            } catch (const ApiError &error) {
                return QByteArray("fails: ") + error.what();
            }
        };
        // utf8Json must give exactly what parsing the utf8Text result gives, including the same
        // error text on failure.
        QCOMPARE(outcome([&] { return api::utf8Json(answer); }),
                 outcome([&] { return api::parseJson(api::utf8Text(answer)); }));
        // The same holds for declaredJson against declaredText followed by parseJson.
        QCOMPARE(outcome([&] { return api::declaredJson(answer); }),
                 outcome([&] { return api::parseJson(api::declaredText(answer)); }));
    }

    void readsTheErrorValue_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("isValue");
        QTest::newRow("a text") << QByteArray(R"({"messages": "Senha inválida"})") << true;
        QTest::newRow("a list") << QByteArray(R"({"messages": ["a", "b"]})") << true;
        QTest::newRow("missing") << QByteArray(R"({"message": "x"})") << false;
        QTest::newRow("null") << QByteArray(R"({"messages": null})") << false;
        QTest::newRow("not JSON") << QByteArray("<html>502 Bad Gateway</html>") << false;
    }

    void readsTheErrorValue()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, isValue);
        // A 422 answer is read for its messages key: Value kind when the key holds a text or a
        // list, Own kind when it is missing, null or the body is not JSON at all.
        const ApiError error = api::errorUnder({422, body, "application/json"}, "messages"_L1);
        QCOMPARE(error.kind(), isValue ? ApiError::Kind::Value : ApiError::Kind::Own);
        if (isValue)
            QCOMPARE(error.value(), QJsonDocument::fromJson(body).object().value("messages"_L1));
    }

    void writesTheWireDateTimes()
    {
        // Local time is written without a zone suffix and with milliseconds to three digits; 125
        // ms gives .125.
        const QDateTime local(QDate(2024, 5, 3), QTime(14, 7, 9, 125), Qt::LocalTime);
        QCOMPARE(api::plainDateTimeText(local), u"2024-05-03 14:07:09.125"_s);
        QCOMPARE(api::isoDateTimeText(local), u"2024-05-03T14:07:09.125"_s);
        const QDateTime utc(QDate(2024, 5, 3), QTime(14, 7, 9, 5), Qt::UTC);
        // A UTC time gets a trailing Z in the plain form, and 5 ms is padded to .005.
        QCOMPARE(api::plainDateTimeText(utc), u"2024-05-03 14:07:09.005Z"_s);
        // Whole numbers keep a ".0" and others get the shortest digits that round-trip, so 0.1 +
        // 0.2 shows as 0.30000000000000004.
        QCOMPARE(api::queryNumber(200), u"200.0"_s);
        QCOMPARE(api::queryNumber(12.5), u"12.5"_s);
        QCOMPARE(api::queryNumber(0.1 + 0.2), u"0.30000000000000004"_s);
    }

    void neverFollowsARedirect()
    {
        testing::ApiTestEnvironment env;
        // The Location header points back at the same fake backend, so a followed redirect would
        // show up as a second recorded request.
        env.backend.on("GET", u"/moved"_s,
                       {302, {}, {}, {{"Location", env.backend.url().toString().toUtf8() + "/x"}}});
        const api::Answer answer =
            QCoro::waitFor(api::send({"GET", u"/moved"_s, {}, std::nullopt}));
        // The 302 comes back as an answer for the caller to handle, and only one request was made.
        QCOMPARE(answer.status, 302);
        QCOMPARE(env.backend.requests().size(), 1);
    }

    void failsWithoutAnAnswer()
    {
        testing::ApiTestEnvironment env;
        // Listening and then closing leaves a local port that nobody listens on, so the connection
        // is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        qputenv("PDV_BACKEND_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(port));
        const auto error = testing::failureOf(api::send({"GET", u"/x"_s, {}, std::nullopt}));
        QVERIFY(error);
        QCOMPARE(error->kind(), ApiError::Kind::Own);
    }

    void failsOnceTheTimeLimitHasPassed_data()
    {
        QTest::addColumn<bool>("trickles");
        QTest::newRow("the backend never answers") << false;
        // Bytes keep coming, but the answer never ends.
        QTest::newRow("the answer trickles in") << true;
    }

    void failsOnceTheTimeLimitHasPassed()
    {
        QFETCH(bool, trickles);
        testing::ApiTestEnvironment env;
        testing::StallingServer server(trickles ? testing::StallingServer::Mode::Trickle
                                                : testing::StallingServer::Mode::Silent);
        qputenv("PDV_BACKEND_URL", server.url().toString().toUtf8());
        // Set after the URL, before the call, so it is in force when the request goes out.
        testing::ApiTestEnvironment::limitRequestsTo(1);

        QElapsedTimer clock;
        clock.start();
        const api::Request request{"POST", u"/cms/v1/cashiers"_s, {}, QByteArray("{}")};
        // Waits at most ten seconds for the call to fail and gives the failure's text, or nothing
        // if it did not fail in that time.
        const std::optional<QString> failure = testing::failureWithin(api::send(request), 10000);

        QVERIFY(failure);
        QCOMPARE(*failure, u"The backend did not answer in time."_s);
        // The failure must not come before 900 ms, showing it came from the time limit and not
        // from an earlier break.
        QVERIFY2(clock.elapsed() >= 900, qPrintable(QString::number(clock.elapsed())));
        // One connection only: the POST that timed out was not sent again on a fresh one.
        QCOMPARE(server.connections(), 1);
    }

    void verifiesTheBackendCertificate()
    {
        QTemporaryDir dir;
        const QString keyPath = dir.filePath(u"key.pem"_s);
        const QString certificatePath = dir.filePath(u"cert.pem"_s);
        QProcess openssl;
        openssl.start(u"openssl"_s,
                      {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s,
                       keyPath, u"-out"_s, certificatePath, u"-days"_s, u"1"_s, u"-subj"_s,
                       u"/CN=127.0.0.1"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s});
        QVERIFY(openssl.waitForFinished(30000));
        QCOMPARE(openssl.exitCode(), 0);
        QFile keyFile(keyPath);
        QFile certificateFile(certificatePath);
        QVERIFY(keyFile.open(QIODevice::ReadOnly) && certificateFile.open(QIODevice::ReadOnly));
        const QSslCertificate certificate(&certificateFile);
        const QSslKey key(&keyFile, QSsl::Rsa);

        testing::ApiTestEnvironment env;
        QHttpServer secure;
        secure.sslSetup(certificate, key);
        // Every path gets the same JSON answer, so the path sent does not matter here.
        secure.setMissingHandler([](const QHttpServerRequest &, QHttpServerResponder &&responder) {
            responder.write(QByteArray(R"({"content": []})"), "application/json");
        });
        // Port 0 lets the system choose a free port, which listen returns.
        const quint16 port = secure.listen(QHostAddress::LocalHost, 0);
        qputenv("PDV_BACKEND_URL", QByteArray("https://127.0.0.1:") + QByteArray::number(port));

        // The certificate is in no trusted store, so the first call must fail during the
        // handshake.
        const auto untrusted = testing::failureOf(api::send({"GET", u"/x"_s, {}, std::nullopt}));
        QVERIFY(untrusted);
        QCOMPARE(untrusted->kind(), ApiError::Kind::Own);
        // Nothing goes out before the handshake: the request cannot have reached the backend.
        QVERIFY(!untrusted->outcomeUnknown());

        // Adding the certificate to the process-wide default configuration lets the second call
        // through; the saved default is put back right after, so the other tests keep the normal
        // trust store.
        const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = saved;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
        const api::Answer answer = QCoro::waitFor(api::send({"GET", u"/x"_s, {}, std::nullopt}));
        QSslConfiguration::setDefaultConfiguration(saved);
        QCOMPARE(answer.status, 200);
    }
};

QTEST_GUILESS_MAIN(ApiFrameTest)
#include "tst_api_frame.moc"
