/*
 * Tests the back-office calls of the API service against a fake backend. A single table of
 * endpoints feeds two of the four tests. For each endpoint it holds a call with fixed arguments,
 * the request that call must send (method, path, encoded query and body), the one status it
 * accepts, an answer, and the short text that answer must describe to. The success test checks
 * both directions, and the error test crosses every endpoint with six bad answers. Two further
 * tables cover answers of the wrong shape and how each reading endpoint picks its charset. The
 * local zone is set once first, so that any conversion of the times sent would show on the wire.
 */
#include "services/api/api_error.h"
#include "services/api/api_service_back_office.h"
#include "support/api_test_environment.h"
#include "support/fixtures.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// A call started against the fake backend; its result comes back as a short text that a row
// can compare: the list's size and a field or two of its first and last records.
using Call = std::function<QCoro::Task<QString>()>;

// An absent value prints as "-", so an absent field and an empty list read the same way in a
// result.
QString textOf(const std::optional<QString> &value)
{
    return value.value_or(u"-"_s);
}

QString textOf(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : u"-"_s;
}

// QString::number uses the shortest form, so 2270.5 prints as "2270.5".
QString textOf(const std::optional<double> &value)
{
    return value ? QString::number(*value) : u"-"_s;
}

QString describe(bool done)
{
    return done ? u"true"_s : u"false"_s;
}

QString describe(const QList<AppoitmentModel> &list)
{
    // QList::value gives a default-constructed record past the end, so an empty list yields
    // "0|-|-|-" rather than failing.
    const AppoitmentModel first = list.value(0);
    return QStringList{QString::number(list.size()), textOf(first.customerName),
                       textOf(first.status), textOf(first.userName)}
        .join(u'|');
}

QString describe(const QList<Customer> &list)
{
    // The last record is read at size − 1. On an empty list that index is -1, which value also
    // turns into a default record.
    return QStringList{QString::number(list.size()), textOf(list.value(0).shortName),
                       textOf(list.value(list.size() - 1).city)}
        .join(u'|');
}

QString describe(const QJsonObject &object)
{
    // QJsonObject keeps its keys sorted, so the compact text is stable: customer 905 reads
    // {"id":905,"phones":[],"short_name":…} whatever order the answer had.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString describe(const QList<Statie> &list)
{
    return QStringList{QString::number(list.size()), textOf(list.value(0).shortName),
                       textOf(list.value(0).fullName)}
        .join(u'|');
}

QString describe(const QList<City> &list)
{
    return QStringList{QString::number(list.size()), textOf(list.value(0).id),
                       textOf(list.value(list.size() - 1).name)}
        .join(u'|');
}

QString describe(const QList<Mymaterial> &list)
{
    return QStringList{QString::number(list.size()), textOf(list.value(0).name),
                       textOf(list.value(list.size() - 1).minimumQuantity)}
        .join(u'|');
}

QString describe(const QList<SalePerProfessional> &list)
{
    return QStringList{QString::number(list.size()), textOf(list.value(0).professionalName),
                       textOf(list.value(0).productsServicesTotal),
                       textOf(list.value(list.size() - 1).salesCount)}
        .join(u'|');
}

// The describe overload is picked by the call's result type at compile time. Every call thus
// becomes a Task<QString> that fits the one Call column.
template <class T> QCoro::Task<QString> described(QCoro::Task<T> call)
{
    co_return describe(co_await call);
}

QDateTime local(int day, int hour, int minute, int second = 0, int millisecond = 0)
{
    // Local wall-clock times. With the zone set in initTestCase, they reach the query unchanged
    // only if the call doesn't convert them.
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute, second, millisecond));
}

WallClock wallClock(int day, int hour, int minute)
{
    return {QDate(2024, 5, day), QTime(hour, minute)};
}

// Times in UTC, which the update is expected to send with a trailing Z.
QDateTime utc(int hour, int minute)
{
    return QDateTime(QDate(2024, 3, 12), QTime(hour, minute), Qt::UTC);
}

// One call per endpoint, each with the arguments its rows expect on the wire.
namespace calls {

QCoro::Task<QString> getAppointments()
{
    return described(ApiService::getAppointments());
}

QCoro::Task<QString> getHistoryAppointment()
{
    return described(ApiService::getHistoryAppointment(1204));
}

QCoro::Task<QString> postAppointment()
{
    // A customer of std::nullopt goes out as null, and the call adds the SCHEDULED status itself.
    return described(ApiService::postAppointment(27, u"Prefere à tarde"_s, std::nullopt, 7,
                                                 wallClock(2, 9, 30), wallClock(2, 10, 15)));
}

// Berlin's clocks skip from 02:00 to 03:00 that night: the picked time goes out as picked.
QCoro::Task<QString> postAppointmentInAGap()
{
    const QDate day(2027, 3, 28);
    // The expected body keeps 02:30 and 03:00 exactly as picked, without moving them out of the
    // skipped hour.
    return described(ApiService::postAppointment(
        27, QString(), 905, 7, WallClock{day, QTime(2, 30)}, WallClock{day, QTime(3, 0)}));
}

QCoro::Task<QString> updateAppointment()
{
    // utc(16, 30) goes out as 16:30:00.000Z, the instant kept as read.
    return described(ApiService::updateAppointment(1204, 27, QString(), 905, u"CONFIRMED"_s, 7,
                                                   utc(16, 30), utc(17, 30)));
}

QCoro::Task<QString> getCustomers()
{
    // A search holding a space, &, =, # and ?, none of which may split the query. The expected raw
    // query encodes them as %20, %26, %3D, %23 and %3F, and ã as %C3%A3.
    return described(ApiService::getCustomers(u"Sã &b=c#d?"_s));
}

QCoro::Task<QString> getCustomerById()
{
    return described(ApiService::getCustomerById(905));
}

QCoro::Task<QString> postCustumers()
{
    return described(ApiService::postCustumers(
        u"Mariana Azevedo"_s, u"12345678909"_s, u"(11) 98765-4321"_s, u"mariana@exemplo.com.br"_s,
        3550308, 26, u"Avenida Paulista"_s, u"01310100"_s, u"Bela Vista"_s, 1578, u"Apto 42"_s));
}

QCoro::Task<QString> updateCustomers()
{
    // An empty email and zero city, state and number still go out: as an email address of "" and
    // ids of 0.
    return described(ApiService::updateCustomers(
        911, u"Thiago Barros"_s, u"98765432100"_s, u"(11) 91234-5678"_s, QString(), 0, 0,
        u"Rua Barão de Jaguara"_s, u"13015002"_s, u"Centro"_s, 0, QString()));
}

QCoro::Task<QString> getState()
{
    return described(ApiService::getState());
}

QCoro::Task<QString> getCity()
{
    return described(ApiService::getCity(26));
}

QCoro::Task<QString> getMymaterials()
{
    return described(ApiService::getMymaterials());
}

QCoro::Task<QString> postMaterials()
{
    return described(ApiService::postMaterials(u"Toalhas de rosto"_s, 40, 20));
}

QCoro::Task<QString> postAdjusts()
{
    // The operator goes out as the string "false", as passed, and the call adds status DONE.
    return described(ApiService::postAdjusts(31, u"Quebra"_s, u"false"_s, 2));
}

QCoro::Task<QString> getSalesPerProfessional()
{
    // The end of the range first, as the report screen passes it.
    return described(
        ApiService::getSalesPerProfessional(local(31, 23, 59, 59, 250), local(1, 0, 0)));
}

} // namespace calls

// One row of the table. accepted is the status the fake answers with, the one success status the
// call takes. answer is the body served then, and result the text that describe must give for it.
struct Endpoint
{
    const char *name;
    Call call;
    QByteArray method;
    QString path;
    QByteArray rawQuery;
    QByteArray body;
    int accepted;
    QByteArray answer;
    QString result;
};

QByteArray fixtureBytes(const QString &name)
{
    // Fixtures are parsed and serialized again, so their bytes reach the call as Qt's indented
    // JSON rather than as the file holds them.
    return testing::fixture(name).toJson();
}

QList<Endpoint> endpoints()
{
    // The body the write calls get back. Their result text is "true" whatever it holds.
    const QByteArray accepted = R"({"messages": []})";
    // Raw strings can't hold escapes, so accented letters in the expected bodies are spliced in as
    // separate UTF-8 byte literals. That is how the calls must encode their JSON.
    return {
        {"getAppointments", calls::getAppointments, "GET", u"/appointments"_s, "", "", 200,
         fixtureBytes(u"appointments.json"_s), u"3|Mariana Azevedo|SCHEDULED|-"_s},
        {"getHistoryAppointment", calls::getHistoryAppointment, "GET",
         u"/appointments/1204/history"_s, "", "", 200,
         R"([{"id": 1204, "user_name": "Ana Lima", "changes_to_text": "<p>Status</p>",
              "created_at": "2024-03-10T09:15:22.481-03:00"}])",
         u"1|-|-|Ana Lima"_s},
        {"postAppointment at 09:30, without a customer", calls::postAppointment, "POST",
         u"/appointments"_s, "",
         R"({"appointment":{"professional_id":27,"note":"Prefere )"
         "\xc3\xa0"
         R"( tarde","customer_id":null,"status":"SCHEDULED","service_id":7,)"
         R"("started_at":"2024-05-02T09:30:00.000","ended_at":"2024-05-02T10:15:00.000"}})",
         200, accepted, u"true"_s},
        {"postAppointment at a time the computer's zone skips", calls::postAppointmentInAGap,
         "POST", u"/appointments"_s, "",
         R"({"appointment":{"professional_id":27,"note":"","customer_id":905,"status":"SCHEDULED",)"
         R"("service_id":7,"started_at":"2027-03-28T02:30:00.000","ended_at":"2027-03-28T03:00:00.000"}})",
         200, accepted, u"true"_s},
        {"updateAppointment with the instants it was read with", calls::updateAppointment, "PUT",
         u"/appointments/1204"_s, "",
         R"({"appointment":{"professional_id":27,"note":"","customer_id":905,)"
         R"("status":"CONFIRMED","service_id":7,)"
         R"("started_at":"2024-03-12T16:30:00.000Z","ended_at":"2024-03-12T17:30:00.000Z"}})",
         200, accepted, u"true"_s},
        {"getCustomers", calls::getCustomers, "GET", u"/cms/v1/contacts/list"_s,
         "search=S%C3%A3%20%26b%3Dc%23d%3F", "", 200, fixtureBytes(u"customers.json"_s),
         u"2|Mariana Azevedo|3509502"_s},
        {"getCustomerById", calls::getCustomerById, "GET", u"/cms/v1/contacts/905"_s, "", "", 200,
         R"({"content": {"id": 905, "short_name": "Mariana Azevedo", "phones": []}})",
         uR"({"id":905,"phones":[],"short_name":"Mariana Azevedo"})"_s},
        {"postCustumers", calls::postCustumers, "POST", u"/cms/v1/contacts"_s, "",
         R"({"short_name":"Mariana Azevedo","full_name":"Mariana Azevedo",)"
         R"("federal_tax_id":"12345678909","phones":[{"number":"(11) 98765-4321"}],)"
         R"("emails":[{"address":"mariana@exemplo.com.br"}],"city_id":3550308,"state_id":26,)"
         R"("country_id":1,"address":"Avenida Paulista","zip":"01310100",)"
         R"("neighborhood":"Bela Vista","address_number":1578,"complement":"Apto 42"})",
         201, accepted, u"true"_s},
        {"updateCustomers with an empty city, state and number", calls::updateCustomers, "PUT",
         u"/cms/v1/contacts/911"_s, "",
         R"({"id":911,"short_name":"Thiago Barros","full_name":"Thiago Barros",)"
         R"("federal_tax_id":"98765432100","phones":[{"number":"(11) 91234-5678"}],)"
         R"("emails":[{"address":""}],"city_id":0,"state_id":0,"country_id":1,)"
         R"("address":"Rua Bar)"
         "\xc3\xa3"
         R"(o de Jaguara","zip":"13015002","neighborhood":"Centro","address_number":0,)"
         R"("complement":""})",
         200, accepted, u"true"_s},
        {"getState", calls::getState, "GET", u"/cms/v1/states/list"_s, "country_id=1", "", 200,
         R"({"content": [{"id": 26, "short_name": "SP", "full_name": "Sao Paulo"},
                         {"id": 19, "short_name": "RJ", "full_name": "Rio de Janeiro"}]})",
         u"2|SP|Sao Paulo"_s},
        {"getCity", calls::getCity, "GET", u"/cms/v1/cities/list"_s, "state_id=26", "", 200,
         R"({"content": [{"id": 3550308, "name": "Sao Paulo"},
                         {"id": 3509502, "name": "Campinas"}]})",
         u"2|3550308|Campinas"_s},
        {"getMymaterials", calls::getMymaterials, "GET", u"/materials"_s, "", "", 200,
         fixtureBytes(u"materials.json"_s), u"3|Luvas descartáveis (caixa com 100)|20"_s},
        {"postMaterials", calls::postMaterials, "POST", u"/materials"_s, "",
         R"({"material":{"name":"Toalhas de rosto","initial_quantity":40,"minimum_quantity":20}})",
         200, accepted, u"true"_s},
        {"postAdjusts", calls::postAdjusts, "POST", u"/cms/v1/adjusts/31"_s, "",
         R"({"id":31,"reason":"Quebra","operator":"false","quantity":2,"status":"DONE"})", 201,
         accepted, u"true"_s},
        {"getSalesPerProfessional", calls::getSalesPerProfessional, "GET",
         u"/reports/sales_per_professional"_s,
         "start_date=2024-05-01%2000%3A00%3A00.000&end_date=2024-05-31%2023%3A59%3A59.250", "", 200,
         fixtureBytes(u"sales_per_professional.json"_s), u"2|Juliana Prado|2270.5|6"_s},
    };
}

// The call's result text; a failure fails the test instead of leaving the event loop waiting.
QString resultOf(const Call &call)
{
    // Stays empty if the call fails.
    QString result;
    auto keep = [](QCoro::Task<QString> task, QString *into) -> QCoro::Task<bool> {
        *into = co_await task;
        co_return true;
    };
    // failureOf reports only an error, so keep copies the text into result before finishing. On
    // failure "failed" is returned, a text no row expects.
    const std::optional<ApiError> failure = testing::failureOf(keep(call(), &result));
    if (failure)
        qWarning("The call failed: %s", failure->what());
    return failure ? u"failed"_s : result;
}

FakeBackend::Answer answerOf(int status, const QByteArray &body,
                             const QByteArray &contentType = "application/json; charset=utf-8")
{
    // The default content type declares UTF-8. Rows that test charset handling pass their own.
    return FakeBackend::Answer{status, body, contentType, {}};
}

} // namespace

// Registered so these types can be columns of the QTest data tables.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(pdv::testing::FakeBackend::Answer)
Q_DECLARE_METATYPE(pdv::ApiError::Kind)

class BackOfficeApiTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sendsTheRequestAndReadsTheAnswer_data();
    void sendsTheRequestAndReadsTheAnswer();
    void failsWithTheErrorValueOnAnyOtherStatus_data();
    void failsWithTheErrorValueOnAnyOtherStatus();
    void failsOfItsOwnKindOnAnUnreadableAnswer_data();
    void failsOfItsOwnKindOnAnUnreadableAnswer();
    void decodesTheAnswerAsTheEndpointSays_data();
    void decodesTheAnswerAsTheEndpointSays();
};

// Set before any test runs, so every call in every row sees the same zone.
void BackOfficeApiTest::initTestCase()
{
    // A zone away from UTC, so that a time converted on its way out shows in the texts.
    qputenv("TZ", "<-03>3");
}

void BackOfficeApiTest::sendsTheRequestAndReadsTheAnswer_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("rawQuery");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("result");
    // One row per endpoint, named as in the table.
    for (const Endpoint &endpoint : endpoints()) {
        QTest::newRow(endpoint.name)
            << endpoint.call << endpoint.method << endpoint.path << endpoint.rawQuery
            << endpoint.body << endpoint.accepted << endpoint.answer << endpoint.result;
    }
}

void BackOfficeApiTest::sendsTheRequestAndReadsTheAnswer()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, rawQuery);
    QFETCH(QByteArray, body);
    QFETCH(int, accepted);
    QFETCH(QByteArray, answer);
    QFETCH(QString, result);
    testing::ApiTestEnvironment environment;
    // One answer is queued. The call must make exactly one request, matching the table's method,
    // path, raw query and body byte for byte.
    environment.backend.enqueue(FakeBackend::json(accepted, answer));

    QCOMPARE(resultOf(call), result);
    QCOMPARE(environment.backend.requests().size(), 1);
    const FakeBackend::Request &request = environment.backend.lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, path);
    QCOMPARE(request.rawQuery, rawQuery);
    QCOMPARE(request.body, body);
}

void BackOfficeApiTest::failsWithTheErrorValueOnAnyOtherStatus_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<FakeBackend::Answer>("answer");
    QTest::addColumn<ApiError::Kind>("kind");
    QTest::addColumn<QJsonValue>("value");

    // The redirect carries a Location header. The single request expected shows it isn't followed,
    // and its body's messages become the error.
    FakeBackend::Answer redirect = answerOf(302, R"({"messages": "moved"})");
    redirect.headers.append(std::pair<QByteArray, QByteArray>("Location", "/elsewhere"));
    // Message bytes in ISO-8859-1 with that charset declared. The error text must be read with it,
    // even for endpoints whose success answers are read as UTF-8.
    const FakeBackend::Answer latin1Message = answerOf(
        422, "{\"messages\": \"Cart\xe3o inv\xe1lido\"}", "application/json; charset=iso-8859-1");
    for (const Endpoint &endpoint : endpoints()) {
        // Each row's name is the endpoint's name plus the case, so all 90 rows, fifteen endpoints
        // times six cases, say both.
        const QByteArray name = endpoint.name;
        // Each endpoint takes one success status only, so the other of 200 and 201 fails with the
        // messages array as its value.
        const int otherSuccess = endpoint.accepted == 200 ? 201 : 200;
        QTest::newRow((name + ": the other success status").constData())
            << endpoint.call << answerOf(otherSuccess, R"({"messages": ["Tente de novo"]})")
            << ApiError::Kind::Value << QJsonValue(QJsonArray{u"Tente de novo"_s});
        QTest::newRow((name + ": a redirect, not followed").constData())
            << endpoint.call << redirect << ApiError::Kind::Value << QJsonValue(u"moved"_s);
        // The value under messages is kept as it is, here an object.
        QTest::newRow((name + ": a map under messages").constData())
            << endpoint.call << answerOf(500, R"({"messages": {"base": ["falhou"]}})")
            << ApiError::Kind::Value
            << QJsonValue(QJsonObject{{u"base"_s, QJsonArray{u"falhou"_s}}});
        QTest::newRow((name + ": messages in the declared charset").constData())
            << endpoint.call << latin1Message << ApiError::Kind::Value
            << QJsonValue(u"Cartão inválido"_s);
        // A body that isn't JSON, or JSON without "messages", fails with the call's own kind and
        // no value.
        QTest::newRow((name + ": an error page that is not JSON").constData())
            << endpoint.call << answerOf(502, "<html>Bad Gateway</html>", "text/html")
            << ApiError::Kind::Own << QJsonValue();
        QTest::newRow((name + ": no messages key").constData())
            << endpoint.call << answerOf(400, R"({"message": "falhou"})") << ApiError::Kind::Own
            << QJsonValue();
    }
}

void BackOfficeApiTest::failsWithTheErrorValueOnAnyOtherStatus()
{
    QFETCH(Call, call);
    QFETCH(FakeBackend::Answer, answer);
    QFETCH(ApiError::Kind, kind);
    QFETCH(QJsonValue, value);
    testing::ApiTestEnvironment environment;
    environment.backend.enqueue(answer);

    const std::optional<ApiError> failure = testing::failureOf(call());
    QVERIFY(failure);
    QCOMPARE(failure->kind(), kind);
    // Own errors carry no value to compare.
    if (kind == ApiError::Kind::Value)
        QCOMPARE(failure->value(), value);
    // Exactly one request, which also shows the redirect wasn't followed.
    QCOMPARE(environment.backend.requests().size(), 1);
}

void BackOfficeApiTest::failsOfItsOwnKindOnAnUnreadableAnswer_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<FakeBackend::Answer>("answer");
    const QByteArray latin1 = "application/json; charset=iso-8859-1";
    // Appointment and history records carry a creation time. The wrong-id rows include a
    // well-formed one, so they fail only on the id.
    const QByteArray createdAt = R"("created_at": "2024-03-10T09:15:22.481-03:00")";

    // Each row bends one readable shape: appointments under "appointments", history as a bare
    // list, contacts under content.contacts, a single contact as an object under content, states
    // and cities as lists under content, materials under "materials" and sales under
    // "professionals".
    QTest::newRow("getAppointments: not JSON")
        << Call(calls::getAppointments) << answerOf(200, "<html></html>", "text/html");
    QTest::newRow("getAppointments: the list under content")
        << Call(calls::getAppointments) << answerOf(200, R"({"content": {"appointments": []}})");
    QTest::newRow("getAppointments: a map, not a list")
        << Call(calls::getAppointments) << answerOf(200, R"({"appointments": {}})");
    // An id given as a string, or as 1.5, is refused rather than converted, so ids must be whole
    // JSON numbers.
    QTest::newRow("getAppointments: an id of the wrong kind")
        << Call(calls::getAppointments)
        << answerOf(200, R"({"appointments": [{"id": "1204", )" + createdAt + "}]}");
    QTest::newRow("getHistoryAppointment: a map, not a list")
        << Call(calls::getHistoryAppointment) << answerOf(200, R"({"appointments": []})");
    QTest::newRow("getHistoryAppointment: an id of the wrong kind")
        << Call(calls::getHistoryAppointment)
        << answerOf(200, R"([{"id": 1.5, )" + createdAt + "}]");
    QTest::newRow("getCustomers: contacts outside content")
        << Call(calls::getCustomers) << answerOf(200, R"({"contacts": []})");
    QTest::newRow("getCustomers: content without contacts")
        << Call(calls::getCustomers) << answerOf(200, R"({"content": []})");
    QTest::newRow("getCustomers: a name of the wrong kind")
        << Call(calls::getCustomers)
        << answerOf(200, R"({"content": {"contacts": [{"short_name": 7}]}})");
    // These endpoints read UTF-8 whatever the header says. A lone ISO-8859-1 byte is then
    // malformed and fails the call even with the charset declared.
    QTest::newRow("getCustomers: malformed UTF-8 whatever the header says")
        << Call(calls::getCustomers)
        << answerOf(200, "{\"content\": {\"contacts\": [{\"short_name\": \"Jo\xe3o\"}]}}", latin1);
    QTest::newRow("getCustomerById: no content")
        << Call(calls::getCustomerById) << answerOf(200, R"({"messages": []})");
    // A null content fails just as an absent one does.
    QTest::newRow("getCustomerById: a null content")
        << Call(calls::getCustomerById) << answerOf(200, R"({"content": null})");
    QTest::newRow("getCustomerById: a list, not a map")
        << Call(calls::getCustomerById) << answerOf(200, R"({"content": [905]})");
    QTest::newRow("getState: the list under another key")
        << Call(calls::getState) << answerOf(200, R"({"states": []})");
    QTest::newRow("getState: a map, not a list")
        << Call(calls::getState) << answerOf(200, R"({"content": {"id": 26}})");
    QTest::newRow("getState: malformed UTF-8 whatever the header says")
        << Call(calls::getState)
        << answerOf(200, "{\"content\": [{\"full_name\": \"S\xe3o Paulo\"}]}", latin1);
    QTest::newRow("getCity: a bare list")
        << Call(calls::getCity) << answerOf(200, R"([{"id": 3550308}])");
    QTest::newRow("getCity: an id of the wrong kind")
        << Call(calls::getCity) << answerOf(200, R"({"content": [{"id": "3550308"}]})");
    QTest::newRow("getMymaterials: the list under content")
        << Call(calls::getMymaterials) << answerOf(200, R"({"content": {"materials": []}})");
    QTest::newRow("getMymaterials: an element that is not a map")
        << Call(calls::getMymaterials) << answerOf(200, R"({"materials": [7]})");
    QTest::newRow("getSalesPerProfessional: the list under another key")
        << Call(calls::getSalesPerProfessional) << answerOf(200, R"({"sales": []})");
    // A count given as a string is refused.
    QTest::newRow("getSalesPerProfessional: a count of the wrong kind")
        << Call(calls::getSalesPerProfessional)
        << answerOf(200, R"({"professionals": [{"sales_count": "14"}]})");
}

void BackOfficeApiTest::failsOfItsOwnKindOnAnUnreadableAnswer()
{
    QFETCH(Call, call);
    QFETCH(FakeBackend::Answer, answer);
    testing::ApiTestEnvironment environment;
    environment.backend.enqueue(answer);

    const std::optional<ApiError> failure = testing::failureOf(call());
    QVERIFY(failure);
    QCOMPARE(failure->kind(), ApiError::Kind::Own);
}

void BackOfficeApiTest::decodesTheAnswerAsTheEndpointSays_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<FakeBackend::Answer>("answer");
    QTest::addColumn<QString>("result");
    const QByteArray latin1 = "application/json; charset=iso-8859-1";
    const QByteArray createdAt = R"("created_at": "2024-03-10T09:15:22.481-03:00")";

    // Declared decoding: the bytes are ISO-8859-1 because the header says so.
    QTest::newRow("getAppointments: declared")
        << Call(calls::getAppointments)
        << answerOf(200,
                    "{\"appointments\": [{\"customer_name\": \"Jo\xe3o\", " + createdAt + "}]}",
                    latin1)
        << u"1|João|-|-"_s;
    // A bare list of history entries is decoded with the declared charset too.
    QTest::newRow("getHistoryAppointment: declared")
        << Call(calls::getHistoryAppointment)
        << answerOf(200, "[{\"user_name\": \"Jos\xe9\", " + createdAt + "}]", latin1)
        << u"1|-|-|José"_s;
    QTest::newRow("getMymaterials: declared")
        << Call(calls::getMymaterials)
        << answerOf(200, "{\"materials\": [{\"name\": \"Papel alum\xednio\"}]}", latin1)
        << u"1|Papel alumínio|-"_s;
    // The literal is split after \xfa because a hex escape takes every hex digit that follows, and
    // the name's c would join it.
    QTest::newRow("getSalesPerProfessional: declared")
        << Call(calls::getSalesPerProfessional)
        << answerOf(200,
                    "{\"professionals\": [{\"professional_name\": \"L\xfa"
                    "cia\"}]}",
                    latin1)
        << u"1|Lúcia|-|-"_s;
    // UTF-8 decoding: the same header, but the bytes are read as UTF-8 all the same.
    QTest::newRow("getCustomers: UTF-8")
        << Call(calls::getCustomers)
        << answerOf(200, "{\"content\": {\"contacts\": [{\"short_name\": \"Jo\xc3\xa3o\"}]}}",
                    latin1)
        << u"1|João|-"_s;
    // A single contact is read the same way and described as its sorted compact JSON, so only
    // short_name shows.
    QTest::newRow("getCustomerById: UTF-8")
        << Call(calls::getCustomerById)
        << answerOf(200, "{\"content\": {\"short_name\": \"Jo\xc3\xa3o\"}}", latin1)
        << uR"({"short_name":"João"})"_s;
    QTest::newRow("getState: UTF-8")
        << Call(calls::getState)
        << answerOf(
               200,
               "{\"content\": [{\"short_name\": \"SP\", \"full_name\": \"S\xc3\xa3o Paulo\"}]}",
               latin1)
        << u"1|SP|São Paulo"_s;
    QTest::newRow("getCity: UTF-8")
        << Call(calls::getCity)
        << answerOf(200, "{\"content\": [{\"id\": 3550308, \"name\": \"S\xc3\xa3o Paulo\"}]}",
                    latin1)
        << u"1|3550308|São Paulo"_s;
}

void BackOfficeApiTest::decodesTheAnswerAsTheEndpointSays()
{
    QFETCH(Call, call);
    QFETCH(FakeBackend::Answer, answer);
    QFETCH(QString, result);
    testing::ApiTestEnvironment environment;
    environment.backend.enqueue(answer);

    // The same describe texts as the success table are used, so a wrong decoding shows as other
    // letters in the name.
    QCOMPARE(resultOf(call), result);
}

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(BackOfficeApiTest)
#include "tst_api_back_office.moc"
