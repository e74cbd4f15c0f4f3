/*
 * Tests the account calls of the API service against a fake backend: sign-in, its failures and
 * answer encodings, and the password and unit requests. Each test builds a fresh
 * ApiTestEnvironment and, for sign-in, first seeds the signed-in state of an earlier user, so that
 * what sign-in overwrites or leaves shows afterwards. It then routes or queues the backend's
 * answers and runs the call to its end. Last it checks the requests the backend saw and the state
 * left behind. Sign-in is expected to send its own request and then three list loads, products,
 * services and users, in that order.
 */
#include "app/models/adapters/record_adapters.h"
#include "services/api/api_service.h"
#include "services/storage/signed_in_state.h"
#include "services/storage/storage_service.h"
#include "services/storage/store_layer.h"
#include "support/api_test_environment.h"
#include "support/fixtures.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// Serves the sign-in fixture after letting change edit its "content" object; an empty change
// leaves the fixture as it is. QJsonObject hands out copies, so the edited content has to be
// inserted back before the answer is serialized compactly.
QByteArray signInAnswer(const std::function<void(QJsonObject &content)> &change = {})
{
    QJsonObject answer = testing::fixture(u"signin.json"_s).object();
    QJsonObject content = answer.value("content"_L1).toObject();
    if (change)
        change(content);
    answer.insert("content"_L1, content);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// Takes content by value and returns the copy with its "user" object edited and put back. Callers
// therefore assign the result, as in c = withUser(c, …).
QJsonObject withUser(QJsonObject content, const std::function<void(QJsonObject &user)> &change)
{
    QJsonObject user = content.value("user"_L1).toObject();
    change(user);
    content.insert("user"_L1, user);
    return content;
}

// The catalogue the three list loads of sign-in read.
void serveCatalogue(FakeBackend &backend)
{
    // Each list load answers 200 with its fixture. A test that needs another answer on one of
    // these paths registers it after this call and expects that later route to be served.
    backend.on("GET", u"/cms/v1/products/list"_s,
               FakeBackend::json(200, testing::fixtureBytes(u"products.json"_s)));
    backend.on("GET", u"/cms/v1/services/list"_s,
               FakeBackend::json(200, testing::fixtureBytes(u"services.json"_s)));
    backend.on("GET", u"/cms/v1/users/list"_s,
               FakeBackend::json(200, testing::fixtureBytes(u"users.json"_s)));
}

// A state of an earlier user, to see what sign-in overwrites.
void earlierUser()
{
    // Token "old-token" and unit 3 are what the sign-in request itself must carry in its headers.
    // They are also what a failed sign-in must leave in place.
    SignedInState::setAuthToken(u"old-token"_s);
    SignedInState::setCompanyId(3);
    SignedInState::setOperatorId(9);
    SignedInState::setOperatorPhoto(u"https://cdn.example.com.br/old.jpg"_s);
    // One default product, and no services or professionals. After a call, more than one product,
    // or any service at all, therefore shows that sign-in stored new lists.
    SignedInState::setProducts({Product{}});
    SignedInState::setServices({});
    SignedInState::setProfessionals({});
}

// Products whose names and prices stretch what the store keeps: long names with "&",
// accents and quotes, prices in the thousands, the stock in each of its forms.
QJsonArray stretchingProducts()
{
    const QString longName =
        u"Kit \"Ação & Reação\" — shampoo, condicionador e máscara de hidratação "_s
        u"profunda com óleo de açaí, manteiga de karité e pantenol; frasco 1 L & refil 500 mL "_s
        u"(edição 'coleção' de inverno) nº 12"_s;
    QJsonArray products;
    // Forty products with ids 90001 to 90040. The remainders of the id pick each variant, so every
    // form turns up several times.
    for (int id = 1; id <= 40; ++id) {
        QJsonValue available;
        // The stock cycles through three JSON forms. Remainder 0 gives a string (id 3 → "3.350"),
        // remainder 1 an integer (id 1 → 7), remainder 2 a fractional number (id 2 → 2.25).
        if (id % 3 == 0)
            available = u"%1.350"_s.arg(id);
        else if (id % 3 == 1)
            available = id * 7;
        else
            available = id + 0.25;
        // The price is 1000·id + 999 with id % 100 as two-digit decimals, so id 5 → "5999.05". Odd
        // ids get origin 0 and even ones 2. Every fourth id weighs on the scale and is sold by KG.
        // Every fifth has a null photo, while the others carry a URL with quotes and "&" in its
        // query.
        products.append(QJsonObject{
            {"id"_L1, 90000 + id},
            {"origin_id"_L1, id % 2 ? 0 : 2},
            {"available"_L1, available},
            {"capture_weight_on_scale"_L1, id % 4 == 0},
            {"name"_L1, u"%1 %2"_s.arg(longName).arg(id)},
            {"amount"_L1, u"%1.%2"_s.arg(1000 * id + 999).arg(id % 100, 2, 10, QChar(u'0'))},
            {"photos"_L1,
             id % 5 ? QJsonValue(u"https://cdn.example.com.br/p/%1.jpg?s=a&b=\"c\""_s.arg(id))
                    : QJsonValue()},
            {"cfop"_L1, u"5405"_s},
            {"ncm_id"_L1, u"33051000"_s},
            {"csosn_id"_L1, u"500"_s},
            {"pis_id"_L1, u"49"_s},
            {"cofins_id"_L1, u"49"_s},
            {"unit_id"_L1, id % 4 ? u"UN"_s : u"KG"_s},
        });
    }
    return products;
}

// The store as the next run of the program opens it, from the same folder.
void restartTheStore()
{
    storage::Store &store = StorageService::storage();
    // The folder is the one holding the store's frames file, so the reopened store reads what this
    // run wrote.
    const QString folder = QFileInfo(store.framesPath()).absolutePath();
    storage::StoreLayer &layer = storage::StoreLayer::instance();
    // Reset, then the record adapters, then init and open, in that order. After this, products()
    // has to come from the reopened store.
    layer.reset();
    registerRecordAdapters(layer);
    layer.init(folder);
    layer.open(QString::fromLatin1(StorageService::storeName));
}

} // namespace

class ApiAccountTest : public QObject
{
    Q_OBJECT

private slots:
    // The sign-in request goes out with the earlier user's token and unit, and the three list
    // loads after it carry the new ones. That order shows the token and unit are stored before the
    // lists are fetched.
    void signInSendsTheEarlierHeadersThenStoresEverything()
    {
        testing::ApiTestEnvironment env;
        earlierUser();
        serveCatalogue(env.backend);
        env.backend.on("POST", u"/auth/v1/authentications/signin"_s,
                       FakeBackend::json(201, signInAnswer()));

        // waitFor runs the event loop until the sign-in task ends. The quote in the password
        // checks that the JSON body escapes it.
        QVERIFY(QCoro::waitFor(ApiService::signin(u"marina@studioipe.com.br"_s, u"s3nh@\"x"_s)));

        const QList<FakeBackend::Request> &requests = env.backend.requests();
        // The sign-in plus the three list loads, and no other request.
        QCOMPARE(requests.size(), 4);
        const QByteArray body =
            "{\"email\":\"marina@studioipe.com.br\",\"password\":\"s3nh@\\\"x\"}";
        QCOMPARE(requests[0].body, body);
        QCOMPARE(requests[0].headers.value("authorization"), QByteArray("old-token"));
        QCOMPARE(requests[0].headers.value("x-company-id"), QByteArray("3"));
        // The list loads already carry the new token and unit.
        for (int i = 1; i < 4; ++i) {
            // The new token is the one from the answer, checked here only by its prefix. 12 is the
            // unit the answer's user brings in place of the earlier 3.
            QVERIFY(requests[i].headers.value("authorization").startsWith("eyJ"));
            QCOMPARE(requests[i].headers.value("x-company-id"), QByteArray("12"));
        }
        QCOMPARE(requests[1].path, u"/cms/v1/products/list"_s);
        QCOMPARE(requests[2].path, u"/cms/v1/services/list"_s);
        QCOMPARE(requests[3].path, u"/cms/v1/users/list"_s);

        // Everything the answer and the three lists carry now sits in the signed-in state,
        // replacing the earlier user's operator 9 and unit 3.
        QVERIFY(SignedInState::authToken()->startsWith("eyJ"_L1));
        QCOMPARE(SignedInState::company()->state, std::optional<QString>(u"SP"_s));
        QCOMPARE(SignedInState::companyId(), std::optional<qint64>(12));
        QCOMPARE(SignedInState::companies()->size(), 2);
        QCOMPARE(SignedInState::operatorId(), std::optional<qint64>(41));
        QCOMPARE(SignedInState::operatorName(),
                 std::optional<QString>(u"Marina Albuquerque Teixeira"_s));
        QCOMPARE(SignedInState::pickupID(), std::optional<qint64>(7));
        QCOMPARE(SignedInState::complementID(), std::optional<qint64>(8));
        QVERIFY(!SignedInState::products()->isEmpty());
        QVERIFY(!SignedInState::services()->isEmpty());
        QVERIFY(!SignedInState::professionals()->isEmpty());
    }

    // What sign-in stores of the catalogue reads back whole, in the same run and in the next
    // one: every field a product record keeps.
    void signInKeepsEveryProductOfTheCatalogue_data()
    {
        QTest::addColumn<bool>("restarted");
        QTest::newRow("after the sign-in") << false;
        QTest::newRow("after a restart from the store") << true;
    }

    // The products route set after serveCatalogue serves the forty stretching products. Each of
    // them must read back equal from the state, both in this run and after the store is reopened
    // from its folder.
    void signInKeepsEveryProductOfTheCatalogue()
    {
        QFETCH(bool, restarted);
        testing::ApiTestEnvironment env;
        earlierUser();
        serveCatalogue(env.backend);
        const QJsonArray catalogue = stretchingProducts();
        env.backend.on("GET", u"/cms/v1/products/list"_s,
                       FakeBackend::json(200, QJsonDocument(QJsonObject{{"content"_L1, catalogue}})
                                                  .toJson(QJsonDocument::Compact)));
        env.backend.on("POST", u"/auth/v1/authentications/signin"_s,
                       FakeBackend::json(201, signInAnswer()));

        QVERIFY(QCoro::waitFor(ApiService::signin(u"marina@studioipe.com.br"_s, u"senha"_s)));
        if (restarted)
            restartTheStore();

        const std::optional<QList<Product>> stored = SignedInState::products();
        QVERIFY(stored);
        QCOMPARE(stored->size(), catalogue.size());
        // Records are compared as JSON, in the catalogue's order, so a field lost, reordered or
        // rounded in storage shows as a difference.
        for (qsizetype at = 0; at < catalogue.size(); ++at) {
            Product expected = Product::fromJson(catalogue.at(at).toObject());
            // The weigh-on-scale flag is not a field of the stored record.
            expected.captureWeightOnScale.reset();
            QCOMPARE(stored->at(at).toJson(), expected.toJson());
        }
        QVERIFY(!SignedInState::services()->isEmpty());
        // The users fixture is served unchanged, so the number of professionals stored must equal
        // its content's length.
        QCOMPARE(SignedInState::professionals()->size(),
                 testing::fixture(u"users.json"_s).object().value("content"_L1).toArray().size());
    }

    // Each row pairs an answer to the sign-in with the state expected after it. Operator 9 and
    // "old-token" are the earlier user's values, meaning nothing was stored, while a token of
    // "new" is checked by its prefix instead of exactly.
    void signInOutcomes_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failingList"); // the list load that fails, or none
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("token");     // after the call
        QTest::addColumn<qint64>("operatorId"); // after the call, -1 for absent
        QTest::addColumn<bool>("photo");        // the photo after the call is present
        QTest::addColumn<bool>("newProducts");
        QTest::addColumn<bool>("newServices");

        const QByteArray ok = signInAnswer();
        // Sign-in takes only 201, so a 200 carrying the same good answer fails and leaves every
        // earlier value.
        QTest::newRow("status 200 is a failure")
            << ok << 200 << QString() << false << u"old-token"_s << qint64(9) << true << false
            << false;
        QTest::newRow("no token: nothing stored") << signInAnswer([](QJsonObject &c) {
            c = withUser(c, [](QJsonObject &u) { u.remove("token"_L1); });
        }) << 201 << QString() << false << u"old-token"_s
                                                  << qint64(9) << true << false << false;
        // Without default_company the call fails after the new token is stored but before the
        // operator is. That is why the token is new while the operator stays 9.
        QTest::newRow("no unit: fails after the token") << signInAnswer([](QJsonObject &c) {
            c = withUser(c, [](QJsonObject &u) { u.remove("default_company"_L1); });
        }) << 201 << QString() << false << u"new"_s << qint64(9)
                                                        << true << false << false;
        // A missing avatar still succeeds, and it clears the earlier photo rather than keeping it.
        QTest::newRow("no avatar: stored as absent") << signInAnswer([](QJsonObject &c) {
            c = withUser(c, [](QJsonObject &u) { u.remove("avatar_url"_L1); });
        }) << 201 << QString() << true << u"new"_s << qint64(41)
                                                     << false << true << true;
        // With the service list failing, the token, operator and products are new but the services
        // stay empty. The products load has run and been kept before the services load fails, and
        // that failure fails the whole sign-in.
        QTest::newRow("the service list fails") << ok << 201 << u"/cms/v1/services/list"_s << false
                                                << u"new"_s << qint64(41) << true << true << false;
    }

    void signInOutcomes()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, failingList);
        QFETCH(bool, succeeds);
        QFETCH(QString, token);
        QFETCH(qint64, operatorId);
        QFETCH(bool, photo);
        QFETCH(bool, newProducts);
        QFETCH(bool, newServices);
        testing::ApiTestEnvironment env;
        earlierUser();
        serveCatalogue(env.backend);
        // Registered after serveCatalogue so that this path answers 500 instead of its fixture.
        if (!failingList.isEmpty())
            env.backend.on("GET", failingList,
                           FakeBackend::json(500, R"({"messages": "fora do ar"})"));
        env.backend.on("POST", u"/auth/v1/authentications/signin"_s,
                       FakeBackend::json(status, answer));

        const auto failure = testing::failureOf(ApiService::signin(u"a@b.com"_s, u"x"_s));
        QCOMPARE(!failure, succeeds);
        // The token column holds "new" for the answer's own token, checked by prefix, or else the
        // exact value expected.
        if (token == "new"_L1)
            QVERIFY(SignedInState::authToken()->startsWith("eyJ"_L1));
        else
            QCOMPARE(SignedInState::authToken(), std::optional<QString>(token));
        // An absent operator compares as -1.
        QCOMPARE(SignedInState::operatorId().value_or(-1), operatorId);
        QCOMPARE(SignedInState::operatorPhoto().has_value(), photo);
        // earlierUser left one product and no services, so more than one product, or any service,
        // means the lists were loaded again.
        QCOMPARE(SignedInState::products()->size() > 1, newProducts);
        QCOMPARE(!SignedInState::services()->isEmpty(), newServices);
    }

    void signInReadsTheAnswerInItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("latin1"); // the answer's bytes are ISO-8859-1, else UTF-8
        QTest::addColumn<bool>("succeeds");
        // Without a charset, both encodings must be read correctly.
        QTest::newRow("ISO-8859-1 without charset")
            << QByteArray("application/json") << true << true;
        QTest::newRow("UTF-8 without charset") << QByteArray("application/json") << false << true;
        QTest::newRow("ISO-8859-1 declared")
            << QByteArray("application/json; charset=ISO-8859-1") << true << true;
        QTest::newRow("UTF-8 declared")
            << QByteArray("application/json; charset=utf-8") << false << true;
        // ISO-8859-1 bytes declared as UTF-8 can't be read, so the sign-in fails and the earlier
        // token stays.
        QTest::newRow("ISO-8859-1 declared as UTF-8")
            << QByteArray("application/json; charset=utf-8") << true << false;
    }

    void signInReadsTheAnswerInItsEncoding()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(bool, latin1);
        QFETCH(bool, succeeds);
        testing::ApiTestEnvironment env;
        earlierUser();
        serveCatalogue(env.backend);
        const QString name = u"Usuário José da Conceição"_s;
        // The answer is built as UTF-8, turned into text and then encoded as the row asks. The
        // name's accented letters differ between the two encodings, so a wrong decoding shows in
        // the stored name.
        const QString text = QString::fromUtf8(signInAnswer([&name](QJsonObject &c) {
            c = withUser(c, [&name](QJsonObject &u) { u.insert("name"_L1, name); });
        }));
        env.backend.on("POST", u"/auth/v1/authentications/signin"_s,
                       {201, latin1 ? text.toLatin1() : text.toUtf8(), contentType, {}});

        const auto failure = testing::failureOf(ApiService::signin(u"a@b.com"_s, u"x"_s));
        QCOMPARE(!failure, succeeds);
        if (!succeeds) {
            QCOMPARE(SignedInState::authToken(), std::optional<QString>(u"old-token"_s));
            return;
        }
        QCOMPARE(SignedInState::operatorName(), std::optional<QString>(name));
        // The unit's name carries an accent too, so the company read from the same answer is
        // checked as well as the user.
        QCOMPARE(SignedInState::company()->name,
                 std::optional<QString>(u"Studio Ipê Beleza - Pinheiros"_s));
    }

    void accountErrorValues_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QJsonValue>("value");
        // Kinds travel through the data table as ints. A failure carries either a value read from
        // the body, a fixed text, or the call's own kind with no value.
        const int value = int(ApiError::Kind::Value);
        const int fixed = int(ApiError::Kind::FixedText);
        const int own = int(ApiError::Kind::Own);
        // forgetPassword reads its value under "error". Any other key gives the fixed text, and a
        // body that isn't a JSON object gives the own kind.
        QTest::newRow("forgot: error key")
            << u"forget"_s << QByteArray(R"({"error": "x"})") << value << QJsonValue(u"x"_s);
        QTest::newRow("forgot: other key") << u"forget"_s << QByteArray(R"({"messages": "x"})")
                                           << fixed << QJsonValue(u"Unknown error occurred."_s);
        QTest::newRow("forgot: not a map")
            << u"forget"_s << QByteArray(R"(["x"])") << own << QJsonValue();
        // changePassword reads "message", so "messages" alone gives the own kind. The unit change,
        // by contrast, reads "messages".
        QTest::newRow("change password: message")
            << u"change"_s << QByteArray(R"({"message": "Senha atual incorreta"})") << value
            << QJsonValue(u"Senha atual incorreta"_s);
        QTest::newRow("change password: only messages")
            << u"change"_s << QByteArray(R"({"messages": "x"})") << own << QJsonValue();
        QTest::newRow("unit change: messages")
            << u"company"_s << QByteArray(R"({"messages": "sem acesso"})") << value
            << QJsonValue(u"sem acesso"_s);
    }

    void accountErrorValues()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QJsonValue, value);
        testing::ApiTestEnvironment env;
        // One queued 422 answer for the one call the row makes.
        env.backend.enqueue(FakeBackend::json(422, body));
        std::optional<ApiError> failure;
        if (call == "forget"_L1)
            failure = testing::failureOf(ApiService::forgetPassword(u"a@b.com"_s));
        else if (call == "change"_L1)
            failure = testing::failureOf(ApiService::changePassword(u"old"_s, u"new"_s));
        else
            failure = testing::failureOf(ApiService::postChangeCompany(15));
        QVERIFY(failure);
        QCOMPARE(int(failure->kind()), kind);
        // Rows of the own kind have no value, so only the kind is checked for them.
        if (!value.isUndefined() && !value.isNull())
            QCOMPARE(failure->value(), value);
    }

    void accountRequests()
    {
        testing::ApiTestEnvironment env;
        // Three answers queued for the three calls in the order they are made. The last answer's
        // content is the token of the new unit.
        env.backend.enqueue(FakeBackend::json(201, "{}"));
        env.backend.enqueue(FakeBackend::json(201, "{}"));
        env.backend.enqueue(FakeBackend::json(201, R"({"content": "token-of-unit-15"})"));
        QVERIFY(QCoro::waitFor(ApiService::forgetPassword(u"a@b.com"_s)));
        QVERIFY(QCoro::waitFor(ApiService::changePassword(u"velha"_s, u"nova"_s)));
        QVERIFY(QCoro::waitFor(ApiService::postChangeCompany(15)));
        const QList<FakeBackend::Request> &requests = env.backend.requests();
        QCOMPARE(requests[0].path, u"/auth/v1/authentications/forgot_password"_s);
        QCOMPARE(requests[0].body, QByteArray(R"({"email":"a@b.com"})"));
        QCOMPARE(requests[1].path, u"/cms/v1/users/change_password"_s);
        QCOMPARE(requests[1].body, QByteArray(R"({"password":"velha","new_password":"nova"})"));
        QCOMPARE(requests[2].path, u"/cms/v1/users/change_company"_s);
        QCOMPARE(requests[2].body, QByteArray(R"({"company_id":15})"));
        // The unit change stores the answer's content as the token.
        QCOMPARE(SignedInState::authToken(), std::optional<QString>(u"token-of-unit-15"_s));
        // Signing out makes no request: the count stays at three.
        QVERIFY(QCoro::waitFor(ApiService::signout()));
        QCOMPARE(env.backend.requests().size(), 3);
    }

    void aUnitChangeWithoutTokenKeepsTheToken()
    {
        testing::ApiTestEnvironment env;
        SignedInState::setAuthToken(u"kept"_s);
        // A 201 without content: the unit change fails with its own kind and leaves the token as
        // it was.
        env.backend.enqueue(FakeBackend::json(201, R"({"messages": "ok"})"));
        const auto failure = testing::failureOf(ApiService::postChangeCompany(15));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), ApiError::Kind::Own);
        QCOMPARE(SignedInState::authToken(), std::optional<QString>(u"kept"_s));
    }
};

// Runs the tests under a core application with no GUI, which is all these API calls use.
QTEST_GUILESS_MAIN(ApiAccountTest)
#include "tst_api_account.moc"
