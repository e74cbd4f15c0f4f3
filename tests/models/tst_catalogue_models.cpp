/*
 * Tests the catalogue models in two layers: conversion between backend JSON answers and model
 * records (fromJson, toJson and the list functions), and the storage adapters that turn records
 * into indexed fields and back. Data-driven slots name a model or adapter by string. The helpers
 * in the anonymous namespace map that string to a conversion, a list function or an AdapterCase.
 * Two list functions return QCoro tasks, so awaited runs the event loop until they settle.
 * initTestCase must set the sealing key before any adapter write, since the company adapter stores
 * some fields as sealed bytes.
 */
#include "app/models/adapters/channel_adapter.h"
#include "app/models/adapters/company_adapter.h"
#include "app/models/adapters/credit_adapter.h"
#include "app/models/adapters/payment_adapter.h"
#include "app/models/adapters/product_adapter.h"
#include "app/models/adapters/professional_adapter.h"
#include "app/models/adapters/service_adapter.h"
#include "app/models/categorie.h"
#include "app/models/channel.h"
#include "app/models/city.h"
#include "app/models/company.h"
#include "app/models/credit.h"
#include "app/models/json_reader.h"
#include "app/models/model_error.h"
#include "app/models/payment.h"
#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/service.h"
#include "app/models/statie.h"
#include "services/security/value_sealer.h"
#include "services/storage/store_error.h"
#include "support/fixtures.h"

#include <QJsonDocument>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <functional>
#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using storage::RecordFieldMap;
using storage::RecordFields;
using storage::StoreValue;

// Registers the field map with the meta-type system so it can be a QTest data column and be read
// back with QFETCH in the adapter read tests.
Q_DECLARE_METATYPE(pdv::storage::RecordFieldMap)

namespace {

// Parses a JSON literal from a test row. A malformed literal or a non-object top level aborts the
// whole run with qFatal instead of failing one row, and the message points at the row's text.
QJsonObject parsed(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("Bad JSON in a test row: %s", json.constData());
    return document.object();
}

// Gives the array under the fixture's top-level "content" key. If that key is missing or is not an
// array, Qt's conversion yields an empty array, so a list test would then see zero records.
QJsonArray fixtureContent(const QString &name)
{
    return pdv::testing::fixture(name).object().value("content"_L1).toArray();
}

// Awaits a list that the model gives as a task, the way the backend client does.
template <class Model>
QCoro::Task<> settle(QCoro::Task<QList<Model>> task, std::optional<QList<Model>> &list,
                     bool &failed, bool &done)
{
    // A ModelError thrown inside the awaited task surfaces at co_await and is recorded as failed.
    // Exceptions of other types are not caught here.
    try {
        list = co_await task;
    } catch (const ModelError &) {
        failed = true;
    }
    // Set on both outcomes, so the waiting loop in awaited stops whether the task gave a list or
    // failed.
    done = true;
}

template <class Model> std::optional<QList<Model>> awaited(QCoro::Task<QList<Model>> task)
{
    // These locals are written by settle through references. They stay valid because this function
    // waits for done before it returns.
    std::optional<QList<Model>> list;
    bool failed = false;
    bool done = false;
    // Kept in a named variable so the coroutine object lives on while qWaitFor runs the event
    // loop, until done is set.
    const QCoro::Task<> settling = settle(std::move(task), list, failed, done);
    // qWaitFor processes events until the predicate holds or its default timeout passes. A task
    // that never completes aborts the run.
    if (!QTest::qWaitFor([&done] { return done; }))
        qFatal("A list task never completed");
    if (failed)
        throw ModelError(QStringLiteral("The list task failed."));
    return list;
}

// Round trip of one model type: the JSON object is read into a record and written out again, so
// tests can compare what survived.
template <class Model> QJsonObject throughModel(const QJsonObject &json)
{
    return Model::fromJson(json).toJson();
}

// fromJson then toJson of the model named in a test row.
QJsonObject convert(const QString &model, const QJsonObject &json)
{
    // Built once, on first call. at throws std::out_of_range for a name missing from the map.
    static const std::map<QString, std::function<QJsonObject(const QJsonObject &)>> byName = {
        {u"Company"_s, throughModel<Company>},     {u"Product"_s, throughModel<Product>},
        {u"Service"_s, throughModel<Service>},     {u"Professional"_s, throughModel<Professional>},
        {u"Payment"_s, throughModel<Payment>},     {u"Credit"_s, throughModel<Credit>},
        {u"Categorie"_s, throughModel<Categorie>}, {u"City"_s, throughModel<City>},
        {u"Statie"_s, throughModel<Statie>},
    };
    return byName.at(model)(json);
}

// The size of the list that the named list function gives.
qsizetype listSize(const QString &function, const QJsonArray &array)
{
    // Names are compared in turn. Only the size is returned, and an exception from any list
    // function propagates to the caller.
    if (function == "companiesFromJsonArray"_L1)
        return companiesFromJsonArray(array).size();
    if (function == "productsFromJsonArray"_L1)
        return productsFromJsonArray(array).size();
    if (function == "servicesFromJsonArray"_L1)
        return servicesFromJsonArray(array).size();
    if (function == "professionalsFromJsonArray"_L1)
        return professionalsFromJsonArray(array).size();
    // These two list functions return a task, so their result goes through awaited. A failure
    // there becomes a ModelError like the synchronous ones.
    if (function == "paymentFromJsonArray"_L1)
        return awaited(paymentFromJsonArray(array))->size();
    if (function == "creditFromJsonArray"_L1)
        return awaited(creditFromJsonArray(array))->size();
    if (function == "categoriesFromJsonArray"_L1)
        return categoriesFromJsonArray(array).size();
    if (function == "citiesFromJsonArray"_L1)
        return citiesFromJsonArray(array).size();
    if (function == "statesFromJsonArray"_L1)
        return statesFromJsonArray(array).size();
    // A name matching none of the branches aborts the run.
    qFatal("Unknown list function %s", qPrintable(function));
}

// A record of each stored kind with every field set, each to a value no other field holds, so
// that a field read back from the wrong index shows.
Company fullCompany()
{
    Company company;
    company.id = 12;
    company.envId = 2;
    company.cscId = 3;
    company.name = u"Studio Ipê Beleza - Pinheiros"_s;
    company.satSignAc = u"assinatura-ac"_s;
    company.federalTaxId = u"11222333000181"_s;
    company.stateTaxId = u"111111111119"_s;
    company.printerModel = u"VELMIRAN"_s;
    company.state = u"SP"_s;
    company.cscToken = u"token-csc"_s;
    company.satActivationCode = u"12345678"_s;
    company.satModel = u"KESTRA"_s;
    // The two flags hold different truth values, so a swap between them on write or read shows.
    company.nfeActivated = false;
    company.autoIssue = true;
    return company;
}

Product fullProduct()
{
    Product product;
    product.id = 207;
    product.originId = 2;
    // 12.35 has a fractional part, so a stock cut to a whole number on the way through an adapter
    // fails the comparison.
    product.available = 12.35;
    product.captureWeightOnScale = true;
    product.name = u"Café em grãos (kg)"_s;
    product.amount = u"64.90"_s;
    product.photos = u"https://cdn.tarvik.com.br/products/207.jpg"_s;
    product.cfop = u"5102"_s;
    product.ncmId = u"09012100"_s;
    product.csosnId = u"102"_s;
    product.pisId = u"49"_s;
    product.cofinsId = u"50"_s;
    product.unitId = u"KG"_s;
    return product;
}

Service fullService()
{
    Service service;
    service.id = 34;
    // The service's stock and courtesy are integers and its originId is text, unlike the product,
    // whose stock is a real and whose originId is an integer.
    service.available = 1;
    service.courtesyId = 3;
    service.name = u"Escova progressiva"_s;
    service.amount = u"240.00"_s;
    service.originId = u"0"_s;
    service.photoUrl = u"https://cdn.tarvik.com.br/services/34.jpg"_s;
    service.cfop = u"5933"_s;
    service.ncm = u"00000000"_s;
    service.csosnId = u"102"_s;
    service.pisId = u"49"_s;
    service.cofinsId = u"50"_s;
    service.measurementId = u"SV"_s;
    return service;
}

// Six fields set, matching the field count of 6 in the professional adapter case.
Professional fullProfessional()
{
    Professional professional;
    professional.id = 44;
    professional.name = u"Rafael Nogueira Campos"_s;
    professional.profile = u"PROFESSIONAL"_s;
    professional.avatarUrl = u"https://cdn.tarvik.com.br/avatars/44.jpg"_s;
    professional.email = u"rafael.campos@studioipe.com.br"_s;
    professional.username = u"rafael.campos"_s;
    return professional;
}

// For models whose stored fields are id and name, as the channel and payment cases use with a
// field count of 2.
template <class Model> Model withIdAndName(qint64 id, const QString &name)
{
    Model model;
    model.id = id;
    model.name = name;
    return model;
}

// A card brand adds imageUrl to id and name, giving the three fields its adapter case counts.
Credit fullCredit()
{
    Credit credit = withIdAndName<Credit>(5, u"Bandeira Azul"_s);
    credit.imageUrl = u"https://cdn.tarvik.com.br/flags/5.png"_s;
    return credit;
}

// What the adapter tests need of each adapter: the adapter, a record with every field set and
// an empty one, and the record's JSON form to compare fields by.
struct AdapterCase
{
    // One adapter instance per case. Every test that looks the case up reuses it.
    std::shared_ptr<const storage::RecordAdapter> adapter;
    // full and empty hold the concrete model type. write and read take them as std::any, and json
    // casts them back.
    std::any full;
    std::any empty;
    // Casts a held record back to its model and writes it as JSON, so records read by an adapter
    // can be compared whole with QCOMPARE on objects. A record of another type makes any_cast
    // throw std::bad_any_cast.
    std::function<QJsonObject(const std::any &)> json;
    // Exact number of (index, value) pairs that write must give, indexed 0 to fieldCount - 1.
    qsizetype fieldCount = 0;
};

template <class Adapter, class Model> AdapterCase caseOf(Model full, qsizetype fieldCount)
{
    // The empty record is a default-constructed Model. The write test expects every field of it to
    // be written as null.
    return {std::make_shared<Adapter>(), std::move(full), Model(),
            [](const std::any &record) { return std::any_cast<const Model &>(record).toJson(); },
            fieldCount};
}

const AdapterCase &adapterCase(const QString &name)
{
    // Built on first call and kept for the run. Each count is the number of fields the adapter
    // writes, for example 14 for a company, one per field set in fullCompany. For a product the
    // count is 12, one fewer than the 13 fields fullProduct sets; adapterReadsBackEveryStoredField
    // shows that captureWeightOnScale is the field that does not come back.
    static const std::map<QString, AdapterCase> byName = {
        {u"CompanyAdapter"_s, caseOf<CompanyAdapter>(fullCompany(), 14)},
        {u"ProductAdapter"_s, caseOf<ProductAdapter>(fullProduct(), 12)},
        {u"ProfessionalAdapter"_s, caseOf<ProfessionalAdapter>(fullProfessional(), 6)},
        {u"ChannelAdapter"_s, caseOf<ChannelAdapter>(withIdAndName<Channel>(4, u"Instagram"_s), 2)},
        {u"ServiceAdapter"_s, caseOf<ServiceAdapter>(fullService(), 13)},
        {u"PaymentAdapter"_s,
         caseOf<PaymentAdapter>(withIdAndName<Payment>(2, u"Cartão de Crédito"_s), 2)},
        {u"CreditAdapter"_s, caseOf<CreditAdapter>(fullCredit(), 3)},
    };
    return byName.at(name);
}

// Turns the written sequence of (index, value) pairs into the keyed map that read takes, so
// write's output can be fed straight into read.
RecordFieldMap asMap(const RecordFields &fields)
{
    return RecordFieldMap(fields.begin(), fields.end());
}

// Adds one row per adapter. The names must match the keys of adapterCase, whose at throws for any
// other name.
void addAdapterRows()
{
    QTest::addColumn<QString>("adapter");
    for (const char *name : {"CompanyAdapter", "ProductAdapter", "ProfessionalAdapter",
                             "ChannelAdapter", "ServiceAdapter", "PaymentAdapter", "CreditAdapter"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

} // namespace

// QTest runs the private slots in declaration order. Each *_data slot supplies the rows for the
// slot of the same name without the suffix.
class CatalogueModelsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void readsTheUnitOfSignIn();
    void readsEveryUnitOfTheUserInOrder();
    void readsTheProductList();
    void readsTheServiceList();
    void readsTheStaffList();

    void valueOfAnotherKindFailsTheRecord_data();
    void valueOfAnotherKindFailsTheRecord();
    void acceptedValues_data();
    void acceptedValues();
    void absentOrNullKeysLeaveEveryFieldEmpty_data();
    void absentOrNullKeysLeaveEveryFieldEmpty();
    void productStockTakesTextIntegerOrReal_data();
    void productStockTakesTextIntegerOrReal();
    void convertingToJsonAndBackKeepsEveryField_data();
    void convertingToJsonAndBackKeepsEveryField();
    void listFunctions_data();
    void listFunctions();
    void aLongProductListReadsAsInOrder_data();
    void aLongProductListReadsAsInOrder();
    void aLongListIsReadWhileThePoolIsBusy();

    void adapterWritesEveryFieldInIndexOrder_data();
    void adapterWritesEveryFieldInIndexOrder();
    void adapterReadsBackEveryStoredField_data();
    void adapterReadsBackEveryStoredField();
    void unitSecretsAreNeverStoredInClear();
    void adapterReadRules_data();
    void adapterReadRules();
    void adapterReadFailsOnValueOfAnotherKind_data();
    void adapterReadFailsOnValueOfAnotherKind();
};

void CatalogueModelsTest::initTestCase()
{
    // A fresh key for the run, set before any adapter writes. Company fields sealed by write can
    // therefore be unsealed by read within the same run, and the lost-key row in adapterReadRules
    // relies on bytes that were not sealed with it.
    security::ValueSealer::instance().setKey(security::ValueSealer::newKey());
}

void CatalogueModelsTest::readsTheUnitOfSignIn()
{
    const QJsonObject answer = pdv::testing::fixture(u"signin.json"_s).object();
    // The unit sits at content.user.default_company of the sign-in answer. Each field is checked
    // against the fixture, so a key mapped to the wrong field fails.
    const QJsonObject unit = answer["content"_L1]["user"_L1]["default_company"_L1].toObject();

    const Company company = Company::fromJson(unit);

    QCOMPARE(company.id, 12);
    QCOMPARE(company.envId, 2);
    QCOMPARE(company.cscId, 1);
    QCOMPARE(company.name, u"Studio Ipê Beleza - Pinheiros"_s);
    QCOMPARE(company.satSignAc,
             u"SGVzdGUgw6kgdW1hIGFzc2luYXR1cmEgZGUgdGVzdGUgZG8gc29mdHdhcmUgaG91c2U="_s);
    QCOMPARE(company.federalTaxId, u"11222333000181"_s);
    QCOMPARE(company.stateTaxId, u"111111111119"_s);
    QCOMPARE(company.printerModel, u"VELMIRAN"_s);
    QCOMPARE(company.state, u"SP"_s);
    QCOMPARE(company.cscToken, u"C7F3A9E2-5B14-4D8A-9E61-2F0B7C3D4A58"_s);
    QCOMPARE(company.satActivationCode, u"12345678"_s);
    QCOMPARE(company.satModel, u"KESTRA"_s);
    QCOMPARE(company.nfeActivated, false);
    QCOMPARE(company.autoIssue, true);
}

void CatalogueModelsTest::readsEveryUnitOfTheUserInOrder()
{
    const QJsonObject answer = pdv::testing::fixture(u"signin.json"_s).object();

    const QList<Company> units =
        companiesFromJsonArray(answer["content"_L1]["companies"_L1].toArray());

    // The order of the answer's array is kept. Index 0 holds id 12, the same unit as the sign-in
    // default.
    QCOMPARE(units.size(), 2);
    QCOMPARE(units[0].id, 12);
    QCOMPARE(units[1].id, 15);
    QCOMPARE(units[1].name, u"Studio Ipê Beleza - Savassi"_s);
    QCOMPARE(units[1].state, u"MG"_s);
    QCOMPARE(units[1].envId, 1);
    QCOMPARE(units[1].nfeActivated, true);
    // This unit's answer carries no "auto_issue": it neither issues nor offers the issue.
    QVERIFY(!units[1].autoIssue.has_value());
    // A key absent from the answer leaves the optional empty, not holding an empty text.
    QVERIFY(!units[1].satSignAc.has_value());
    QVERIFY(!units[1].satModel.has_value());
}

void CatalogueModelsTest::readsTheProductList()
{
    const QList<Product> products = productsFromJsonArray(fixtureContent(u"products.json"_s));

    QCOMPARE(products.size(), 3);
    const Product &coffee = products[0];
    QCOMPARE(coffee.id, 207);
    QCOMPARE(coffee.originId, 0);
    QCOMPARE(coffee.available, 12.35);
    QCOMPARE(coffee.captureWeightOnScale, true);
    QCOMPARE(coffee.name, u"Café em grãos torra média (kg)"_s);
    QCOMPARE(coffee.amount, u"64.90"_s);
    QCOMPARE(coffee.photos, u"http://127.0.0.1:1/products/207.jpg"_s);
    QCOMPARE(coffee.cfop, u"5102"_s);
    QCOMPARE(coffee.ncmId, u"09012100"_s);
    QCOMPARE(coffee.csosnId, u"102"_s);
    QCOMPARE(coffee.pisId, u"49"_s);
    QCOMPARE(coffee.cofinsId, u"49"_s);
    QCOMPARE(coffee.unitId, u"KG"_s);

    QCOMPARE(products[1].id, 211);
    // available is a double, so a whole stock compares as 40.0.
    QCOMPARE(products[1].available, 40.0);
    QCOMPARE(products[1].captureWeightOnScale, false);
    QCOMPARE(products[2].id, 215);
    QCOMPARE(products[2].available, 7.5);
    // The third product lacks these keys, so their optionals are empty.
    QVERIFY(!products[2].captureWeightOnScale.has_value());
    QVERIFY(!products[2].photos.has_value());
}

void CatalogueModelsTest::readsTheServiceList()
{
    const QList<Service> services = servicesFromJsonArray(fixtureContent(u"services.json"_s));

    QCOMPARE(services.size(), 2);
    // The list keeps the answer's order. The fully checked service is the second element.
    const Service &brushing = services[1];
    QCOMPARE(brushing.id, 34);
    QCOMPARE(brushing.available, 0);
    QCOMPARE(brushing.courtesyId, 3);
    QCOMPARE(brushing.name, u"Escova progressiva"_s);
    QCOMPARE(brushing.amount, u"240.00"_s);
    QCOMPARE(brushing.originId, u"0"_s);
    QVERIFY(!brushing.photoUrl.has_value());
    QCOMPARE(brushing.cfop, u"5933"_s);
    QCOMPARE(brushing.ncm, u"00000000"_s);
    QCOMPARE(brushing.csosnId, u"102"_s);
    QCOMPARE(brushing.pisId, u"49"_s);
    QCOMPARE(brushing.cofinsId, u"49"_s);
    QCOMPARE(brushing.measurementId, u"SV"_s);

    QCOMPARE(services[0].id, 31);
    QVERIFY(!services[0].courtesyId.has_value());
    QCOMPARE(services[0].photoUrl, u"http://127.0.0.1:1/services/31.jpg"_s);
}

void CatalogueModelsTest::readsTheStaffList()
{
    // The staff list comes from the users fixture. The fully checked member is the middle one of
    // three, and the two around it are checked by id to confirm the order.
    const QList<Professional> staff = professionalsFromJsonArray(fixtureContent(u"users.json"_s));

    QCOMPARE(staff.size(), 3);
    const Professional &rafael = staff[1];
    QCOMPARE(rafael.id, 44);
    QCOMPARE(rafael.name, u"Rafael Nogueira Campos"_s);
    QCOMPARE(rafael.profile, u"PROFESSIONAL"_s);
    QVERIFY(!rafael.avatarUrl.has_value());
    QCOMPARE(rafael.email, u"rafael.campos@studioipe.com.br"_s);
    QCOMPARE(rafael.username, u"rafael.campos"_s);
    QCOMPARE(staff[0].id, 41);
    QCOMPARE(staff[2].id, 47);
}

// Each row holds one key with a JSON value of the wrong kind, and convert must throw ModelError
// for the whole record. Reals with a fraction (1.5, 5.5, 2.5, 3.5) are refused for integer fields,
// while acceptedValues shows that whole reals are read. No number or text is taken as a truth
// value.
void CatalogueModelsTest::valueOfAnotherKindFailsTheRecord_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("unit id as text") << u"Company"_s << QByteArray(R"({"id": "12"})");
    QTest::newRow("unit env_id 1.5") << u"Company"_s << QByteArray(R"({"env_id": 1.5})");
    QTest::newRow("unit name as number") << u"Company"_s << QByteArray(R"({"name": 12})");
    QTest::newRow("unit auto_issue as text")
        << u"Company"_s << QByteArray(R"({"auto_issue": "true"})");
    // 1 is not read as true. Truth flags need JSON booleans.
    QTest::newRow("unit nfe_activated as 1")
        << u"Company"_s << QByteArray(R"({"nfe_activated": 1})");
    QTest::newRow("unit csc_token as object") << u"Company"_s << QByteArray(R"({"csc_token": {}})");
    QTest::newRow("product id 5.5") << u"Product"_s << QByteArray(R"({"id": 5.5})");
    // Product origin_id is an integer while service origin_id is text, so each model refuses the
    // other's kind.
    QTest::newRow("product origin_id as text")
        << u"Product"_s << QByteArray(R"({"origin_id": "0"})");
    QTest::newRow("product amount as number") << u"Product"_s << QByteArray(R"({"amount": 64.9})");
    // Stock takes text, integers and reals. A boolean or an array still fails the record, unlike
    // unreadable text, which only empties the stock.
    QTest::newRow("product stock as truth value")
        << u"Product"_s << QByteArray(R"({"available": true})");
    QTest::newRow("product stock as list") << u"Product"_s << QByteArray(R"({"available": [1]})");
    QTest::newRow("product weigh flag as text")
        << u"Product"_s << QByteArray(R"({"capture_weight_on_scale": "true"})");
    QTest::newRow("service origin_id as number")
        << u"Service"_s << QByteArray(R"({"origin_id": 0})");
    QTest::newRow("service available as text")
        << u"Service"_s << QByteArray(R"({"available": "1"})");
    QTest::newRow("service ncm as number") << u"Service"_s << QByteArray(R"({"ncm": 0})");
    QTest::newRow("service courtesy_id 2.5")
        << u"Service"_s << QByteArray(R"({"courtesy_id": 2.5})");
    QTest::newRow("staff id as text") << u"Professional"_s << QByteArray(R"({"id": "44"})");
    QTest::newRow("staff email as truth value")
        << u"Professional"_s << QByteArray(R"({"email": false})");
    QTest::newRow("payment id as text") << u"Payment"_s << QByteArray(R"({"id": "2"})");
    QTest::newRow("payment name as number") << u"Payment"_s << QByteArray(R"({"name": 2})");
    QTest::newRow("card brand image_url as number")
        << u"Credit"_s << QByteArray(R"({"image_url": 5})");
    QTest::newRow("category id 3.5") << u"Categorie"_s << QByteArray(R"({"id": 3.5})");
    QTest::newRow("city name as list") << u"City"_s << QByteArray(R"({"name": ["Santos"]})");
    QTest::newRow("state short_name as number")
        << u"Statie"_s << QByteArray(R"({"short_name": 35})");
    QTest::newRow("state id as text") << u"Statie"_s << QByteArray(R"({"id": "35"})");
}

void CatalogueModelsTest::valueOfAnotherKindFailsTheRecord()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, json);

    // parsed aborts on a malformed literal instead of throwing, so only a ModelError from the
    // model itself satisfies the check.
    QVERIFY_THROWS_EXCEPTION(ModelError, convert(model, parsed(json)));
}

void CatalogueModelsTest::acceptedValues_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected");

    // A real with no fraction, written as 5.0 or 1e3, is read as an integer and written back as
    // one, for example 1000.
    QTest::newRow("5.0 is an integer id")
        << u"Professional"_s << QByteArray(R"({"id": 5.0})") << QByteArray(R"({"id": 5})");
    QTest::newRow("1e3 is an integer id")
        << u"City"_s << QByteArray(R"({"id": 1e3})") << QByteArray(R"({"id": 1000})");
    QTest::newRow("auto_issue false stays false")
        << u"Company"_s << QByteArray(R"({"auto_issue": false})")
        << QByteArray(R"({"auto_issue": false})");
    // An absent key is written back as null, not dropped from toJson.
    QTest::newRow("auto_issue absent stays empty")
        << u"Company"_s << QByteArray(R"({"id": 12})") << QByteArray(R"({"auto_issue": null})");
    QTest::newRow("an empty text is a text")
        << u"Credit"_s << QByteArray(R"({"image_url": ""})") << QByteArray(R"({"image_url": ""})");
    QTest::newRow("keys a model does not read are ignored")
        << u"Company"_s << QByteArray(R"({"id": 12, "pickup_category_id": "x"})")
        << QByteArray(R"({"id": 12})");
}

void CatalogueModelsTest::acceptedValues()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);

    // Only keys named in expected are compared, so other keys in the converted object never fail a
    // row. The last row therefore checks that an unread key raises no error and leaves id intact.
    const QJsonObject converted = convert(model, parsed(json));

    const QJsonObject wanted = parsed(expected);
    for (auto it = wanted.begin(); it != wanted.end(); ++it)
        QCOMPARE(converted.value(it.key()), it.value());
}

void CatalogueModelsTest::absentOrNullKeysLeaveEveryFieldEmpty_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("keysHoldNull");

    for (const char *model : {"Company", "Product", "Service", "Professional", "Payment", "Credit",
                              "Categorie", "City", "Statie"}) {
        const QString name = QString::fromLatin1(model);
        QTest::addRow("%s, keys absent", model) << name << false;
        QTest::addRow("%s, keys null", model) << name << true;
    }
}

void CatalogueModelsTest::absentOrNullKeysLeaveEveryFieldEmpty()
{
    QFETCH(QString, model);
    QFETCH(bool, keysHoldNull);

    // The keys a model writes are the keys it reads.
    QJsonObject json;
    if (keysHoldNull) {
        // Converting an empty object gives every key the model writes, each as null. The null row
        // then sets exactly those keys.
        for (const QString &key : convert(model, {}).keys())
            json.insert(key, QJsonValue::Null);
    }

    const QJsonObject converted = convert(model, json);

    // Guards against a model that writes nothing, which would let the loop below pass without
    // checking anything.
    QVERIFY(!converted.isEmpty());
    // Each written field must be null. The failing key's name is the message.
    for (auto it = converted.begin(); it != converted.end(); ++it)
        QVERIFY2(it.value().isNull(), qPrintable(it.key()));
}

void CatalogueModelsTest::productStockTakesTextIntegerOrReal_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<double>>("available");

    // Text is parsed with a dot as the decimal mark: "0.350" gives 0.35 and "-2" gives -2.0.
    QTest::newRow("text 12.5") << QByteArray(R"({"available": "12.5"})")
                               << std::optional<double>(12.5);
    QTest::newRow("text with three decimals")
        << QByteArray(R"({"available": "0.350"})") << std::optional<double>(0.35);
    QTest::newRow("negative text")
        << QByteArray(R"({"available": "-2"})") << std::optional<double>(-2.0);
    QTest::newRow("integer 3") << QByteArray(R"({"available": 3})") << std::optional<double>(3.0);
    QTest::newRow("real 7.25") << QByteArray(R"({"available": 7.25})")
                               << std::optional<double>(7.25);
    // Text that does not parse, including one with a comma mark, leaves the stock empty instead of
    // failing the record. "1,250" is not read as 1250.
    QTest::newRow("text abc") << QByteArray(R"({"available": "abc"})") << std::optional<double>();
    QTest::newRow("empty text") << QByteArray(R"({"available": ""})") << std::optional<double>();
    QTest::newRow("decimal comma")
        << QByteArray(R"({"available": "12,5"})") << std::optional<double>();
    QTest::newRow("comma is no thousands separator")
        << QByteArray(R"({"available": "1,250"})") << std::optional<double>();
    QTest::newRow("null") << QByteArray(R"({"available": null})") << std::optional<double>();
    QTest::newRow("absent") << QByteArray(R"({})") << std::optional<double>();
}

void CatalogueModelsTest::productStockTakesTextIntegerOrReal()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<double>, available);

    QJsonObject object = parsed(json);
    // The same id and name are added to every row's object. The checks after the stock comparison
    // rely on them.
    object.insert("id"_L1, 211);
    object.insert("name"_L1, u"Shampoo hidratante 300 ml"_s);

    const Product product = Product::fromJson(object);

    // QCOMPARE on the optional compares emptiness as well as value, so an unparsed stock must be
    // empty, not 0.
    QCOMPARE(product.available, available);
    // A stock the client cannot read does not cost the rest of the product.
    QCOMPARE(product.id, 211);
    QCOMPARE(product.name, u"Shampoo hidratante 300 ml"_s);
}

void CatalogueModelsTest::convertingToJsonAndBackKeepsEveryField_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QJsonObject>("json");

    // Rows come from the fixtures where possible, including records that lack keys, and from small
    // literals for models without fixtures.
    const QJsonObject signIn = pdv::testing::fixture(u"signin.json"_s).object();
    QTest::newRow("unit") << u"Company"_s
                          << signIn["content"_L1]["user"_L1]["default_company"_L1].toObject();
    // The second unit of the companies list lacks several keys, so this row covers fields that are
    // null after the first conversion.
    QTest::newRow("unit with empty fields")
        << u"Company"_s << signIn["content"_L1]["companies"_L1][1].toObject();
    const QJsonArray products = fixtureContent(u"products.json"_s);
    QTest::newRow("product") << u"Product"_s << products[1].toObject();
    QTest::newRow("product with empty fields") << u"Product"_s << products[2].toObject();
    QTest::newRow("service") << u"Service"_s << fixtureContent(u"services.json"_s)[1].toObject();
    QTest::newRow("member of staff")
        << u"Professional"_s << fixtureContent(u"users.json"_s)[0].toObject();
    QTest::newRow("payment method") << u"Payment"_s << parsed(R"({"id": 1, "name": "Dinheiro"})");
    QTest::newRow("card brand")
        << u"Credit"_s
        << parsed(R"({"id": 5, "name": "Bandeira Azul", "image_url": "https://x/5.png"})");
    QTest::newRow("category") << u"Categorie"_s << parsed(R"({"id": 7, "name": "Sangria"})");
    QTest::newRow("city") << u"City"_s << parsed(R"({"id": 3550308, "name": "São Paulo"})");
    QTest::newRow("state") << u"Statie"_s
                           << parsed(R"({"id": 35, "short_name": "SP", "full_name": "São Paulo"})");
}

void CatalogueModelsTest::convertingToJsonAndBackKeepsEveryField()
{
    QFETCH(QString, model);
    QFETCH(QJsonObject, json);

    const QJsonObject once = convert(model, json);
    const QJsonObject twice = convert(model, once);

    // Converting the output again must change nothing, which holds only if toJson writes every
    // field in a form fromJson reads back.
    QCOMPARE(twice, once);
    // Every field that the answer carried made it into the record, under its own key.
    for (auto it = once.begin(); it != once.end(); ++it) {
        // Null fields are skipped. They stand for keys the answer lacked or held as null, so the
        // source object may not have them.
        if (!it.value().isNull())
            QCOMPARE(it.value(), json.value(it.key()));
    }
}

void CatalogueModelsTest::listFunctions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QJsonArray>("array");
    QTest::addColumn<qsizetype>("size");

    // Marks rows where the list function must throw ModelError instead of giving a size.
    const qsizetype fails = -1;
    for (const char *function :
         {"companiesFromJsonArray", "productsFromJsonArray", "servicesFromJsonArray",
          "professionalsFromJsonArray", "paymentFromJsonArray", "creditFromJsonArray",
          "categoriesFromJsonArray", "citiesFromJsonArray", "statesFromJsonArray"}) {
        const QString name = QString::fromLatin1(function);
        // A record with only an id, which every model accepts, so the "two" row counts both
        // elements.
        const QJsonObject good = parsed(R"({"id": 1})");
        QTest::addRow("%s, empty", function) << name << QJsonArray() << qsizetype(0);
        QTest::addRow("%s, two", function) << name << QJsonArray{good, good} << qsizetype(2);
        // A single bad record fails the whole list instead of being skipped, and so does a
        // non-object element or a null element. The bad record here is an id given as text.
        QTest::addRow("%s, one bad record", function)
            << name << QJsonArray{good, parsed(R"({"id": "x"})")} << fails;
        QTest::addRow("%s, an element not an object", function)
            << name << QJsonArray{good, 1} << fails;
        QTest::addRow("%s, a null element", function)
            << name << QJsonArray{good, QJsonValue::Null} << fails;
    }
}

void CatalogueModelsTest::listFunctions()
{
    QFETCH(QString, function);
    QFETCH(QJsonArray, array);
    QFETCH(qsizetype, size);

    // A negative size is the failing sentinel set by the data slot.
    if (size < 0)
        QVERIFY_THROWS_EXCEPTION(ModelError, listSize(function, array));
    else
        QCOMPARE(listSize(function, array), size);
}

void CatalogueModelsTest::aLongProductListReadsAsInOrder_data()
{
    // Elements spoilt at these places of a list of 2,000, read in blocks of a few hundred
    // ("place:key" gives the key a number, "place:object" puts a text in the element's place),
    // and the key of the failure that reading in order meets first.
    QTest::addColumn<QStringList>("spoilt");
    QTest::addColumn<QString>("failure");

    QTest::newRow("whole") << QStringList{} << QString();
    QTest::newRow("the last element") << QStringList{u"1999:name"_s} << u"\"name\""_s;
    // The expected message names the spoilt key at the lowest place, 480, even though that place
    // is listed second and lies in a middle block.
    QTest::newRow("in three blocks, the lowest not the first to be read")
        << QStringList{u"1990:name"_s, u"480:amount"_s, u"1300:cfop"_s} << u"\"amount\""_s;
    // The bad record at 720 comes before the non-object at 1500, so the record's error is the one
    // reported.
    QTest::newRow("not an object after a bad record")
        << QStringList{u"720:cfop"_s, u"1500:object"_s} << u"\"cfop\""_s;
    // Here the non-object at 3 comes first, so its message is the expected one, not the spoilt
    // name at 1500.
    QTest::newRow("not an object first")
        << QStringList{u"3:object"_s, u"1500:name"_s} << u"not an object"_s;
}

void CatalogueModelsTest::aLongProductListReadsAsInOrder()
{
    QFETCH(QStringList, spoilt);
    QFETCH(QString, failure);

    QJsonArray array;
    // 2,000 products cycle through the three fixture products. Each gets id 5000 plus its place
    // and a unique name, so a record out of place shows in the id check.
    for (int id = 0; id < 2000; ++id) {
        // The fixture is read again for each element, and only the element at id % 3 is taken.
        QJsonObject product = fixtureContent(u"products.json"_s).at(id % 3).toObject();
        product.insert("id"_L1, 5000 + id);
        product.insert("name"_L1,
                       u"Esmalte Cremoso & Brilho Intenso nº %1 — Coleção Verão"_s.arg(id));
        array.append(product);
    }
    for (const QString &spoil : spoilt) {
        // For "480:amount", at is 480 and key is "amount". section(u':', 1) takes everything after
        // the first colon.
        const qsizetype at = spoil.section(u':', 0, 0).toInt();
        const QString key = spoil.section(u':', 1);
        if (key == "object"_L1) {
            // A text in the element's place makes it no longer an object.
            array[at] = u"não é um produto"_s;
        } else {
            QJsonObject product = array.at(at).toObject();
            // The integer 12 under a text key such as name, amount or cfop is a value of the wrong
            // kind, which fails the record.
            product.insert(key, 12);
            array[at] = product;
        }
    }

    if (failure.isEmpty()) {
        // With nothing spoilt, the block-wise result must match json::listFromJsonArray element by
        // element, compared through toJson, and must keep the ids in order.
        const QList<Product> products = productsFromJsonArray(array);
        const QList<Product> inOrder = json::listFromJsonArray<Product>(array);
        QCOMPARE(products.size(), inOrder.size());
        for (qsizetype at = 0; at < products.size(); ++at) {
            QCOMPARE(products[at].toJson(), inOrder[at].toJson());
            QCOMPARE(products[at].id, 5000 + at);
        }
        return;
    }
    try {
        productsFromJsonArray(array);
        QFAIL("The list with a spoilt element was read.");
    } catch (const ModelError &error) {
        // The message must contain the expected key or text. The full message is shown on failure.
        QVERIFY2(QString::fromUtf8(error.what()).contains(failure), error.what());
    }
}

void CatalogueModelsTest::aLongListIsReadWhileThePoolIsBusy()
{
    // Every pool thread held by other work: the caller reads every block itself.
    QThreadPool *pool = QThreadPool::globalInstance();
    QSemaphore held;
    QSemaphore release;
    // Each job signals held once it runs and then blocks on release. After held.acquire returns,
    // every pool thread is therefore taken.
    for (int thread = 0; thread < pool->maxThreadCount(); ++thread) {
        pool->start([&] {
            held.release();
            release.acquire();
        });
    }
    // Waits until every job has started. Only then is the pool known to be fully busy.
    held.acquire(pool->maxThreadCount());

    QJsonArray array;
    for (int id = 0; id < 3000; ++id)
        array.append(QJsonObject{{"id"_L1, id}, {"name"_L1, u"Produto nº %1"_s.arg(id)}});
    // If the list function waited for pool threads to read its blocks, it would never return here,
    // because release is only given afterwards.
    const QList<Product> products = productsFromJsonArray(array);
    release.release(pool->maxThreadCount());
    // The jobs capture the local semaphores by reference, so the test must wait for them to finish
    // before those go out of scope.
    pool->waitForDone();

    QCOMPARE(products.size(), 3000);
    QCOMPARE(products.last().name, u"Produto nº 2999"_s);
}

void CatalogueModelsTest::adapterWritesEveryFieldInIndexOrder_data()
{
    addAdapterRows();
}

void CatalogueModelsTest::adapterWritesEveryFieldInIndexOrder()
{
    QFETCH(QString, adapter);
    const AdapterCase &test = adapterCase(adapter);

    // write gives a sequence of (index, value) pairs. The test demands fieldCount pairs, each with
    // an index equal to its position, counting up from 0.
    const RecordFields full = test.adapter->write(test.full);
    const RecordFields empty = test.adapter->write(test.empty);

    QCOMPARE(qsizetype(full.size()), test.fieldCount);
    QCOMPARE(qsizetype(empty.size()), test.fieldCount);
    for (qsizetype i = 0; i < test.fieldCount; ++i) {
        const auto at = std::size_t(i);
        QCOMPARE(full[at].first, quint8(i));
        // Every field of the full record gives a non-null value, so no field is skipped. Every
        // field of the empty record is written as a null value instead of being left out.
        QVERIFY2(!full[at].second.isNull(), qPrintable(QString::number(i)));
        QCOMPARE(empty[at].first, quint8(i));
        QVERIFY2(empty[at].second.isNull(), qPrintable(QString::number(i)));
    }
}

void CatalogueModelsTest::adapterReadsBackEveryStoredField_data()
{
    addAdapterRows();
}

void CatalogueModelsTest::adapterReadsBackEveryStoredField()
{
    QFETCH(QString, adapter);
    const AdapterCase &test = adapterCase(adapter);

    // Round trip through the store: write the full record, key its fields by index, and read it
    // back.
    const std::any read = test.adapter->read(asMap(test.adapter->write(test.full)));

    QJsonObject expected = test.json(test.full);
    // The product adapter reads captureWeightOnScale back empty even though fullProduct sets it,
    // so the expected JSON carries null for that key.
    if (adapter == "ProductAdapter"_L1) {
        QVERIFY(!std::any_cast<const Product &>(read).captureWeightOnScale.has_value());
        expected.insert("capture_weight_on_scale"_L1, QJsonValue::Null);
    }
    QCOMPARE(test.json(read), expected);
    // An empty record must also come back empty from its written nulls.
    QCOMPARE(test.json(test.adapter->read(asMap(test.adapter->write(test.empty)))),
             test.json(test.empty));
}

void CatalogueModelsTest::unitSecretsAreNeverStoredInClear()
{
    const Company company = fullCompany();

    const RecordFieldMap fields = asMap(CompanyAdapter().write(company));

    // Indices 3, 9 and 12 are the company fields that must hold bytes. get gives a null pointer
    // when the value is of another kind, which fails with the index as message.
    for (const quint8 index : {quint8(3), quint8(9), quint8(12)}) {
        const QByteArray *sealed = fields.at(index).get<QByteArray>();
        QVERIFY2(sealed, qPrintable(QString::number(index)));
        // No sealed field may contain the UTF-8 bytes of any of the three secrets. fullCompany
        // sets all three, so dereferencing each optional is valid.
        for (const std::optional<QString> &secret :
             {company.satSignAc, company.cscToken, company.satActivationCode})
            QVERIFY(!sealed->contains(secret->toUtf8()));
    }
}

void CatalogueModelsTest::adapterReadRules_data()
{
    // Each row gives a stored field map and the JSON keys the record must show after read. Keys
    // not listed are not checked.
    QTest::addColumn<QString>("adapter");
    QTest::addColumn<RecordFieldMap>("fields");
    QTest::addColumn<QJsonObject>("expected");

    // Text in a numeric field is parsed: "42" gives id 42.
    QTest::newRow("product id from the text 42")
        << u"ProductAdapter"_s << RecordFieldMap{{0, u"42"_s}, {2, u"Xampu"_s}}
        << QJsonObject{{"id"_L1, 42}, {"name"_L1, u"Xampu"_s}};
    // Text that is no whole number leaves id null without failing the record. origin_id at index 4
    // still reads as 2.
    QTest::newRow("product id from a text that is no whole number")
        << u"ProductAdapter"_s << RecordFieldMap{{0, u"4.2"_s}, {2, u"Xampu"_s}, {4, qint64(2)}}
        << QJsonObject{{"id"_L1, QJsonValue::Null}, {"name"_L1, u"Xampu"_s}, {"origin_id"_L1, 2}};
    QTest::newRow("product origin from text")
        << u"ProductAdapter"_s << RecordFieldMap{{4, u"2"_s}} << QJsonObject{{"origin_id"_L1, 2}};
    QTest::newRow("product stock from the integer 5")
        << u"ProductAdapter"_s << RecordFieldMap{{1, qint64(5)}}
        << QJsonObject{{"available"_L1, 5.0}};
    // "12.350" reads as the real 12.35.
    QTest::newRow("product stock from text")
        << u"ProductAdapter"_s << RecordFieldMap{{1, u"12.350"_s}}
        << QJsonObject{{"available"_L1, 12.35}};
    QTest::newRow("product stock from a text that is no number")
        << u"ProductAdapter"_s << RecordFieldMap{{1, u"muito"_s}, {3, u"8.90"_s}}
        << QJsonObject{{"available"_L1, QJsonValue::Null}, {"amount"_L1, u"8.90"_s}};
    QTest::newRow("service id, stock and courtesy from text")
        << u"ServiceAdapter"_s << RecordFieldMap{{0, u"34"_s}, {1, u"1"_s}, {12, u"3"_s}}
        << QJsonObject{{"id"_L1, 34}, {"available"_L1, 1}, {"courtesy_id"_L1, 3}};
    QTest::newRow("service courtesy from a text that is no number")
        << u"ServiceAdapter"_s << RecordFieldMap{{12, u"nenhuma"_s}}
        << QJsonObject{{"courtesy_id"_L1, QJsonValue::Null}};
    QTest::newRow("channel id from text")
        << u"ChannelAdapter"_s << RecordFieldMap{{0, u"4"_s}, {1, u"Instagram"_s}}
        << QJsonObject{{"id"_L1, 4}, {"name"_L1, u"Instagram"_s}};
    QTest::newRow("payment id from text")
        << u"PaymentAdapter"_s << RecordFieldMap{{0, u"2"_s}} << QJsonObject{{"id"_L1, 2}};
    QTest::newRow("card brand id from text")
        << u"CreditAdapter"_s << RecordFieldMap{{0, u"5"_s}} << QJsonObject{{"id"_L1, 5}};
    // Index 6 lies past the six fields of this adapter and is ignored.
    QTest::newRow("staff record with an index it does not name")
        << u"ProfessionalAdapter"_s << RecordFieldMap{{0, qint64(44)}, {6, qint64(99)}}
        << QJsonObject{{"id"_L1, 44}};
    // A missing index leaves its field empty, while its neighbours at 3 and 5 still read.
    QTest::newRow("staff record without index 4")
        << u"ProfessionalAdapter"_s
        << RecordFieldMap{{0, qint64(44)}, {3, u"https://a/44.jpg"_s}, {5, u"rafael.campos"_s}}
        << QJsonObject{{"email"_L1, QJsonValue::Null},
                       {"avatar_url"_L1, u"https://a/44.jpg"_s},
                       {"username"_L1, u"rafael.campos"_s}};
    // A secret stored as text instead of sealed bytes is taken as it is.
    QTest::newRow("unit secret held as clear text")
        << u"CompanyAdapter"_s << RecordFieldMap{{9, u"token-csc"_s}}
        << QJsonObject{{"csc_token"_L1, u"token-csc"_s}};
    // 64 bytes that do not unseal under the current key leave the secret null, while id still
    // reads.
    QTest::newRow("unit secret sealed with a lost key")
        << u"CompanyAdapter"_s << RecordFieldMap{{0, qint64(12)}, {12, QByteArray(64, 'x')}}
        << QJsonObject{{"id"_L1, 12}, {"sat_activation_code"_L1, QJsonValue::Null}};
}

void CatalogueModelsTest::adapterReadRules()
{
    QFETCH(QString, adapter);
    QFETCH(RecordFieldMap, fields);
    QFETCH(QJsonObject, expected);
    const AdapterCase &test = adapterCase(adapter);

    // read returns std::any, and json casts it to the adapter's model before writing it out.
    const QJsonObject read = test.json(test.adapter->read(fields));

    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(read.value(it.key()), it.value());
}

void CatalogueModelsTest::adapterReadFailsOnValueOfAnotherKind_data()
{
    // Each row stores one field with a value kind the adapter does not convert, and read must
    // throw StoreError. adapterReadRules shows that text is parsed for numeric fields, but a real
    // 4.0 for an id, a boolean for stock or an integer for a text field is refused.
    QTest::addColumn<QString>("adapter");
    QTest::addColumn<RecordFieldMap>("fields");

    QTest::newRow("unit id as text") << u"CompanyAdapter"_s << RecordFieldMap{{0, u"12"_s}};
    QTest::newRow("unit flag as text") << u"CompanyAdapter"_s << RecordFieldMap{{11, u"true"_s}};
    // A secret field holds bytes or text, so an integer fails.
    QTest::newRow("unit secret as integer")
        << u"CompanyAdapter"_s << RecordFieldMap{{3, qint64(1)}};
    QTest::newRow("staff id as text") << u"ProfessionalAdapter"_s << RecordFieldMap{{0, u"44"_s}};
    QTest::newRow("product id as real") << u"ProductAdapter"_s << RecordFieldMap{{0, 4.0}};
    QTest::newRow("product stock as truth value")
        << u"ProductAdapter"_s << RecordFieldMap{{1, true}};
    QTest::newRow("product name as integer")
        << u"ProductAdapter"_s << RecordFieldMap{{2, qint64(3)}};
    QTest::newRow("service origin as integer")
        << u"ServiceAdapter"_s << RecordFieldMap{{4, qint64(0)}};
    QTest::newRow("payment name as integer")
        << u"PaymentAdapter"_s << RecordFieldMap{{1, qint64(2)}};
    QTest::newRow("card brand image as truth value")
        << u"CreditAdapter"_s << RecordFieldMap{{2, false}};
}

void CatalogueModelsTest::adapterReadFailsOnValueOfAnotherKind()
{
    QFETCH(QString, adapter);
    QFETCH(RecordFieldMap, fields);
    const AdapterCase &test = adapterCase(adapter);

    QVERIFY_THROWS_EXCEPTION(storage::StoreError, test.adapter->read(fields));
}

// Runs the tests with a core application object and no GUI, which gives qWaitFor an event loop.
// The .moc include carries the meta-object code for the class declared in this file.
QTEST_GUILESS_MAIN(CatalogueModelsTest)
#include "tst_catalogue_models.moc"
