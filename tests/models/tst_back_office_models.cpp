/*
 * Exercises the back-office models in two directions: fromJson and toJson against backend answers,
 * and the storage adapters that turn a model into numbered record fields and back. Fixture answers
 * are loaded through fixtureList, and data rows for the JSON side name a model that convert
 * dispatches on. Bad JSON kinds must raise ModelError, while bad stored kinds must raise
 * StoreError. The adapter tests start from a record produced by write, overwrite a single index,
 * and read it back. Tables of member pointers keyed by index let one row check that only the
 * patched member changed.
 */
#include "app/models/adapters/appoitment_adapter.h"
#include "app/models/adapters/items_adapter.h"
#include "app/models/adapters/mymaterial_adapter.h"
#include "app/models/adapters/sales_adapter.h"
#include "app/models/appoitment_model.h"
#include "app/models/customer.h"
#include "app/models/item_per_professional.h"
#include "app/models/model_error.h"
#include "app/models/mymaterial.h"
#include "app/models/sale_per_professional.h"
#include "services/storage/store_error.h"
#include "support/fixtures.h"
#include "support/optional_values.h"

#include <QJsonDocument>
#include <QTest>

#include <algorithm>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using storage::RecordFieldMap;
using storage::RecordFields;
using storage::StoreError;
using storage::StoreValue;

// Needed so StoreValue can be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(pdv::storage::StoreValue)

namespace {

QJsonObject parse(const QByteArray &json)
{
    // Invalid JSON gives a null document, whose object() is empty, so a malformed row becomes an
    // empty object rather than an error here.
    return QJsonDocument::fromJson(json).object();
}

QJsonArray fixtureList(const QString &name, QLatin1StringView key)
{
    const QJsonObject answer = testing::fixture(name).object();
    // Some answers wrap their payload under "content" and others carry it at the top level; both
    // are unwrapped before the list key is looked up.
    const QJsonObject payload =
        answer.contains("content"_L1) ? answer.value("content"_L1).toObject() : answer;
    return payload.value(key).toArray();
}

void convert(const QString &model, const QJsonObject &json)
{
    // Only whether the conversion throws matters, so the result is dropped; any name other than
    // the first three, such as "report", falls through to SalePerProfessional.
    if (model == "appointment"_L1)
        AppoitmentModel::fromJson(json);
    else if (model == "customer"_L1)
        Customer::fromJson(json);
    else if (model == "material"_L1)
        Mymaterial::fromJson(json);
    else
        SalePerProfessional::fromJson(json);
}

// Order is kept, so comparing the result with upTo checks both that the indexes run from zero
// without gaps and that they are in order.
QList<quint8> indexesOf(const RecordFields &fields)
{
    QList<quint8> indexes;
    for (const auto &field : fields)
        indexes.append(field.first);
    return indexes;
}

QList<quint8> upTo(quint8 count)
{
    QList<quint8> indexes;
    for (quint8 index = 0; index < count; ++index)
        indexes.append(index);
    return indexes;
}

// Builds the index-to-value lookup that an adapter's read takes from the list that write produces.
RecordFieldMap mapOf(const RecordFields &fields)
{
    return RecordFieldMap(fields.begin(), fields.end());
}

QStringList sortedKeys(const QJsonObject &object)
{
    // Sorting makes key comparisons independent of the order in which keys are written.
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

// Every member is set, so write should produce no null field; deletedAt and updatedById differ
// from the first fixture row so the round trip does not depend on the fixture.
AppoitmentModel fullAppointment()
{
    AppoitmentModel appointment;
    appointment.id = 1204;
    appointment.customerId = 905;
    appointment.professionalId = 27;
    appointment.serviceId = 7;
    appointment.createdById = 12;
    appointment.updatedById = 14;
    appointment.note = u"Prefere horário depois do almoço"_s;
    appointment.status = u"SCHEDULED"_s;
    appointment.startedAt = u"2024-03-12T16:30:00.000Z"_s;
    appointment.endedAt = u"2024-03-12T17:30:00.000Z"_s;
    appointment.deletedAt = u"2024-03-11T10:00:00.000Z"_s;
    appointment.customerFederalTaxId = u"12345678909"_s;
    appointment.customerName = u"Mariana Azevedo"_s;
    appointment.customerPhone = u"(11) 98765-4321"_s;
    appointment.customerEmail = u"mariana.azevedo@exemplo.com.br"_s;
    appointment.userName = u"Juliana Prado"_s;
    appointment.changesToText = u"<p>Status: <b>CONFIRMED</b></p>"_s;
    appointment.createdAt = QDateTime(QDate(2024, 3, 10), QTime(9, 15, 22, 481));
    return appointment;
}

// The fields an appointment record reads as integer or text, by index.
using AppointmentId = std::optional<qint64> AppoitmentModel::*;
const std::pair<int, AppointmentId> appointmentIds[] = {
    {0, &AppoitmentModel::id},
    {1, &AppoitmentModel::customerId},
    {6, &AppoitmentModel::professionalId},
    {13, &AppoitmentModel::createdById},
    {14, &AppoitmentModel::updatedById},
};

// Index 1 is the name, which is left out because it must not accept an integer.
const std::pair<quint8, std::optional<qint64> Mymaterial::*> materialNumbers[] = {
    {0, &Mymaterial::id},
    {2, &Mymaterial::available},
    {3, &Mymaterial::minimumQuantity},
};

// Starts from what write produces, so each test changes only the one field it patches.
RecordFieldMap storedMaterial()
{
    Mymaterial material;
    material.id = 1;
    material.name = u"Luvas descartáveis (caixa com 100)"_s;
    material.available = 12;
    material.minimumQuantity = 5;
    return mapOf(MymaterialAdapter().write(std::any(material)));
}

} // namespace

class BackOfficeModelsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheAppointmentListAnswer();
    void readsTheCustomerListAnswer();
    void readsTheMaterialListAnswer();
    void readsTheSalesPerProfessionalAnswer();
    void readsCityAndStateIds_data();
    void readsCityAndStateIds();
    void readsTheFirstPhoneAndEmail_data();
    void readsTheFirstPhoneAndEmail();
    void readsTheCountryName_data();
    void readsTheCountryName();
    void failsOnAWrongKind_data();
    void failsOnAWrongKind();
    void failsTheWholeListForOneBadRecord();
    void writesTheListedKeys();

    void appointmentAdapterStoresEveryField();
    void appointmentAdapterReadsIdsAsIntegerOrText_data();
    void appointmentAdapterReadsIdsAsIntegerOrText();
    void appointmentAdapterRejectsWrongKinds_data();
    void appointmentAdapterRejectsWrongKinds();
    void materialAdapterStoresEveryField();
    void materialAdapterReadsNumbersAsIntegerOrText_data();
    void materialAdapterReadsNumbersAsIntegerOrText();
    void salesAdapterStoresEveryField();
    void salesAdapterReadRules();
    void itemsAdapterStoresEveryField();
    void itemsAdapterReadRules();
};

void BackOfficeModelsTest::readsTheAppointmentListAnswer()
{
    const QList<AppoitmentModel> appointments =
        appointementsFromJsonArray(fixtureList(u"appointments.json"_s, "appointments"_L1));

    QCOMPARE(appointments.size(), 3);
    const AppoitmentModel &first = appointments.at(0);
    QCOMPARE(first.id, 1204);
    QCOMPARE(first.customerId, 905);
    QCOMPARE(first.professionalId, 27);
    QCOMPARE(first.serviceId, 7);
    QCOMPARE(first.createdById, 12);
    // In the fixture both creator and updater are 12, unlike fullAppointment.
    QCOMPARE(first.updatedById, 12);
    QCOMPARE(first.note, u"Prefere horário depois do almoço"_s);
    QCOMPARE(first.status, u"SCHEDULED"_s);
    // The screens shift these themselves; the record keeps the backend's text.
    QCOMPARE(first.startedAt, u"2024-03-12T16:30:00.000Z"_s);
    QCOMPARE(first.endedAt, u"2024-03-12T17:30:00.000Z"_s);
    // Fields the fixture leaves null read as nullopt rather than empty text.
    QCOMPARE(first.deletedAt, std::nullopt);
    QCOMPARE(first.customerFederalTaxId, u"12345678909"_s);
    QCOMPARE(first.customerName, u"Mariana Azevedo"_s);
    QCOMPARE(first.customerPhone, u"(11) 98765-4321"_s);
    QCOMPARE(first.customerEmail, u"mariana.azevedo@exemplo.com.br"_s);
    QCOMPARE(first.userName, std::nullopt);
    QCOMPARE(first.changesToText, std::nullopt);
    // created_at is turned into a local-time QDateTime that keeps its milliseconds.
    QCOMPARE(first.createdAt->timeSpec(), Qt::LocalTime);
    QCOMPARE(first.createdAt, QDateTime(QDate(2024, 3, 10), QTime(9, 15, 22, 481)));

    QCOMPARE(appointments.at(1).status, u"CONFIRMED"_s);
    QCOMPARE(appointments.at(1).customerEmail, std::nullopt);
    QCOMPARE(appointments.at(2).deletedAt, u"2024-03-08T10:20:00.000Z"_s);
}

void BackOfficeModelsTest::readsTheCustomerListAnswer()
{
    const QList<Customer> customers =
        custumersFromJsonArray(fixtureList(u"customers.json"_s, "contacts"_L1));

    QCOMPARE(customers.size(), 2);
    const Customer &mariana = customers.at(0);
    QCOMPARE(mariana.id, 905);
    QCOMPARE(mariana.city, 3550308);
    QCOMPARE(mariana.state, 26);
    QCOMPARE(mariana.shortName, u"Mariana Azevedo"_s);
    // Only the first phone number and the first email address of each list are kept, as plain
    // text.
    QCOMPARE(mariana.phones, u"(11) 98765-4321"_s);
    QCOMPARE(mariana.emails, u"mariana.azevedo@exemplo.com.br"_s);
    QCOMPARE(mariana.zip, u"01310-100"_s);
    QCOMPARE(mariana.address, u"Avenida Paulista"_s);
    QCOMPARE(mariana.addressNumber, u"1578"_s);
    QCOMPARE(mariana.country, u"Brasil"_s);
    QCOMPARE(mariana.neighborhood, u"Bela Vista"_s);
    QCOMPARE(mariana.gender, u"F"_s);
    QCOMPARE(mariana.birthdate, u"1990-07-14"_s);
    QCOMPARE(mariana.complement, u"Apto 42"_s);
    QCOMPARE(mariana.federalTaxId, u"123.456.789-09"_s);
    QCOMPARE(mariana.channelId, u"INSTAGRAM"_s);

    const Customer &thiago = customers.at(1);
    QCOMPARE(thiago.city, 3509502);
    QCOMPARE(thiago.state, 26);
    // A customer with no phones or emails gets empty text, whereas absent complement and birthdate
    // stay nullopt.
    QCOMPARE(thiago.phones, QString());
    QCOMPARE(thiago.emails, QString());
    QCOMPARE(thiago.country, u"Brasil"_s);
    QCOMPARE(thiago.complement, std::nullopt);
    QCOMPARE(thiago.birthdate, std::nullopt);
}

void BackOfficeModelsTest::readsTheMaterialListAnswer()
{
    const QList<Mymaterial> materials =
        mymaterialsFromJsonArray(fixtureList(u"materials.json"_s, "materials"_L1));

    QCOMPARE(materials.size(), 3);
    QCOMPARE(materials.at(1).id, 2);
    QCOMPARE(materials.at(1).name, u"Papel alumínio para mechas"_s);
    QCOMPARE(materials.at(1).available, 3);
    QCOMPARE(materials.at(1).minimumQuantity, 4);
}

void BackOfficeModelsTest::readsTheSalesPerProfessionalAnswer()
{
    const QList<SalePerProfessional> rows = salesProfissionalFromJsonArray(
        fixtureList(u"sales_per_professional.json"_s, "professionals"_L1));

    QCOMPARE(rows.size(), 2);
    const SalePerProfessional &juliana = rows.at(0);
    QCOMPARE(juliana.professionalName, u"Juliana Prado"_s);
    QCOMPARE(juliana.salesCount, 14);
    QCOMPARE(juliana.servicesTotal, 1850.5);
    // Sent as the whole number 420.
    QCOMPARE(juliana.productsTotal, 420.0);
    QCOMPARE(juliana.productsServicesTotal, 2270.5);
    // Payments stay as the raw JSON array, and its integer entries are not converted.
    QCOMPARE(juliana.payments, (QJsonArray{0, 850.5, 1420}));

    QCOMPARE(rows.at(1).productsTotal, 36.9);
    QVERIFY(rows.at(1).payments.isEmpty());
}

void BackOfficeModelsTest::readsCityAndStateIds_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<qint64>>("id");

    // The id is taken whether the field is an object with an id or a bare number; no id, null or a
    // missing field gives nullopt.
    QTest::newRow("object") << R"({"city": {"id": 12, "name": "Campinas"}})"_ba
                            << std::optional<qint64>(12);
    QTest::newRow("bare id") << R"({"city": 12})"_ba << std::optional<qint64>(12);
    QTest::newRow("object without id")
        << R"({"city": {"name": "Campinas"}})"_ba << std::optional<qint64>();
    QTest::newRow("null") << R"({"city": null})"_ba << std::optional<qint64>();
    QTest::newRow("absent") << "{}"_ba << std::optional<qint64>();
}

void BackOfficeModelsTest::readsCityAndStateIds()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<qint64>, id);

    QCOMPARE(Customer::fromJson(parse(json)).city, id);
    // The same rows are reused for state by renaming the key in the raw bytes; no value in the
    // rows contains the word, so only the key changes.
    json.replace("city", "state");
    QCOMPARE(Customer::fromJson(parse(json)).state, id);
}

void BackOfficeModelsTest::readsTheFirstPhoneAndEmail_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<QString>>("phones");
    QTest::addColumn<std::optional<QString>>("emails");

    // An empty, absent, null or non-list field gives empty text, while a first entry that lacks
    // its value gives nullopt (see the last row).
    const std::optional<QString> none = QString();
    QTest::newRow("two of each") << R"({
        "phones": [{"number": "(11) 98765-4321"}, {"number": "(11) 3456-7890"}],
        "emails": [{"address": "ana@exemplo.com.br"}, {"address": "ana.silva@exemplo.com.br"}]
    })"_ba << std::optional<QString>(u"(11) 98765-4321"_s)
                                 << std::optional<QString>(u"ana@exemplo.com.br"_s);
    QTest::newRow("empty lists") << R"({"phones": [], "emails": []})"_ba << none << none;
    QTest::newRow("absent") << "{}"_ba << none << none;
    QTest::newRow("null") << R"({"phones": null, "emails": null})"_ba << none << none;
    QTest::newRow("not lists") << R"({"phones": "(11) 98765-4321", "emails": {}})"_ba << none
                               << none;
    // Only the first entry is read, so a usable second entry does not help.
    QTest::newRow("first without a value")
        << R"({"phones": [{"id": 1}, {"number": "(11) 3456-7890"}], "emails": [{}]})"_ba
        << std::optional<QString>() << std::optional<QString>();
}

void BackOfficeModelsTest::readsTheFirstPhoneAndEmail()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<QString>, phones);
    QFETCH(std::optional<QString>, emails);

    const Customer customer = Customer::fromJson(parse(json));
    QCOMPARE(customer.phones, phones);
    QCOMPARE(customer.emails, emails);
}

void BackOfficeModelsTest::readsTheCountryName_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<QString>>("country");

    const std::optional<QString> brasil = u"Brasil"_s;
    // The country is read either as an object's name or as a bare string.
    QTest::newRow("object") << R"({"country": {"id": 1, "name": "Brasil"}})"_ba << brasil;
    QTest::newRow("bare name") << R"({"country": "Brasil"})"_ba << brasil;
    QTest::newRow("object without name")
        << R"({"country": {"id": 1}})"_ba << std::optional<QString>();
    QTest::newRow("null") << R"({"country": null})"_ba << std::optional<QString>();
}

void BackOfficeModelsTest::readsTheCountryName()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<QString>, country);

    QCOMPARE(Customer::fromJson(parse(json)).country, country);
}

void BackOfficeModelsTest::failsOnAWrongKind_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("json");

    const QString appointment = u"appointment"_s;
    const QString customer = u"customer"_s;
    const QString material = u"material"_s;
    const QString report = u"report"_s;
    // An appointment needs created_at as text with milliseconds; if it is absent, null, lacks
    // milliseconds or is a number, conversion throws.
    QTest::newRow("appointment without created_at") << appointment << R"({"id": 1})"_ba;
    QTest::newRow("created_at null") << appointment << R"({"created_at": null})"_ba;
    QTest::newRow("created_at without milliseconds")
        << appointment << R"({"created_at": "2024-03-10T09:15:22Z"})"_ba;
    QTest::newRow("created_at as a number") << appointment << R"({"created_at": 1710062122})"_ba;
    // service_id must be a JSON number, and text is refused even when it holds digits.
    QTest::newRow("service id as text")
        << appointment << R"({"created_at": "2024-03-10T09:15:22.481Z", "service_id": "7"})"_ba;
    QTest::newRow("started_at as a number")
        << appointment << R"({"created_at": "2024-03-10T09:15:22.481Z", "started_at": 0})"_ba;

    // On a customer, ids must be whole JSON numbers and the text fields must be strings, with no
    // coercion in either direction.
    QTest::newRow("city as text") << customer << R"({"city": "12"})"_ba;
    QTest::newRow("city object with a text id") << customer << R"({"city": {"id": "12"}})"_ba;
    QTest::newRow("state object with a fractional id")
        << customer << R"({"state": {"id": 26.5}})"_ba;
    QTest::newRow("country as a number") << customer << R"({"country": 1})"_ba;
    QTest::newRow("country object with a number name")
        << customer << R"({"country": {"name": 1}})"_ba;
    // The first list entry must be an object; a bare string or null throws instead of reading as
    // empty.
    QTest::newRow("first phone not an object") << customer << R"({"phones": ["(11) 9876"]})"_ba;
    QTest::newRow("first email not an object") << customer << R"({"emails": [null]})"_ba;
    QTest::newRow("phone number as a number")
        << customer << R"({"phones": [{"number": 11987654321}]})"_ba;
    QTest::newRow("channel id as an integer") << customer << R"({"channel_id": 3})"_ba;
    QTest::newRow("address number as an integer") << customer << R"({"address_number": 1578})"_ba;

    // Material numbers must be whole JSON numbers and the name must be a string.
    QTest::newRow("available as text") << material << R"({"available": "12"})"_ba;
    QTest::newRow("minimum with a fraction") << material << R"({"minimum_quantity": 2.5})"_ba;
    QTest::newRow("name as a number") << material << R"({"name": 3})"_ba;

    // Report counts and totals must be numbers, and payments must be a JSON array.
    QTest::newRow("sales count as text") << report << R"({"sales_count": "14"})"_ba;
    QTest::newRow("total as text") << report << R"({"services_total": "1850.50"})"_ba;
    QTest::newRow("payments as an object") << report << R"({"payments": {"Dinheiro": 1}})"_ba;
    QTest::newRow("payments as text") << report << R"({"payments": "0,850.5"})"_ba;
}

void BackOfficeModelsTest::failsOnAWrongKind()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, json);

    QVERIFY_THROWS_EXCEPTION(ModelError, convert(model, parse(json)));
}

void BackOfficeModelsTest::failsTheWholeListForOneBadRecord()
{
    // The second record's available is text, so the whole list fails and nothing is returned for
    // the first, valid record.
    const QJsonArray materials =
        parse(R"({"m": [{"id": 1, "available": 12}, {"id": 2, "available": "3"}]})"_ba)
            .value("m"_L1)
            .toArray();
    QVERIFY_THROWS_EXCEPTION(ModelError, mymaterialsFromJsonArray(materials));
    // List entries that are not objects make the whole call throw as well.
    QVERIFY_THROWS_EXCEPTION(ModelError, appointementsFromJsonArray(QJsonArray{u"1204"_s}));
    QVERIFY_THROWS_EXCEPTION(ModelError, custumersFromJsonArray(QJsonArray{1}));
    QVERIFY_THROWS_EXCEPTION(ModelError, salesProfissionalFromJsonArray(QJsonArray{{}}));
}

void BackOfficeModelsTest::writesTheListedKeys()
{
    // toJson writes exactly these keys, including nulls for unset members.
    const QJsonObject appointment = fullAppointment().toJson();
    QCOMPARE(sortedKeys(appointment),
             sorted({u"id"_s, u"customer_id"_s, u"customer_name"_s, u"customer_federal_tax_id"_s,
                     u"customer_email"_s, u"customer_phone"_s, u"professional_id"_s,
                     u"service_id"_s, u"note"_s, u"status"_s, u"started_at"_s, u"ended_at"_s,
                     u"deleted_at"_s, u"created_by_id"_s, u"updated_by_id"_s, u"created_at"_s,
                     u"user_name"_s, u"changes_to_text"_s}));
    QCOMPARE(appointment.value("started_at"_L1), QJsonValue(u"2024-03-12T16:30:00.000Z"_s));
    // Date-time text fields are written back unchanged, while created_at is written from the
    // QDateTime with milliseconds and no trailing Z.
    QCOMPARE(appointment.value("created_at"_L1), QJsonValue(u"2024-03-10T09:15:22.481"_s));
    // An unset member is written as JSON null rather than being left out.
    QCOMPARE(AppoitmentModel().toJson().value("note"_L1), QJsonValue(QJsonValue::Null));

    const QJsonObject customer =
        custumersFromJsonArray(fixtureList(u"customers.json"_s, "contacts"_L1)).at(0).toJson();
    QCOMPARE(sortedKeys(customer),
             sorted({u"id"_s, u"short_name"_s, u"phones"_s, u"emails"_s, u"zip"_s, u"address"_s,
                     u"address_number"_s, u"city"_s, u"country"_s, u"state"_s, u"neighborhood"_s,
                     u"gender"_s, u"birthdate"_s, u"complement"_s, u"federal_tax_id"_s,
                     u"channel_id"_s}));
    // Written back in flattened form: the first phone and email as text, the city as a bare id and
    // the country as a bare name, not the objects read from the answer.
    QCOMPARE(customer.value("phones"_L1), QJsonValue(u"(11) 98765-4321"_s));
    QCOMPARE(customer.value("emails"_L1), QJsonValue(u"mariana.azevedo@exemplo.com.br"_s));
    QCOMPARE(customer.value("city"_L1), QJsonValue(3550308));
    QCOMPARE(customer.value("country"_L1), QJsonValue(u"Brasil"_s));

    Mymaterial material;
    material.id = 1;
    // A material with only its id set still writes all four keys.
    QCOMPARE(sortedKeys(material.toJson()),
             sorted({u"id"_s, u"name"_s, u"available"_s, u"minimum_quantity"_s}));

    const QJsonObject row = salesProfissionalFromJsonArray(
                                fixtureList(u"sales_per_professional.json"_s, "professionals"_L1))
                                .at(0)
                                .toJson();
    QCOMPARE(sortedKeys(row),
             sorted({u"professional_name"_s, u"sales_count"_s, u"services_total"_s,
                     u"products_total"_s, u"products_services_total"_s, u"payments"_s}));
    QCOMPARE(row.value("payments"_L1), QJsonValue(QJsonArray{0, 850.5, 1420}));

    ItemPerProfessional items;
    items.total = 3;
    items.items = QJsonArray{u"Corte e Escova"_s};
    const QJsonObject itemsJson = items.toJson();
    QCOMPARE(sortedKeys(itemsJson),
             sorted({u"total"_s, u"professionals"_s, u"items"_s, u"professionals_total"_s}));
    QCOMPARE(itemsJson.value("items"_L1), QJsonValue(QJsonArray{u"Corte e Escova"_s}));
    // Members that were never set are written as empty arrays.
    QCOMPARE(itemsJson.value("professionals_total"_L1), QJsonValue(QJsonArray()));
}

void BackOfficeModelsTest::appointmentAdapterStoresEveryField()
{
    // Writing a full appointment yields 18 fields indexed 0 to 17, none of them null, and reading
    // them back restores every member.
    const RecordFields fields = AppoitmentAdapter().write(std::any(fullAppointment()));
    QCOMPARE(indexesOf(fields), upTo(18));
    QVERIFY(std::all_of(fields.begin(), fields.end(),
                        [](const auto &field) { return !field.second.isNull(); }));

    const auto read = std::any_cast<AppoitmentModel>(AppoitmentAdapter().read(mapOf(fields)));
    const AppoitmentModel expected = fullAppointment();
    QCOMPARE(read.id, expected.id);
    QCOMPARE(read.customerId, expected.customerId);
    QCOMPARE(read.professionalId, expected.professionalId);
    QCOMPARE(read.serviceId, expected.serviceId);
    QCOMPARE(read.createdById, expected.createdById);
    QCOMPARE(read.updatedById, expected.updatedById);
    QCOMPARE(read.note, expected.note);
    QCOMPARE(read.status, expected.status);
    QCOMPARE(read.startedAt, expected.startedAt);
    QCOMPARE(read.endedAt, expected.endedAt);
    QCOMPARE(read.deletedAt, expected.deletedAt);
    QCOMPARE(read.customerFederalTaxId, expected.customerFederalTaxId);
    QCOMPARE(read.customerName, expected.customerName);
    QCOMPARE(read.customerPhone, expected.customerPhone);
    QCOMPARE(read.customerEmail, expected.customerEmail);
    QCOMPARE(read.userName, expected.userName);
    QCOMPARE(read.changesToText, expected.changesToText);
    QCOMPARE(read.createdAt, expected.createdAt);

    // A default appointment still writes all 18 indexes, each one null.
    const RecordFields empty = AppoitmentAdapter().write(std::any(AppoitmentModel()));
    QCOMPARE(indexesOf(empty), upTo(18));
    QVERIFY(std::all_of(empty.begin(), empty.end(),
                        [](const auto &field) { return field.second.isNull(); }));
}

void BackOfficeModelsTest::appointmentAdapterReadsIdsAsIntegerOrText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<StoreValue>("stored");
    QTest::addColumn<std::optional<qint64>>("value");

    const std::optional<qint64> fortyTwo = 42;
    const std::optional<qint64> empty;
    // For each id index there are two rows: whole-number text reads as 42, and any other text
    // reads as nullopt instead of throwing.
    for (const auto &[index, member] : appointmentIds) {
        QTest::addRow("index %d, whole-number text", index)
            << index << StoreValue(u"42"_s) << fortyTwo;
        QTest::addRow("index %d, other text", index) << index << StoreValue(u"42a"_s) << empty;
    }
}

void BackOfficeModelsTest::appointmentAdapterReadsIdsAsIntegerOrText()
{
    QFETCH(int, index);
    QFETCH(StoreValue, stored);
    QFETCH(std::optional<qint64>, value);

    RecordFieldMap fields = mapOf(AppoitmentAdapter().write(std::any(fullAppointment())));
    // Only one index is replaced, so every other id must keep the value from fullAppointment, and
    // a text field is checked as well.
    fields[static_cast<quint8>(index)] = stored;
    const auto read = std::any_cast<AppoitmentModel>(AppoitmentAdapter().read(fields));
    const AppoitmentModel full = fullAppointment();
    for (const auto &[fieldIndex, member] : appointmentIds)
        QCOMPARE(read.*member, fieldIndex == index ? value : full.*member);
    QCOMPARE(read.customerName, u"Mariana Azevedo"_s);
}

void BackOfficeModelsTest::appointmentAdapterRejectsWrongKinds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<StoreValue>("stored");

    // Service id at index 7 is not among the ids that accept text, so text there throws. The other
    // rows show that the id refuses a real, the note refuses an integer, started at refuses a
    // date-time, and created at refuses text.
    QTest::newRow("service id as text") << 7 << StoreValue(u"7"_s);
    QTest::newRow("id as a real") << 0 << StoreValue(1204.0);
    QTest::newRow("note as an integer") << 8 << StoreValue(qint64(1));
    QTest::newRow("started at as a date-time")
        << 10 << StoreValue(QDateTime(QDate(2024, 3, 12), QTime(16, 30)));
    QTest::newRow("created at as text") << 15 << StoreValue(u"2024-03-10T09:15:22.481"_s);
}

void BackOfficeModelsTest::appointmentAdapterRejectsWrongKinds()
{
    QFETCH(int, index);
    QFETCH(StoreValue, stored);

    RecordFieldMap fields = mapOf(AppoitmentAdapter().write(std::any(fullAppointment())));
    fields[static_cast<quint8>(index)] = stored;
    QVERIFY_THROWS_EXCEPTION(StoreError, AppoitmentAdapter().read(fields));
}

void BackOfficeModelsTest::materialAdapterStoresEveryField()
{
    const RecordFields fields = MymaterialAdapter().write(std::any([] {
        Mymaterial material;
        material.id = 1;
        material.name = u"Luvas descartáveis (caixa com 100)"_s;
        material.available = 12;
        material.minimumQuantity = 5;
        return material;
    }()));
    QCOMPARE(indexesOf(fields), upTo(4));

    const auto material = std::any_cast<Mymaterial>(MymaterialAdapter().read(mapOf(fields)));
    QCOMPARE(material.id, 1);
    QCOMPARE(material.name, u"Luvas descartáveis (caixa com 100)"_s);
    QCOMPARE(material.available, 12);
    QCOMPARE(material.minimumQuantity, 5);
}

void BackOfficeModelsTest::materialAdapterReadsNumbersAsIntegerOrText_data()
{
    QTest::addColumn<StoreValue>("stored");
    QTest::addColumn<std::optional<qint64>>("value");

    // Integer and whole-number text both read as 42; other text and null read as nullopt.
    QTest::newRow("integer") << StoreValue(qint64(42)) << std::optional<qint64>(42);
    QTest::newRow("whole-number text") << StoreValue(u"42"_s) << std::optional<qint64>(42);
    QTest::newRow("other text") << StoreValue(u"doze"_s) << std::optional<qint64>();
    QTest::newRow("null") << StoreValue() << std::optional<qint64>();
}

void BackOfficeModelsTest::materialAdapterReadsNumbersAsIntegerOrText()
{
    QFETCH(StoreValue, stored);
    QFETCH(std::optional<qint64>, value);

    // Each numeric index is patched on a fresh record, so a failure points to one member.
    for (const auto &[index, member] : materialNumbers) {
        RecordFieldMap fields = storedMaterial();
        fields[index] = stored;
        const auto material = std::any_cast<Mymaterial>(MymaterialAdapter().read(fields));
        QCOMPARE(material.*member, value);
        QCOMPARE(material.name, u"Luvas descartáveis (caixa com 100)"_s);
    }

    RecordFieldMap fields = storedMaterial();
    // The name at index 1 accepts no integer, unlike the numeric fields.
    fields[1] = StoreValue(qint64(1));
    QVERIFY_THROWS_EXCEPTION(StoreError, MymaterialAdapter().read(fields));
}

void BackOfficeModelsTest::salesAdapterStoresEveryField()
{
    SalePerProfessional row = salesProfissionalFromJsonArray(
                                  fixtureList(u"sales_per_professional.json"_s, "professionals"_L1))
                                  .at(0);
    // The sales record has six indexes, and a fixture row survives the round trip unchanged.
    const RecordFields fields = SalesAdapter().write(std::any(row));
    QCOMPARE(indexesOf(fields), upTo(6));

    const auto read = std::any_cast<SalePerProfessional>(SalesAdapter().read(mapOf(fields)));
    QCOMPARE(read.professionalName, row.professionalName);
    QCOMPARE(read.salesCount, row.salesCount);
    QCOMPARE(read.servicesTotal, row.servicesTotal);
    QCOMPARE(read.productsTotal, row.productsTotal);
    QCOMPARE(read.productsServicesTotal, row.productsServicesTotal);
    QCOMPARE(read.payments, row.payments);
}

void BackOfficeModelsTest::salesAdapterReadRules()
{
    SalePerProfessional row;
    row.salesCount = 14;
    row.servicesTotal = 1850.5;
    const RecordFieldMap stored = mapOf(SalesAdapter().write(std::any(row)));
    const auto read = [](const RecordFieldMap &fields) {
        return std::any_cast<SalePerProfessional>(SalesAdapter().read(fields));
    };

    RecordFieldMap fields = stored;
    // The sales count accepts whole-number text, while other text reads as nullopt without
    // disturbing the totals.
    fields[1] = StoreValue(u"14"_s);
    QCOMPARE(read(fields).salesCount, 14);
    fields[1] = StoreValue(u"catorze"_s);
    QCOMPARE(read(fields).salesCount, std::nullopt);
    QCOMPARE(read(fields).servicesTotal, 1850.5);

    fields = stored;
    // Totals at index 2 refuse an integer value.
    fields[2] = StoreValue(qint64(1850));
    QVERIFY_THROWS_EXCEPTION(StoreError, read(fields));
    fields = stored;
    // Payments at index 5 must be present and non-null, whether the value is null or the index is
    // missing entirely.
    fields[5] = StoreValue();
    QVERIFY_THROWS_EXCEPTION(StoreError, read(fields));
    fields = stored;
    fields.erase(5);
    QVERIFY_THROWS_EXCEPTION(StoreError, read(fields));
}

void BackOfficeModelsTest::itemsAdapterStoresEveryField()
{
    ItemPerProfessional record;
    record.total = 3;
    record.professionals = QJsonArray{u"Juliana Prado"_s, u"Rafael Nogueira"_s};
    record.items = QJsonArray{QJsonObject{{"item_name"_L1, u"Corte e Escova"_s}}};
    record.professionalsTotal = QJsonArray{230.5, 45};
    const RecordFields fields = ItemsAdapter().write(std::any(record));
    QCOMPARE(indexesOf(fields), upTo(4));

    const auto read = std::any_cast<ItemPerProfessional>(ItemsAdapter().read(mapOf(fields)));
    QCOMPARE(read.total, 3);
    QCOMPARE(read.professionals, record.professionals);
    QCOMPARE(read.items, record.items);
    QCOMPARE(read.professionalsTotal, record.professionalsTotal);
}

void BackOfficeModelsTest::itemsAdapterReadRules()
{
    // A default record writes its arrays as non-null values, so reading it back succeeds with no
    // total and an empty items array.
    const RecordFieldMap stored = mapOf(ItemsAdapter().write(std::any(ItemPerProfessional())));
    const auto read = [](const RecordFieldMap &fields) {
        return std::any_cast<ItemPerProfessional>(ItemsAdapter().read(fields));
    };
    QCOMPARE(read(stored).total, std::nullopt);
    QVERIFY(read(stored).items.isEmpty());

    RecordFieldMap fields = stored;
    // Unlike the sales count, the total here refuses text.
    fields[0] = StoreValue(u"3"_s);
    QVERIFY_THROWS_EXCEPTION(StoreError, read(fields));
    // Each of the three array fields throws when stored as null.
    for (const quint8 index : {quint8(1), quint8(2), quint8(3)}) {
        fields = stored;
        fields[index] = StoreValue();
        QVERIFY_THROWS_EXCEPTION(StoreError, read(fields));
    }
}

QTEST_GUILESS_MAIN(BackOfficeModelsTest)
#include "tst_back_office_models.moc"
