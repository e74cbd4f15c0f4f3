/*
 * Tests the cashier API calls against a fake backend, one request per test. A single table of
 * Endpoint rows holds, for each call, the request it must send, the status it accepts, a canned
 * answer, how it decodes text, the summary its result must give and how it fails. Each data
 * function turns that table into rows, sometimes crossed with extra cases. Each test builds a
 * fresh ApiTestEnvironment and queues exactly one answer before it starts the call. It then
 * compares either the call's text summary or the ApiError it ended with, and usually the one
 * request the backend saw.
 */
#include "app/logic/money.h"
#include "services/api/api_service_cashier.h"
#include "support/api_test_environment.h"
#include "support/fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using pdv::ApiError;
using pdv::testing::ApiTestEnvironment;
using pdv::testing::failureOf;
using pdv::testing::FakeBackend;
namespace ApiService = pdv::ApiService;

namespace {

// Starts one call and describes a few fields of what it gave, so that one table can hold
// endpoints of every result type.
using Call = std::function<QCoro::Task<QString>()>;

// How an endpoint turns answer bytes into text. The charset tests build their rows from this
// value.
enum class Decoding
{
    // The result is not built from the answer's content, so the charset and malformed-UTF-8 rows
    // leave these endpoints out.
    NotRead,
    // Honours the charset in Content-Type, so the charset rows re-encode the answer to match its
    // label.
    Declared,
    // Reads UTF-8 whatever the label says, so the charset rows keep the UTF-8 bytes under a wrong
    // label.
    Utf8,
};

// What an endpoint fails with on a status it does not accept.
enum class Failure
{
    // An ApiError of Kind::Value that carries the answer's "messages" array when it can be read,
    // and Kind::Own when it cannot.
    Messages,
    // Always Kind::Message with one fixed text, whatever the answer holds.
    CheckMessage,
    // Always Kind::False with the value false.
    False,
};

// One row per endpoint call; every data function reads its columns from endpoints().
struct Endpoint
{
    // Row name in every table, and the key endpointNamed looks up.
    const char *name;
    Call call;
    QByteArray method;
    QString path;
    QByteArray rawQuery;
    QByteArray body;
    // The one success status. The "other 2xx" failure swaps 200 for 201 and anything else for 200.
    int accepted;
    // UTF-8 bytes. The charset rows re-encode them for Declared endpoints.
    QByteArray answer;
    Decoding decoding;
    // Expected summary from the matching describe overload, its fields joined by '|'.
    QString gives;
    Failure failure;
};

// "-" marks an absent value, so a missing field and an empty one give different summaries.
QString text(const std::optional<QString> &value)
{
    return value.value_or(u"-"_s);
}

QString number(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : u"-"_s;
}

// Keeps milliseconds, so a lost fraction changes the summary, e.g. "2024-03-05 08:15:42.318".
QString timeText(const std::optional<QDateTime> &value)
{
    return value ? value->toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s) : u"-"_s;
}

QString fields(const QStringList &values)
{
    return values.join(u'|');
}

QString describe(bool result)
{
    return result ? u"true"_s : u"false"_s;
}

QString describe(const QList<pdv::CheckCashier> &checks)
{
    // QList::value gives a default-constructed element when the index is out of range, so a short
    // list still yields a summary instead of crashing.
    const pdv::CheckCashier check = checks.value(0);
    return fields({QString::number(checks.size()), number(check.id), timeText(check.createdAt),
                   text(check.startAmount)});
}

QString describe(const QList<pdv::Cashier> &cashiers)
{
    // Reads rows 0 to 2, so the expected "3|318|-|Rogério Pacheco Lins|812.60" shows that the
    // first row has no closing name and the second has one.
    return fields({QString::number(cashiers.size()), number(cashiers.value(0).id),
                   text(cashiers.value(0).closedByName), text(cashiers.value(1).closedByName),
                   text(cashiers.value(2).endAmount)});
}

QString describe(const QList<pdv::PositionCashier> &positions)
{
    const pdv::PositionCashier position = positions.value(0);
    // payments holds JSON objects, so the second payment's "name" is read as a JSON value, with
    // "-" when it is missing.
    return fields({QString::number(positions.size()), number(position.id), text(position.openedBy),
                   position.closing, position.payments.value(1).value("name"_L1).toString(u"-"_s)});
}

QString describe(const QList<pdv::Sale> &sales)
{
    // total goes through QString::number, so 18.50 prints as "18.5".
    return fields({QString::number(sales.size()), number(sales.value(0).id),
                   text(sales.value(1).reasonForCancel), QString::number(sales.value(2).total)});
}

QString describe(const QList<pdv::EntriesCashier> &lines)
{
    return fields({QString::number(lines.size()), number(lines.value(0).id),
                   text(lines.value(0).paymentMethod), text(lines.value(2).category),
                   lines.value(2).amount});
}

QString describe(const QList<pdv::Entries> &entries)
{
    const pdv::Entries first = entries.value(0);
    // amount is an optional number printed without padding, e.g. "89.9".
    return fields({QString::number(entries.size()), number(first.id), number(first.cashierId),
                   text(first.paymentMethodName),
                   first.amount ? QString::number(*first.amount) : u"-"_s});
}

QString describe(const QList<pdv::Categorie> &categories)
{
    return fields({QString::number(categories.size()), number(categories.value(0).id),
                   text(categories.value(1).name)});
}

// Awaits the typed task and picks the describe overload by its Result type, which lets one Call
// type cover every endpoint.
template <class Result> QCoro::Task<QString> described(QCoro::Task<Result> call)
{
    co_return describe(co_await std::move(call));
}

// The call starts when the row runs, with the arguments copied into it.
template <class Function, class... Arguments> Call callOf(Function function, Arguments... arguments)
{
    return [=] {
        // function runs only when the returned Call is invoked, so each invocation starts a new
        // request.
        return described(function(arguments...));
    };
}

// What a call gave, or the failure it ended with: a test that fails then says why instead of
// waiting for a result that never comes.
QString outcomeOf(const Call &call)
{
    // Only ApiError is turned into text. Any other exception still leaves the coroutine.
    auto caught = [](QCoro::Task<QString> inner) -> QCoro::Task<QString> {
        try {
            co_return co_await std::move(inner);
        } catch (const ApiError &error) {
            co_return QStringLiteral("failed: ") + QString::fromUtf8(error.what());
        }
    };
    // waitFor blocks until the task finishes, so the backend's answer must already be queued when
    // this is called.
    return QCoro::waitFor(caught(call()));
}

// The register's sales arrive as a bare list under "content", unlike the sales list.
QByteArray salesOfARegister()
{
    // The fixture nests the list as content.sales. Only that array is kept and put directly under
    // "content". The "sales under content.sales" case shows the register endpoint rejects the
    // nested shape.
    const QJsonValue sales =
        pdv::testing::fixture(u"sales.json"_s).object().value("content"_L1)["sales"_L1];
    return QJsonDocument(QJsonObject{{"content"_L1, sales}}).toJson(QJsonDocument::Compact);
}

QList<Endpoint> endpoints()
{
    // Time and milliseconds show up in getEntriesIndex's query as "2024-05-03%2014%3A07%3A09.125",
    // with the space and colons percent-encoded.
    const QDateTime startOfDay(QDate(2024, 5, 3), QTime(14, 7, 9, 125));
    // Worked values in the rows. postCloseCashier(50.0, 200.0) sends
    // end_amount=200.0&deposit=50.0, so the second argument is the end amount and whole numbers
    // keep ".0". postNewCashier(150.0) writes a bare 150. cancelEntry's id is above the 32-bit
    // range and its path has no /cms/v1 prefix. postEntries' description keeps "à" and "&"
    // unescaped in the JSON body.
    return {
        {"checkCashier", callOf(ApiService::checkCashier), "GET",
         u"/cms/v1/cashiers/check_cashier"_s, "", "", 200,
         pdv::testing::fixtureBytes(u"check_cashier.json"_s), Decoding::Declared,
         u"1|318|2024-03-05 08:15:42.318|150.00"_s, Failure::CheckMessage},
        {"postNewCashier", callOf(ApiService::postNewCashier, 150.0), "POST", u"/cms/v1/cashiers"_s,
         "", R"({"start_amount":150})", 201, R"({"content":{"id":319}})", Decoding::NotRead,
         u"true"_s, Failure::Messages},
        {"postCloseCashier", callOf(ApiService::postCloseCashier, 50.0, 200.0), "DELETE",
         u"/cms/v1/cashiers"_s, "end_amount=200.0&deposit=50.0", "", 200, R"({"content":true})",
         Decoding::NotRead, u"true"_s, Failure::Messages},
        {"postCloseCashier with cents", callOf(ApiService::postCloseCashier, 12.5, 1287.45),
         "DELETE", u"/cms/v1/cashiers"_s, "end_amount=1287.45&deposit=12.5", "", 200,
         R"({"content":true})", Decoding::NotRead, u"true"_s, Failure::Messages},
        {"postNewStartAmount", callOf(ApiService::postNewStartAmount, qint64(318), 175.3), "PUT",
         u"/cms/v1/cashiers/318"_s, "", R"({"start_amount":175.3})", 200,
         R"({"content":{"id":318}})", Decoding::NotRead, u"true"_s, Failure::Messages},
        {"postReopenCashier", callOf(ApiService::postReopenCashier), "GET",
         u"/cms/v1/cashiers/reopen"_s, "", "", 200, R"({"content":{"id":317}})", Decoding::NotRead,
         u"true"_s, Failure::Messages},
        {"getCashiers", callOf(ApiService::getCashiers), "GET", u"/cms/v1/cashiers/list"_s, "", "",
         200, pdv::testing::fixtureBytes(u"cashiers.json"_s), Decoding::Declared,
         u"3|318|-|Rogério Pacheco Lins|812.60"_s, Failure::Messages},
        {"getCashierPosition", callOf(ApiService::getCashierPosition, qint64(318)), "GET",
         u"/cms/v1/cashiers/318"_s, "", "", 200,
         pdv::testing::fixtureBytes(u"cashier_position.json"_s), Decoding::Utf8,
         u"1|318|Marina Albuquerque Teixeira|376.40|Cartão de Crédito"_s, Failure::Messages},
        {"getSaleByCashier", callOf(ApiService::getSaleByCashier, qint64(317)), "GET",
         u"/cms/v1/cashiers/317/sales"_s, "", "", 200, salesOfARegister(), Decoding::Utf8,
         u"3|4821|Lançado em duplicidade|18.5"_s, Failure::Messages},
        {"getEntries", callOf(ApiService::getEntries, qint64(318)), "GET",
         u"/cms/v1/cashiers/318/entries"_s, "", "", 200,
         pdv::testing::fixtureBytes(u"cashier_entries.json"_s), Decoding::Utf8,
         u"3|5531|Cartão de Crédito|Sangria|200.00"_s, Failure::Messages},
        {"getEntriesIndex", callOf(ApiService::getEntriesIndex, startOfDay), "GET",
         u"/cms/v1/entries/list"_s, "start_date=2024-05-03%2014%3A07%3A09.125", "", 200,
         pdv::testing::fixtureBytes(u"entries.json"_s), Decoding::Utf8,
         u"3|5531|318|Cartão de Crédito|89.9"_s, Failure::Messages},
        {"postEntries",
         callOf(ApiService::postEntries, qint64(7), u"Sangria às 15h & troco"_s, 19.99), "POST",
         u"/cms/v1/entries"_s, "",
         R"({"category_id":7,"description":"Sangria às 15h & troco","amount":19.99})", 201,
         R"({"content":{"id":5540}})", Decoding::NotRead, u"true"_s, Failure::Messages},
        {"cancelEntry", callOf(ApiService::cancelEntry, qint64(3000000042)), "DELETE",
         u"/entries/3000000042"_s, "", "", 200, R"({"content":true})", Decoding::NotRead, u"true"_s,
         Failure::False},
        {"getCategories", callOf(ApiService::getCategories), "GET", u"/cms/v1/categories/list"_s,
         "", "", 200,
         R"({"content":{"categories":[{"id":3,"name":"Vendas"},{"id":9,"name":"Manutenção"}]}})",
         Decoding::Utf8, u"2|3|Manutenção"_s, Failure::Messages},
    };
}

// qFatal does not return, so a misspelt endpoint name in a case list stops the whole run instead
// of adding a wrong row.
const Endpoint &endpointNamed(const QList<Endpoint> &all, const char *name)
{
    for (const Endpoint &endpoint : all) {
        if (qstrcmp(endpoint.name, name) == 0)
            return endpoint;
    }
    qFatal("No endpoint %s", name);
}

QByteArray utf16Le(const QByteArray &utf8)
{
    // Decodes the UTF-8 first, so each character becomes its UTF-16LE code units and not a
    // reinterpretation of the raw bytes.
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return encoder.encode(QString::fromUtf8(utf8));
}

} // namespace

// Both types go into QTest data columns, which store values as QVariant, so they must be
// registered as metatypes.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(pdv::ApiError::Kind)

class CashierEndpointsTest : public QObject
{
    Q_OBJECT

private slots:
    void sendsItsRequestAndReadsItsAnswer_data();
    void sendsItsRequestAndReadsItsAnswer();
    void failsWithItsErrorValueOnAnyOtherStatus_data();
    void failsWithItsErrorValueOnAnyOtherStatus();
    void decodesItsPayloadTheWayItSays_data();
    void decodesItsPayloadTheWayItSays();
    void failsWhenAnAcceptedAnswerCannotBeRead_data();
    void failsWhenAnAcceptedAnswerCannotBeRead();
    void checkWithoutAnOpenRegisterGivesIdMinusOne();
    void writesATypedAmountAsItsExactDecimal_data();
    void writesATypedAmountAsItsExactDecimal();
};

// One row per endpoint, named after it.
void CashierEndpointsTest::sendsItsRequestAndReadsItsAnswer_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("rawQuery");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("gives");
    for (const Endpoint &endpoint : endpoints()) {
        QTest::newRow(endpoint.name)
            << endpoint.call << endpoint.method << endpoint.path << endpoint.rawQuery
            << endpoint.body << endpoint.accepted << endpoint.answer << endpoint.gives;
    }
}

void CashierEndpointsTest::sendsItsRequestAndReadsItsAnswer()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, rawQuery);
    QFETCH(QByteArray, body);
    QFETCH(int, accepted);
    QFETCH(QByteArray, answer);
    QFETCH(QString, gives);
    ApiTestEnvironment environment;
    // Queued before the call starts, because outcomeOf blocks until the call ends and the backend
    // answers only what was queued.
    environment.backend.enqueue(FakeBackend::json(accepted, answer));

    QCOMPARE(outcomeOf(call), gives);

    // Exactly one request, so the call neither retries nor sends a second request.
    QCOMPARE(environment.backend.requests().size(), 1);
    const FakeBackend::Request &request = environment.backend.lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, path);
    QCOMPARE(request.rawQuery, rawQuery);
    QCOMPARE(request.body, body);
    // GET and DELETE go without a body, so without the charset a body brings.
    QCOMPARE(request.headers.value("content-type"),
             body.isEmpty() ? QByteArray("application/json")
                            : QByteArray("application/json; charset=utf-8"));
}

// Crosses every endpoint with each of the six cases, giving rows named like "getCashiers, 422".
void CashierEndpointsTest::failsWithItsErrorValueOnAnyOtherStatus_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<ApiError::Kind>("kind");
    QTest::addColumn<QJsonValue>("value");

    const QByteArray json = "application/json; charset=utf-8";
    const QByteArray messages = R"({"messages":["Já existe um caixa aberto"]})";
    // What a readable answer's "messages" must become in the error's value.
    const QJsonValue messagesValue = QJsonArray{u"Já existe um caixa aberto"_s};
    struct Case
    {
        const char *name;
        int status; // 0: the 2xx status the endpoint does not accept
        QByteArray answer;
        QByteArray contentType;
        // Whether a Messages endpoint can find a "messages" array. An HTML body and an object with
        // only "message" cannot.
        bool readable;
    };
    const QList<Case> cases = {
        {"other 2xx", 0, messages, json, true},
        {"302", 302, messages, json, true},
        {"422", 422, messages, json, true},
        {"500", 500, messages, json, true},
        {"500 not JSON", 500, "<html><body>Bad Gateway</body></html>", "text/html", false},
        {"404 without messages", 404, R"({"message":"Not Found"})", json, false},
    };
    for (const Endpoint &endpoint : endpoints()) {
        for (const Case &failure : cases) {
            // E.g. getCashiers accepts 200, so "other 2xx" sends it 201. postNewCashier accepts
            // 201, so it gets 200.
            const int status =
                failure.status != 0 ? failure.status : (endpoint.accepted == 200 ? 201 : 200);
            QTestData &row = QTest::addRow("%s, %s", endpoint.name, failure.name);
            row << endpoint.call << status << failure.answer << failure.contentType;
            // Only Messages endpoints look at the answer. The other two give a fixed kind and
            // value for every case.
            switch (endpoint.failure) {
            case Failure::Messages:
                if (failure.readable)
                    row << ApiError::Kind::Value << messagesValue;
                else
                    row << ApiError::Kind::Own << QJsonValue(QJsonValue::Undefined);
                break;
            case Failure::CheckMessage:
                row << ApiError::Kind::Message << QJsonValue(u"Failed to load check cashiers"_s);
                break;
            case Failure::False:
                row << ApiError::Kind::False << QJsonValue(false);
                break;
            }
        }
    }
}

void CashierEndpointsTest::failsWithItsErrorValueOnAnyOtherStatus()
{
    QFETCH(Call, call);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, contentType);
    QFETCH(ApiError::Kind, kind);
    QFETCH(QJsonValue, value);
    ApiTestEnvironment environment;
    // Fields in order: status, body, content type, extra headers.
    FakeBackend::Answer failing{status, answer, contentType, {}};
    // A redirect that were followed would reach an unscripted path and fail differently.
    if (status / 100 == 3)
        failing.headers.append({"Location", environment.backend.url().toEncoded() + "/moved"});
    environment.backend.enqueue(failing);

    // call() starts a fresh task from the row's Call, so each row sends its own request.
    const std::optional<ApiError> failure = failureOf(call());

    QVERIFY(failure);
    QCOMPARE(failure->kind(), kind);
    QCOMPARE(failure->value(), value);
    // A single request shows the redirect was not followed.
    QCOMPARE(environment.backend.requests().size(), 1);
}

// Two rows per endpoint that reads text. Each must still give the endpoint's usual summary.
void CashierEndpointsTest::decodesItsPayloadTheWayItSays_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("gives");
    // Each answer is one the other decoding would misread: Latin-1 bytes are no UTF-8, and
    // UTF-16 read as UTF-8, or UTF-8 read as UTF-16, is no JSON.
    for (const Endpoint &endpoint : endpoints()) {
        // NotRead endpoints give the same summary whatever the bytes, so a charset row would prove
        // nothing.
        if (endpoint.decoding == Decoding::NotRead)
            continue;
        const bool declared = endpoint.decoding == Decoding::Declared;
        // Declared endpoints get bytes that only a decoder honouring the label reads back. Utf8
        // endpoints get untouched UTF-8 under the wrong label.
        const QByteArray latin1 = QString::fromUtf8(endpoint.answer).toLatin1();
        QTest::addRow("%s, labelled ISO-8859-1", endpoint.name)
            << endpoint.call << endpoint.accepted << (declared ? latin1 : endpoint.answer)
            << QByteArray("application/json; charset=iso-8859-1") << endpoint.gives;
        QTest::addRow("%s, labelled UTF-16LE", endpoint.name)
            << endpoint.call << endpoint.accepted
            << (declared ? utf16Le(endpoint.answer) : endpoint.answer)
            << QByteArray("application/json; charset=utf-16le") << endpoint.gives;
    }
}

void CashierEndpointsTest::decodesItsPayloadTheWayItSays()
{
    QFETCH(Call, call);
    QFETCH(int, accepted);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, gives);
    ApiTestEnvironment environment;
    environment.backend.enqueue(FakeBackend::Answer{accepted, answer, contentType, {}});

    QCOMPARE(outcomeOf(call), gives);
}

// Each case sends one endpoint a well-formed JSON answer of the wrong shape: content missing or of
// the wrong type, or an id given as a string.
void CashierEndpointsTest::failsWhenAnAcceptedAnswerCannotBeRead_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("contentType");

    const QByteArray json = "application/json; charset=utf-8";
    const QList<Endpoint> all = endpoints();
    struct Case
    {
        const char *name;
        const char *endpoint;
        QByteArray answer;
    };
    const QList<Case> cases = {
        {"check without content", "checkCashier", R"({"data":null})"},
        {"check whose content is a list", "checkCashier", R"({"content":[{"id":318}]})"},
        {"check answer that is a list", "checkCashier", R"([{"id":318}])"},
        {"check id as text", "checkCashier", R"({"content":{"id":"318"}})"},
        {"history without cashier", "getCashiers", R"({"content":{}})"},
        {"history cashier not a list", "getCashiers", R"({"content":{"cashier":{"id":318}}})"},
        {"history id as text", "getCashiers",
         R"({"content":{"cashier":[{"id":"318","created_at":"2024-03-05T08:15:42.318Z",)"
         R"("updated_at":"2024-03-05T17:02:10.004Z"}]}})"},
        {"position null", "getCashierPosition", R"({"content":null})"},
        {"position already a list", "getCashierPosition",
         R"({"content":[{"id":318,"opened_by":{"name":"Marina"},"payments":[]}]})"},
        {"position opened_by as text", "getCashierPosition",
         R"({"content":{"id":318,"opened_by":"Marina","payments":[]}})"},
        {"sales under content.sales", "getSaleByCashier", R"({"content":{"sales":[]}})"},
        {"sale id as text", "getSaleByCashier", R"({"content":[{"id":"4821"}]})"},
        {"register entries without content", "getEntries", R"({"entries":[]})"},
        {"register entry id as text", "getEntries",
         R"({"content":[{"id":"5531","created_at":"2024-03-05T10:41:07.256Z"}]})"},
        {"finance entries without content", "getEntriesIndex", R"({})"},
        {"finance entry id as text", "getEntriesIndex",
         R"({"content":[{"id":"5531","created_by":{}}]})"},
        {"categories as a bare list", "getCategories", R"({"content":[{"id":3}]})"},
        {"category id as text", "getCategories", R"({"content":{"categories":[{"id":"3"}]}})"},
    };
    for (const Case &unreadable : cases) {
        // Rows reuse the endpoint's own call and accepted status, so only the answer differs from
        // a passing row.
        const Endpoint &endpoint = endpointNamed(all, unreadable.endpoint);
        QTest::newRow(unreadable.name)
            << endpoint.call << endpoint.accepted << unreadable.answer << json;
    }
    // A byte that is no UTF-8, in an answer that declares a charset it would be fine in.
    for (const Endpoint &endpoint : all) {
        if (endpoint.decoding != Decoding::Utf8)
            continue;
        QTest::addRow("%s, malformed UTF-8", endpoint.name)
            << endpoint.call << endpoint.accepted
            << QByteArray("{\"note\":\"caf\xe9\",") + endpoint.answer.sliced(1)
            << QByteArray("application/json; charset=iso-8859-1");
    }
}

void CashierEndpointsTest::failsWhenAnAcceptedAnswerCannotBeRead()
{
    QFETCH(Call, call);
    QFETCH(int, accepted);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, contentType);
    ApiTestEnvironment environment;
    environment.backend.enqueue(FakeBackend::Answer{accepted, answer, contentType, {}});

    const std::optional<ApiError> failure = failureOf(call());

    QVERIFY(failure);
    // The same kind the failure table expects when a Messages endpoint cannot read an error
    // answer.
    QCOMPARE(failure->kind(), ApiError::Kind::Own);
}

void CashierEndpointsTest::checkWithoutAnOpenRegisterGivesIdMinusOne()
{
    ApiTestEnvironment environment;
    // A null content is read as no open register, not as a failure.
    environment.backend.enqueue(FakeBackend::json(200, R"({"content":null})"));

    // One check with id -1 and no time or start amount.
    QCOMPARE(outcomeOf(callOf(ApiService::checkCashier)), u"1|-1|-|-"_s);
}

// Amounts are typed with a comma as decimal separator. The body must hold the shortest exact
// decimal, with no trailing zeros and no exponent.
void CashierEndpointsTest::writesATypedAmountAsItsExactDecimal_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("body");
    // 9999999999999.99 has 15 significant digits, the most a double is known to carry reliably, so
    // it must come out unchanged.
    QTest::newRow("the largest amount a field takes")
        << u"9999999999999,99"_s << QByteArray(R"({"start_amount":9999999999999.99})");
    // A typed amount with no integer part still parses and is written as 0.05.
    QTest::newRow("five centavos") << u",05"_s << QByteArray(R"({"start_amount":0.05})");
    QTest::newRow("a whole amount") << u"150,00"_s << QByteArray(R"({"start_amount":150})");
    // 1e5 would be shorter, yet the body must hold the plain digits.
    QTest::newRow("a hundred thousand, shorter in exponent form")
        << u"100000,00"_s << QByteArray(R"({"start_amount":100000})");
    QTest::newRow("a trillion") << u"1000000000000,00"_s
                                << QByteArray(R"({"start_amount":1000000000000})");
}

void CashierEndpointsTest::writesATypedAmountAsItsExactDecimal()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, body);
    ApiTestEnvironment environment;
    environment.backend.enqueue(FakeBackend::json(201, R"({"content":{"id":319}})"));
    // fromText gives nothing for text it cannot read. QVERIFY then ends the row before any request
    // is made.
    const std::optional<pdv::Money> amount = pdv::Money::fromText(typed);
    QVERIFY(amount);

    // toNumber's result is what postNewCashier writes into the JSON body compared below.
    QCOMPARE(outcomeOf(callOf(ApiService::postNewCashier, amount->toNumber())), u"true"_s);
    QCOMPARE(environment.backend.lastRequest().body, body);
}

// A core application without GUI still provides the event loop that the fake backend and waitFor
// need.
QTEST_GUILESS_MAIN(CashierEndpointsTest)
#include "tst_api_cashier.moc"
