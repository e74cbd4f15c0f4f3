#include "services/api/api_client.h"
#include "support/api_test_environment.h"
#include "support/scripted_http_server.h"
#include "support/stalling_server.h"

#include <QEventLoop>
#include <QPointer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;
using testing::ScriptedHttpServer;
using Step = testing::ScriptedHttpServer::Step;

Q_DECLARE_METATYPE(pdv::testing::ScriptedHttpServer::Step)

namespace {

// How a call ended: with its answer or with the failure it threw.
struct Outcome
{
    std::optional<api::Answer> answer;
    std::optional<ApiError> failure;
};

QCoro::Task<> sendInto(api::Request request, std::shared_ptr<std::optional<Outcome>> into,
                       QPointer<QEventLoop> waiting)
{
    try {
        const api::Answer answer = co_await api::send(request);
        *into = Outcome{answer, std::nullopt};
    } catch (const ApiError &error) {
        *into = Outcome{std::nullopt, error};
    }
    if (waiting)
        waiting->quit();
}

// Sends the request and waits for the call to end; nothing when it has not ended within a
// minute, which only a hung call takes. An event loop of its own, not QTest::qWaitFor: that
// one sleeps 10 ms between looks, and a body that this thread hands over in hundreds of pieces
// took seconds so.
std::optional<Outcome> outcomeOf(api::Request request)
{
    auto outcome = std::make_shared<std::optional<Outcome>>();
    QEventLoop loop;
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    sendInto(std::move(request), outcome, &loop);
    if (!outcome->has_value())
        loop.exec();
    return *outcome;
}

QByteArray failureText(const std::optional<Outcome> &outcome)
{
    return outcome && outcome->failure ? QByteArray(outcome->failure->what()) : QByteArray();
}

const QByteArray saleBody = R"({"total": "12.50", "items": [{"product_id": 7, "quantity": 1}]})";

enum class Backend
{
    Refusing,  // nobody listens on the port
    Answering, // answers every request
    Silent,    // takes the request and never answers
    Trickling, // begins an answer and never ends it
};

} // namespace

Q_DECLARE_METATYPE(Backend)

class ApiDeliveryTest : public QObject
{
    Q_OBJECT

private slots:
    void sendsAChangeOnceWhateverBecomesOfItsAnswer_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("hasBody");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("requestsReceived");
        QTest::addColumn<bool>("succeeds");
        const struct
        {
            const char *name;
            QByteArray method;
            bool hasBody;
            QByteArray body;
        } requests[] = {
            {"POST", "POST", true, saleBody},
            // Larger than what a socket takes at once: the body goes out in many pieces.
            {"POST of 4 MiB", "POST", true, QByteArray(4 * 1024 * 1024, 'x')},
            {"PUT", "PUT", true, saleBody},
            {"PATCH", "PATCH", true, saleBody},
            {"DELETE without a body", "DELETE", false, QByteArray()},
            {"DELETE with a body", "DELETE", true, saleBody},
            {"GET", "GET", false, QByteArray()},
        };
        for (const auto &[name, method, hasBody, body] : requests) {
            const bool changesData = method != "GET";
            QTest::addRow("%s, answered", name)
                << method << hasBody << body << Step::Answer << 1 << true;
            // The backend would answer a second copy: a change must fail all the same, while a
            // read goes out again and gets its answer.
            QTest::addRow("%s, closed before any byte of the answer", name)
                << method << hasBody << body << Step::CloseUnanswered << (changesData ? 1 : 2)
                << !changesData;
            QTest::addRow("%s, closed mid-answer", name)
                << method << hasBody << body << Step::CloseMidAnswer << 1 << false;
        }
    }

    void sendsAChangeOnceWhateverBecomesOfItsAnswer()
    {
        QFETCH(QByteArray, method);
        QFETCH(bool, hasBody);
        QFETCH(QByteArray, body);
        QFETCH(Step, step);
        QFETCH(int, requestsReceived);
        QFETCH(bool, succeeds);
        testing::ApiTestEnvironment env;
        ScriptedHttpServer server({step, Step::Answer});
        qputenv("PDV_BACKEND_URL", server.url().toString().toUtf8());

        const api::Request request{
            method, u"/cms/v1/pos"_s, {}, hasBody ? std::optional(body) : std::nullopt};
        const std::optional<Outcome> outcome = outcomeOf(request);

        QVERIFY(outcome);
        QCOMPARE(server.requests().size(), requestsReceived);
        for (const ScriptedHttpServer::Received &received : server.requests()) {
            QCOMPARE(received.method, method);
            QCOMPARE(received.target, QByteArray("/cms/v1/pos"));
            QVERIFY(received.body == body);
        }
        if (succeeds) {
            QVERIFY2(outcome->answer, failureText(outcome));
            QCOMPARE(outcome->answer->status, 200);
            QCOMPARE(outcome->answer->body, QByteArray(ScriptedHttpServer::answerBody));
        } else {
            QVERIFY(outcome->failure);
            QCOMPARE(outcome->failure->kind(), ApiError::Kind::Own);
            QVERIFY2(outcome->failure->outcomeUnknown(), failureText(outcome));
        }
    }

    void sendsAChangeAfterAnIdleConnectionOnAConnectionOfItsOwn_data()
    {
        QTest::addColumn<Step>("readAnswer");
        QTest::addColumn<Step>("changeAnswer");
        QTest::addColumn<bool>("waitsForTheClose");
        QTest::newRow("the backend closes the idle connection")
            << Step::AnswerThenCloseWhenIdle << Step::Answer << true;
        QTest::newRow("the backend answers with Connection: close")
            << Step::AnswerAndClose << Step::Answer << true;
        // Only a change on a connection of its own gets through: one kept alive from the read
        // would take it to a backend that no longer listens there.
        QTest::newRow("the backend dropped the idle connection unheard")
            << Step::Answer << Step::AnswerOnlyOnAFreshConnection << false;
    }

    void sendsAChangeAfterAnIdleConnectionOnAConnectionOfItsOwn()
    {
        QFETCH(Step, readAnswer);
        QFETCH(Step, changeAnswer);
        QFETCH(bool, waitsForTheClose);
        testing::ApiTestEnvironment env;
        ScriptedHttpServer server({readAnswer, changeAnswer});
        qputenv("PDV_BACKEND_URL", server.url().toString().toUtf8());

        const api::Request read{"GET", u"/cms/v1/products/list"_s, {}, std::nullopt};
        const std::optional<Outcome> readOutcome = outcomeOf(read);
        QVERIFY(readOutcome);
        QVERIFY2(readOutcome->answer, failureText(readOutcome));
        // The client of the read ends its connection with the call, as a rule before the
        // backend's idle limit: either end of the connection is the close awaited.
        if (waitsForTheClose)
            QVERIFY(QTest::qWaitFor([&server] { return server.closedConnections() == 1; }, 60000));

        const api::Request sale{"POST", u"/cms/v1/pos"_s, {}, saleBody};
        const std::optional<Outcome> saleOutcome = outcomeOf(sale);
        QVERIFY(saleOutcome);
        QVERIFY2(saleOutcome->answer, failureText(saleOutcome));
        QCOMPARE(saleOutcome->answer->status, 200);
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(server.requests().at(1).method, QByteArray("POST"));
        QCOMPARE(server.requests().at(1).body, saleBody);
        QCOMPARE(server.requests().at(1).connection, 2);
    }

    void tellsWhetherTheRequestMayHaveReachedTheBackend_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("outcomeUnknown");
        QTest::newRow("connection refused") << Backend::Refusing << u"/cms/v1/pos"_s << false;
        QTest::newRow("address not valid") << Backend::Answering << u"/cms/v1/pos/1 2"_s << false;
        QTest::newRow("no answer within the time limit")
            << Backend::Silent << u"/cms/v1/pos"_s << true;
        QTest::newRow("an answer not ended within the time limit")
            << Backend::Trickling << u"/cms/v1/pos"_s << true;
    }

    void tellsWhetherTheRequestMayHaveReachedTheBackend()
    {
        QFETCH(Backend, backend);
        QFETCH(QString, path);
        QFETCH(bool, outcomeUnknown);
        testing::ApiTestEnvironment env;
        testing::ApiTestEnvironment::limitRequestsTo(1);
        std::optional<ScriptedHttpServer> answering;
        std::optional<testing::StallingServer> stalling;
        QUrl url;
        switch (backend) {
        case Backend::Refusing: {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            url = QUrl(u"http://127.0.0.1:%1"_s.arg(closed.serverPort()));
            break;
        }
        case Backend::Answering:
            answering.emplace(QList{Step::Answer});
            url = answering->url();
            break;
        case Backend::Silent:
        case Backend::Trickling:
            stalling.emplace(backend == Backend::Silent ? testing::StallingServer::Mode::Silent
                                                        : testing::StallingServer::Mode::Trickle);
            url = stalling->url();
            break;
        }
        qputenv("PDV_BACKEND_URL", url.toString().toUtf8());

        const api::Request request{"POST", path, {}, saleBody};
        const std::optional<Outcome> outcome = outcomeOf(request);

        QVERIFY(outcome);
        QVERIFY(outcome->failure);
        QCOMPARE(outcome->failure->kind(), ApiError::Kind::Own);
        QCOMPARE(outcome->failure->outcomeUnknown(), outcomeUnknown);
        if (answering)
            QVERIFY(answering->requests().isEmpty());
    }

    void givesAWholeAnswerWhateverItsStatus_data()
    {
        QTest::addColumn<int>("status");
        for (const int status : {201, 202, 204, 302, 400, 401, 403, 404, 405, 407, 409, 410, 418,
                                 422, 500, 501, 502, 503, 599})
            QTest::addRow("%d", status) << status;
    }

    // Qt reports a whole answer of 400 or more as an error of its own; that is no broken
    // exchange, and the caller reads the status.
    void givesAWholeAnswerWhateverItsStatus()
    {
        QFETCH(int, status);
        testing::ApiTestEnvironment env;
        const QByteArray body = status == 204 ? QByteArray() : R"({"messages": "Recusado"})";
        env.backend.on("POST", u"/cms/v1/pos"_s, FakeBackend::json(status, body));

        const api::Request request{"POST", u"/cms/v1/pos"_s, {}, saleBody};
        const std::optional<Outcome> outcome = outcomeOf(request);

        QVERIFY(outcome);
        QVERIFY2(outcome->answer, failureText(outcome));
        QCOMPARE(outcome->answer->status, status);
        QCOMPARE(outcome->answer->body, body);
        QCOMPARE(env.backend.requests().size(), 1);
    }
};

QTEST_GUILESS_MAIN(ApiDeliveryTest)
#include "tst_api_delivery.moc"
