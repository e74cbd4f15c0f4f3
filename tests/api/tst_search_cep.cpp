/*
 * Tests buscarCep against a FakeBackend standing in for the postal-code service, whose base URL
 * the lookup takes from PDV_CEP_URL. init gives each test a fresh environment and a signed-in
 * store, and cleanup removes both. The tests check that a masked or bare code becomes an
 * eight-digit path without the backend's headers, and how answers map to an object, "nothing" or
 * CepError. They also check that a base path is kept, that a stalled service fails after the time
 * limit with one connection, and that anything but a postal code sends nothing.
 */
#include "services/cep/search_cep.h"
#include "support/api_test_environment.h"
#include "support/signed_in_store.h"
#include "support/stalling_server.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// A found address, served as is and compared after compacting.
const QByteArray found = R"({"cep": "01310-100", "logradouro": "Avenida Paulista",)"
                         R"( "bairro": "Bela Vista", "localidade": "São Paulo", "uf": "SP"})";

// The lookup's outcome as one comparable text: the answer, "nothing" or the failure.
QString outcomeOf(const QString &cep)
{
    // An answer is compacted JSON, no answer is "nothing", and a CepError is "failed: " plus its
    // text. Any other exception still ends the program.
    auto run = [](QString code) -> QCoro::Task<QString> {
        try {
            const std::optional<QJsonObject> answer = co_await buscarCep(code);
            co_return answer
                ? QString::fromUtf8(QJsonDocument(*answer).toJson(QJsonDocument::Compact))
                : u"nothing"_s;
        } catch (const CepError &error) {
            co_return u"failed: "_s + QString::fromUtf8(error.what());
        }
    };
    return QCoro::waitFor(run(cep));
}

} // namespace

class SearchCepTest : public QObject
{
    Q_OBJECT

private slots:
    // The store is signed in so the test can prove the backend's token and unit headers stay out
    // of the lookup. The URL must be set before any lookup runs.
    void init()
    {
        m_env = std::make_unique<testing::ApiTestEnvironment>();
        // The backend's token and unit are in the store: none of it may reach the service.
        testing::signInStore();
        qputenv("PDV_CEP_URL", m_env->backend.url().toString().toUtf8());
    }

    // Unset before the environment goes, so the next test never sees this backend's URL.
    void cleanup()
    {
        qunsetenv("PDV_CEP_URL");
        m_env.reset();
    }

    void asksForTheEightDigitsWithoutTheBackendsHeaders_data()
    {
        QTest::addColumn<QString>("cep");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        // Re-serialised through QJsonDocument, which sorts keys as outcomeOf's output does, so the
        // comparison does not depend on the spacing or order in found.
        const QString answer =
            QString::fromUtf8(QJsonDocument::fromJson(found).toJson(QJsonDocument::Compact));
        QTest::newRow("masked, as the form shows it") << u"01310-100"_s << 200 << found << answer;
        QTest::newRow("digits only") << u"01310100"_s << 200 << found << answer;
        // "erro" as true or as the string "true" both mean no address and return nullopt, not a
        // failure.
        QTest::newRow("unknown to the service")
            << u"01310-100"_s << 200 << QByteArray(R"({"erro": true})") << u"nothing"_s;
        QTest::newRow("unknown, in the service's older form")
            << u"01310-100"_s << 200 << QByteArray(R"({"erro": "true"})") << u"nothing"_s;
        // Any status other than 200, a body that is not JSON and a JSON list all end in the same
        // CepError text.
        QTest::newRow("refused by the service")
            << u"01310-100"_s << 400 << QByteArray("<h1>Erro 400</h1>")
            << u"failed: Erro ao buscar CEP"_s;
        QTest::newRow("a server failure")
            << u"01310-100"_s << 500 << QByteArray("{}") << u"failed: Erro ao buscar CEP"_s;
        QTest::newRow("not JSON") << u"01310-100"_s << 200 << QByteArray("<html>")
                                  << u"failed: Erro ao buscar CEP"_s;
        QTest::newRow("a list, not an object")
            << u"01310-100"_s << 200 << QByteArray("[]") << u"failed: Erro ao buscar CEP"_s;
    }

    void asksForTheEightDigitsWithoutTheBackendsHeaders()
    {
        QFETCH(QString, cep);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        // Registered only at the digits-only path, so the masked input must lose its hyphen to
        // reach it.
        m_env->backend.on("GET", u"/ws/01310100/json/"_s, FakeBackend::json(status, body));

        QCOMPARE(outcomeOf(cep), outcome);
        QCOMPARE(m_env->backend.requests().size(), 1);
        const FakeBackend::Request &request = m_env->backend.lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, u"/ws/01310100/json/"_s);
        QVERIFY(request.rawQuery.isEmpty());
        for (const QByteArray &header :
             {QByteArray("authorization"), QByteArray("x-company-id"), QByteArray("x-origin")})
            QVERIFY2(!request.headers.contains(header), header.constData());
    }

    // The base URL ends in /viacep/, and the request must add ws/<digits>/json/ under it, not
    // replace it.
    void keepsTheServiceBasePath()
    {
        qputenv("PDV_CEP_URL",
                m_env->backend.url().resolved(QUrl(u"/viacep/"_s)).toString().toUtf8());
        m_env->backend.on("GET", u"/viacep/ws/04029200/json/"_s, FakeBackend::json(200, found));
        QVERIFY(outcomeOf(u"04029-200"_s).startsWith(u"{"_s));
        QCOMPARE(m_env->backend.lastRequest().path, u"/viacep/ws/04029200/json/"_s);
    }

    void failsOnceTheTimeLimitHasPassed_data()
    {
        QTest::addColumn<bool>("trickles");
        QTest::newRow("the service never answers") << false;
        QTest::newRow("the answer trickles in") << true;
    }

    // Silent never answers, and Trickle sends a little at a time. The failure must still come, not
    // earlier than 900 ms, within failureWithin's 10000, and over a single connection, so there is
    // no retry.
    void failsOnceTheTimeLimitHasPassed()
    {
        QFETCH(bool, trickles);
        testing::StallingServer server(trickles ? testing::StallingServer::Mode::Trickle
                                                : testing::StallingServer::Mode::Silent);
        qputenv("PDV_CEP_URL", server.url().toString().toUtf8());
        testing::ApiTestEnvironment::limitRequestsTo(1);

        QElapsedTimer clock;
        clock.start();
        const std::optional<QString> failure =
            testing::failureWithin(buscarCep(u"01310-100"_s), 10000);

        QVERIFY(failure);
        QCOMPARE(*failure, u"Erro ao buscar CEP"_s);
        QVERIFY2(clock.elapsed() >= 900, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(server.connections(), 1);
    }

    // Only five digits, a hyphen and three digits, or eight bare digits, count. Blanks are not
    // trimmed, and path or query characters are refused even around valid digits.
    void sendsNothingForAnythingButAPostalCode_data()
    {
        QTest::addColumn<QString>("cep");
        QTest::newRow("too short") << u"0100-10"_s;
        QTest::newRow("letters") << u"abc"_s;
        QTest::newRow("a path") << u"../x"_s;
        QTest::newRow("a path around digits") << u"../01310100"_s;
        QTest::newRow("a query") << u"01310100?x=1"_s;
        QTest::newRow("nine digits") << u"013101001"_s;
        QTest::newRow("the hyphen misplaced") << u"0131-0100"_s;
        QTest::newRow("blanks around") << u" 01310100 "_s;
        QTest::newRow("empty") << QString();
    }

    void sendsNothingForAnythingButAPostalCode()
    {
        QFETCH(QString, cep);
        // The failure is expected at once. The 100 ms wait gives any request that was sent time to
        // reach the backend before the list is checked.
        QVERIFY(outcomeOf(cep).startsWith(u"failed: "_s));
        // Long enough for a request that was sent to arrive.
        QTest::qWait(100);
        QVERIFY(m_env->backend.requests().isEmpty());
    }

private:
    // Owned here so init and cleanup can build and drop one environment per test function.
    std::unique_ptr<testing::ApiTestEnvironment> m_env;
};

QTEST_GUILESS_MAIN(SearchCepTest)
#include "tst_search_cep.moc"
