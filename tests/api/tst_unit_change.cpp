/*
 * Tests changeUnit, the switch of a signed-in session to another unit. signInThenChoose signs in
 * at unit 12 against a scripted FakeBackend, then replaces the catalogue routes with one-item
 * lists and scripts the change answer. A change must post company_id, then fetch products,
 * services and staff in that order with the new token and unit id. It stores the new unit's
 * identity, credentials, categories and catalogue so they survive a reopened store, without the
 * credentials appearing as plain bytes. Any refusal or failed fetch must leave the stored unit,
 * categories and catalogue as they were.
 */
#include "app/logic/unit_change.h"
#include "services/api/api_service.h"
#include "services/storage/signed_in_state.h"
#include "support/api_test_environment.h"
#include "support/fixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

const QString productsPath = u"/cms/v1/products/list"_s;
const QString servicesPath = u"/cms/v1/services/list"_s;
const QString staffPath = u"/cms/v1/users/list"_s;
const QString changePath = u"/cms/v1/users/change_company"_s;

// Credentials only unit 15 carries. The tests look for them in the stored company and check that
// their bytes do not appear in the store file.
const QString savassiSignature = u"U2F2YXNzaSBhc3NpbmF0dXJhIGRhIHNvZnR3YXJlIGhvdXNl"_s;
const QString savassiActivation = u"87654321"_s;
const QString savassiCsc = u"8D2E6F10-3A7C-4B95-B0E4-71C9A5D2F386"_s;

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The sign-in fixture with three more units beside the default one (12, categories 7 and 8):
// 15 with a fiscal identity and credentials of its own and categories 17 and 18, 16 naming no
// category, 19 naming only a withdrawal category.
QByteArray signInWithUnits()
{
    // units.at(1) is unit 15, which gets the credentials. The first unit is copied to build 16 and
    // 19, so they share its other fields.
    QJsonObject answer = testing::fixture(u"signin.json"_s).object();
    QJsonObject content = answer.value("content"_L1).toObject();
    QJsonArray units = content.value("companies"_L1).toArray();
    QJsonObject savassi = units.at(1).toObject();
    savassi.insert("sat_sign_ac"_L1, savassiSignature);
    savassi.insert("sat_activation_code"_L1, savassiActivation);
    savassi.insert("csc_token"_L1, savassiCsc);
    units.replace(1, savassi);

    QJsonObject moema = units.at(0).toObject();
    moema.insert("id"_L1, 16);
    moema.insert("name"_L1, u"Studio Ipê Beleza - Moema"_s);
    moema.insert("federal_tax_id"_L1, u"11222333000343"_s);
    // Removing both keys makes 16 a unit that names no category.
    moema.remove("pickup_category_id"_L1);
    moema.remove("complement_category_id"_L1);
    units.append(moema);

    QJsonObject tatuape = moema;
    tatuape.insert("id"_L1, 19);
    tatuape.insert("pickup_category_id"_L1, 27);
    // An explicit null, unlike 16's missing key. It must keep the current complement category too.
    tatuape.insert("complement_category_id"_L1, QJsonValue::Null);
    units.append(tatuape);

    content.insert("companies"_L1, units);
    answer.insert("content"_L1, content);
    return compact(answer);
}

// Wraps one element as {"content":[element]}, a one-item catalogue list.
QByteArray listOf(const QJsonObject &element)
{
    return compact({{"content"_L1, QJsonArray{element}}});
}

// Signs in at unit 12 with the fixture catalogue, then scripts the new unit's catalogue and
// the backend's consent, as the unit dialog finds it after storing the chosen id.
void signInThenChoose(testing::ApiTestEnvironment &env, qint64 companyId)
{
    FakeBackend &backend = env.backend;
    backend.on("POST", u"/auth/v1/authentications/signin"_s,
               FakeBackend::json(201, signInWithUnits()));
    for (const auto &[path, fixture] :
         {std::pair{productsPath, u"products.json"_s}, std::pair{servicesPath, u"services.json"_s},
          std::pair{staffPath, u"users.json"_s}}) {
        backend.on(
            "GET", path,
            FakeBackend::json(200, testing::fixture(fixture).toJson(QJsonDocument::Compact)));
    }
    QVERIFY(QCoro::waitFor(ApiService::signin(u"marina@studioipe.com.br"_s, u"x"_s)));

    backend.on("GET", productsPath,
               FakeBackend::json(200, listOf({{"id"_L1, 901}, {"name"_L1, u"Pomada Savassi"_s}})));
    backend.on("GET", servicesPath,
               FakeBackend::json(200, listOf({{"id"_L1, 902}, {"name"_L1, u"Corte Savassi"_s}})));
    backend.on("GET", staffPath,
               FakeBackend::json(200, listOf({{"id"_L1, 903}, {"name"_L1, u"Joana Savassi"_s}})));
    backend.on("POST", changePath,
               FakeBackend::json(201, R"({"content": "token-of-the-new-unit"})"));
    // Stored before the call, like the dialog does. A failed change still leaves this id in place.
    SignedInState::setCompanyId(companyId);
}

// Flushed first so the file holds everything written. An unreadable file gives empty bytes.
QByteArray storeBytes()
{
    StorageService::storage().flush();
    QFile file(StorageService::storage().framesPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The store as a new start of the program reads it.
void reopenStore()
{
    // Closing and opening the store makes later reads come from disk, not from what is held in
    // memory.
    storage::StoreLayer &layer = storage::StoreLayer::instance();
    layer.close(QString::fromLatin1(StorageService::storeName));
    layer.open(QString::fromLatin1(StorageService::storeName));
}

// A missing list gives the same empty array as an empty list, so snapshots compare either way.
template <class Model> QJsonArray asJson(const std::optional<QList<Model>> &models)
{
    QJsonArray array;
    for (const Model &model : models.value_or(QList<Model>{}))
        array.append(model.toJson());
    return array;
}

// What a failed change must leave as it found it.
struct UnitState
{
    QJsonObject company;
    std::optional<qint64> pickupID;
    std::optional<qint64> complementID;
    QJsonArray products;
    QJsonArray services;
    QJsonArray professionals;

    static UnitState stored()
    {
        return {SignedInState::company().value_or(Company{}).toJson(),
                SignedInState::pickupID(),
                SignedInState::complementID(),
                asJson(SignedInState::products()),
                asJson(SignedInState::services()),
                asJson(SignedInState::professionals())};
    }
};

} // namespace

class UnitChangeTest : public QObject
{
    Q_OBJECT

private slots:
    // Only requests after sign-in count. The three fetches must carry the token from the change
    // answer and unit 15. The stored values are checked twice, the second time after reopenStore,
    // so they must have reached disk.
    void takesTheChosenUnitsIdentityAndCatalogue()
    {
        testing::ApiTestEnvironment env;
        signInThenChoose(env, 15);
        const qsizetype signInRequests = env.backend.requests().size();

        QVERIFY(!testing::failureOf(changeUnit(15)));

        const QList<FakeBackend::Request> requests = env.backend.requests().mid(signInRequests);
        QCOMPARE(requests.size(), 4);
        QCOMPARE(requests[0].path, changePath);
        QCOMPARE(requests[0].body, QByteArray(R"({"company_id":15})"));
        QCOMPARE(requests[1].path, productsPath);
        QCOMPARE(requests[2].path, servicesPath);
        QCOMPARE(requests[3].path, staffPath);
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(requests[i].headers.value("authorization"),
                     QByteArray("token-of-the-new-unit"));
            QCOMPARE(requests[i].headers.value("x-company-id"), QByteArray("15"));
        }

        const QByteArray bytes = storeBytes();
        for (const QString &secret : {savassiSignature, savassiActivation, savassiCsc})
            QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(secret));
        for (int run = 0; run < 2; ++run) {
            const Company company = *SignedInState::company();
            QCOMPARE(company.id, std::optional<qint64>(15));
            QCOMPARE(company.name, std::optional<QString>(u"Studio Ipê Beleza - Savassi"_s));
            QCOMPARE(company.federalTaxId, std::optional<QString>(u"11222333000262"_s));
            QCOMPARE(company.stateTaxId, std::optional<QString>(u"0623456780012"_s));
            QCOMPARE(company.state, std::optional<QString>(u"MG"_s));
            QCOMPARE(company.envId, std::optional<qint64>(1));
            QCOMPARE(company.satSignAc, std::optional<QString>(savassiSignature));
            QCOMPARE(company.satActivationCode, std::optional<QString>(savassiActivation));
            QCOMPARE(company.cscToken, std::optional<QString>(savassiCsc));
            QCOMPARE(SignedInState::products()->size(), 1);
            QCOMPARE(SignedInState::products()->at(0).id, std::optional<qint64>(901));
            QCOMPARE(SignedInState::services()->size(), 1);
            QCOMPARE(SignedInState::services()->at(0).id, std::optional<qint64>(902));
            QCOMPARE(SignedInState::professionals()->size(), 1);
            QCOMPARE(SignedInState::professionals()->at(0).id, std::optional<qint64>(903));
            QCOMPARE(SignedInState::companyId(), std::optional<qint64>(15));
            reopenStore();
        }
    }

    // Categories come from the chosen unit where it names them. Otherwise unit 12's 7 and 8 are
    // kept. Unit 19 names pickup 27 with complement null, so it ends with 27 and 8.
    void takesTheUnitsCategoriesOrKeepsTheCurrentOnes_data()
    {
        QTest::addColumn<qint64>("companyId");
        QTest::addColumn<qint64>("pickupID");
        QTest::addColumn<qint64>("complementID");
        QTest::newRow("both named") << qint64(15) << qint64(17) << qint64(18);
        QTest::newRow("none named: both kept") << qint64(16) << qint64(7) << qint64(8);
        QTest::newRow("only withdrawals named, the other null")
            << qint64(19) << qint64(27) << qint64(8);
    }

    void takesTheUnitsCategoriesOrKeepsTheCurrentOnes()
    {
        QFETCH(qint64, companyId);
        QFETCH(qint64, pickupID);
        QFETCH(qint64, complementID);
        testing::ApiTestEnvironment env;
        signInThenChoose(env, companyId);

        QVERIFY(!testing::failureOf(changeUnit(companyId)));
        QCOMPARE(SignedInState::company()->id, std::optional<qint64>(companyId));
        QCOMPARE(SignedInState::pickupID(), std::optional<qint64>(pickupID));
        QCOMPARE(SignedInState::complementID(), std::optional<qint64>(complementID));
    }

    // Each row fails at another step. A refusal (400) keeps the sign-in token after one request. A
    // unit outside the user's list (77) or a missing list fails after the change was granted, so
    // the new token stays. A failing products, services or staff fetch stops there, after 2, 3 or
    // 4 requests.
    void aFailedChangeKeepsTheUnitBefore_data()
    {
        QTest::addColumn<qint64>("companyId");
        QTest::addColumn<int>("changeStatus");
        QTest::addColumn<bool>("forgetUnits"); // the store holds no list of units
        QTest::addColumn<QString>("failingList");
        QTest::addColumn<QString>("token"); // after the call
        QTest::addColumn<int>("requests");  // after sign-in

        const QString signInToken = u"signin"_s;
        const QString newToken = u"token-of-the-new-unit"_s;
        QTest::newRow("refused") << qint64(15) << 400 << false << QString() << signInToken << 1;
        QTest::newRow("not a unit of the user")
            << qint64(77) << 201 << false << QString() << newToken << 1;
        QTest::newRow("no list of units")
            << qint64(15) << 201 << true << QString() << newToken << 1;
        QTest::newRow("products fail")
            << qint64(15) << 201 << false << productsPath << newToken << 2;
        QTest::newRow("services fail")
            << qint64(15) << 201 << false << servicesPath << newToken << 3;
        QTest::newRow("staff fail") << qint64(15) << 201 << false << staffPath << newToken << 4;
    }

    void aFailedChangeKeepsTheUnitBefore()
    {
        QFETCH(qint64, companyId);
        QFETCH(int, changeStatus);
        QFETCH(bool, forgetUnits);
        QFETCH(QString, failingList);
        QFETCH(QString, token);
        QFETCH(int, requests);
        testing::ApiTestEnvironment env;
        signInThenChoose(env, companyId);
        // Read now because the "signin" row value is only a marker for it.
        const QString signInToken = *SignedInState::authToken();
        const qsizetype signInRequests = env.backend.requests().size();
        // Replaces the 201 consent of signInThenChoose with a refusal.
        if (changeStatus != 201)
            env.backend.on("POST", changePath,
                           FakeBackend::json(changeStatus, R"({"messages": "sem acesso"})"));
        if (forgetUnits)
            SignedInState::setCompanies(std::nullopt);
        if (!failingList.isEmpty())
            env.backend.on("GET", failingList,
                           FakeBackend::json(500, R"({"messages": "fora do ar"})"));
        // Taken after the routes are rescripted but before the call, so it is exactly the state
        // the failure must keep.
        const UnitState before = UnitState::stored();

        QVERIFY(testing::failureOf(changeUnit(companyId)));

        const UnitState after = UnitState::stored();
        QCOMPARE(after.company, before.company);
        QCOMPARE(after.pickupID, before.pickupID);
        QCOMPARE(after.complementID, before.complementID);
        QCOMPARE(after.products, before.products);
        QCOMPARE(after.services, before.services);
        QCOMPARE(after.professionals, before.professionals);
        // The chosen id stored before the call stays, even though the unit did not change.
        QCOMPARE(SignedInState::companyId(), std::optional<qint64>(companyId));
        QCOMPARE(*SignedInState::authToken(), token == "signin"_L1 ? signInToken : token);
        // Counts only the change's own requests, proving that fetching stopped at the first
        // failure.
        QCOMPARE(env.backend.requests().size() - signInRequests, qsizetype(requests));
    }
};

QTEST_GUILESS_MAIN(UnitChangeTest)
#include "tst_unit_change.moc"
