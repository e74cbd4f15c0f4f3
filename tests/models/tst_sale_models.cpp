/*
 * Tests how Sale, SaleItem and SalePayment are read from and written to the backend's JSON, and
 * how SaleAdapter stores a Sale as indexed record fields and reads it back. The JSON tests feed
 * fixture files or inline literals through fromJson and salesFromJsonArray, then check field
 * values, defaults for absent or null keys, and a ModelError for every wrong kind; toJson is
 * checked against exact key sets. The storage tests write a baseline Sale through the adapter,
 * replace one index in a RecordFieldMap and read it again, expecting StoreError for wrong kinds.
 * Data-driven slots follow Qt's pattern, where each _data slot fills the table that its namesake
 * reads with QFETCH.
 */
#include "app/models/adapters/sale_adapter.h"
#include "app/models/model_error.h"
#include "app/models/sale.h"
#include "services/storage/store_error.h"
#include "support/fixtures.h"
#include "support/optional_values.h"

#include <QJsonDocument>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using storage::RecordFieldMap;
using storage::StoreError;
using storage::StoreList;
using storage::StoreValue;

// Registers StoreValue with Qt's meta-type system, which QTest::addColumn<StoreValue> and QFETCH
// need before a data table can hold it.
Q_DECLARE_METATYPE(pdv::storage::StoreValue)

namespace {

// Invalid JSON or a non-object top level yields an empty object rather than an error, so a typo in
// a test literal turns silently into "{}".
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Unwraps the "content" object of the single-sale fixture; if that key is missing, the result is
// an empty object, not a failure.
QJsonObject fixtureSale()
{
    return testing::fixture(u"sale.json"_s).object().value("content"_L1).toObject();
}

// Converts json as the named model does; only whether it throws matters to the callers.
void convert(const QString &model, const QJsonObject &json)
{
    // Any model name other than "sale" or "item" falls through to SalePayment, so a misspelled
    // model in a data row tests payments.
    if (model == "sale"_L1)
        Sale::fromJson(json);
    else if (model == "item"_L1)
        SaleItem::fromJson(json);
    else
        SalePayment::fromJson(json);
}

// Sorting both sides makes the key comparisons independent of the order in which keys are listed.
QStringList sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// Takes the list by value so that a braced literal can be sorted in place and returned.
QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

// RecordFields is a sequence of index/value pairs, as the structured binding in
// adapterStoresTheListedFields shows; the map lets tests overwrite or look up a single index.
RecordFieldMap mapOf(const storage::RecordFields &fields)
{
    return RecordFieldMap(fields.begin(), fields.end());
}

// Baseline record holding values for every index the adapter writes; adapter tests replace one
// index and expect the others to still read back.
RecordFieldMap storedSale()
{
    Sale sale;
    sale.id = 4821;
    sale.customer = u"Mariana Azevedo"_s;
    sale.createdAt = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    sale.total = 139.8;
    sale.discount = 10.0;
    sale.professionalName = u"Juliana Prado"_s;
    return mapOf(SaleAdapter().write(std::any(sale)));
}

// std::any_cast throws std::bad_any_cast if read returns anything but a Sale, so a wrong type
// fails the test with an exception rather than a comparison.
Sale readSale(const RecordFieldMap &fields)
{
    return std::any_cast<Sale>(SaleAdapter().read(fields));
}

} // namespace

// Slots fall into two groups: JSON conversion of the three models first, then the storage adapter.
class SaleModelsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheSingleSaleAnswer();
    void readsTheSaleListAnswer();
    void readsTheCustomerInEitherForm_data();
    void readsTheCustomerInEitherForm();
    void convertsAmountTexts_data();
    void convertsAmountTexts();
    void failsOnAWrongKind_data();
    void failsOnAWrongKind();
    void failsTheWholeListForOneBadSale();
    void readsTimesByTheirOwnRule();
    void readsPaymentDefaults_data();
    void readsPaymentDefaults();
    void neverReadsTheInvoiceNumberAndSeries();
    void tellsWhetherASaleHoldsProducts_data();
    void tellsWhetherASaleHoldsProducts();
    void writesTheListedKeys();

    void adapterStoresTheListedFields();
    void adapterReadsTheIdAsIntegerOrText_data();
    void adapterReadsTheIdAsIntegerOrText();
    void adapterRejectsWrongKinds_data();
    void adapterRejectsWrongKinds();
    void adapterRefusesToStorePayments();
    void adapterReadsOnlyAnEmptyPaymentList_data();
    void adapterReadsOnlyAnEmptyPaymentList();
};

// Optional fields whose fixture keys are absent or null read as std::nullopt, while a missing NSU
// on a payment reads as an empty QString.
void SaleModelsTest::readsTheSingleSaleAnswer()
{
    const Sale sale = Sale::fromJson(fixtureSale());

    QCOMPARE(sale.id, 4821);
    QCOMPARE(sale.createdById, 12);
    QCOMPARE(sale.customerId, 905);
    QCOMPARE(sale.canceledById, std::nullopt);
    QCOMPARE(sale.cashierId, 317);
    // createdAt is compared with a local-time value while emissionAt is compared in UTC;
    // readsTimesByTheirOwnRule shows why the two differ.
    QCOMPARE(sale.createdAt, QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    QCOMPARE(sale.emissionAt, QDateTime(QDate(2024, 3, 5), QTime(17, 32, 41), Qt::UTC));
    QCOMPARE(sale.outAt, std::nullopt);
    QCOMPARE(sale.status, u"DONE"_s);
    QCOMPARE(sale.customer, u"Mariana Azevedo"_s);
    QCOMPARE(sale.customerFederalTaxId, u"12345678909"_s);
    QCOMPARE(sale.professionalName, u"Juliana Prado"_s);
    QVERIFY(sale.authorizationXml->startsWith("<CFe>"_L1));
    QCOMPARE(sale.accessKey, u"35240311222333000181590001234560004821123456"_s);
    QCOMPARE(sale.reasonForCancel, std::nullopt);
    QCOMPARE(sale.cancelXml, std::nullopt);
    QCOMPARE(sale.total, 139.8);
    QCOMPARE(sale.subtotal, 149.8);
    QCOMPARE(sale.discount, 10.0);
    QCOMPARE(sale.salesman->value("name"_L1).toString(), u"Juliana Prado"_s);

    QCOMPARE(sale.saleItems.size(), 2);
    const SaleItem &product = sale.saleItems.at(0);
    QCOMPARE(product.id, 9901);
    QCOMPARE(product.itemId, 58);
    QCOMPARE(product.usedPoints, 0);
    QCOMPARE(product.itemType, u"Product"_s);
    QCOMPARE(product.itemName, u"Shampoo Hidratante Ervas 300 ml"_s);
    QCOMPARE(product.discountReason, std::nullopt);
    QCOMPARE(product.measurementId, u"UN"_s);
    QCOMPARE(product.amount, 34.9);
    QCOMPARE(product.discount, 0.0);
    QCOMPARE(product.qty, 2.0);
    QCOMPARE(product.subtotal, 69.8);
    // The nested product stays empty for this line even though its item_type is "Product".
    QVERIFY(!product.product);
    const SaleItem &service = sale.saleItems.at(1);
    QCOMPARE(service.itemType, u"Service"_s);
    QCOMPARE(service.discountReason, u"Cliente fidelidade"_s);
    QCOMPARE(service.discount, 10.0);

    QCOMPARE(sale.salePayments.size(), 2);
    const SalePayment &cash = sale.salePayments.at(0);
    QCOMPARE(cash.id, 7301);
    QCOMPARE(cash.parcels, 0);
    QCOMPARE(cash.amount, 39.8);
    QCOMPARE(cash.paymentMethodId, u"1"_s);
    QCOMPARE(cash.paymentMethodName, u"Dinheiro"_s);
    QCOMPARE(cash.nsu, QString());
    QCOMPARE(cash.sefazID, u"01"_s);
    const SalePayment &card = sale.salePayments.at(1);
    QCOMPARE(card.parcels, 3);
    QCOMPARE(card.amount, 100.0);
    QCOMPARE(card.paymentMethodId, u"3"_s);
    QCOMPARE(card.paymentMethodName, u"Cartão de Crédito"_s);
    QCOMPARE(card.nsu, u"004512"_s);
    QCOMPARE(card.sefazID, u"03"_s);
}

// The list answer nests the array under content.sales; each element goes through the same rules as
// a single sale.
void SaleModelsTest::readsTheSaleListAnswer()
{
    const QJsonArray array = testing::fixture(u"sales.json"_s)
                                 .object()
                                 .value("content"_L1)
                                 .toObject()
                                 .value("sales"_L1)
                                 .toArray();
    const QList<Sale> sales = salesFromJsonArray(array);

    QCOMPARE(sales.size(), 3);
    QCOMPARE(sales.at(0).id, 4821);
    // The first sale in the list carries no authorization XML, unlike the single-sale fixture with
    // the same id.
    QCOMPARE(sales.at(0).authorizationXml, std::nullopt);

    const Sale &canceled = sales.at(1);
    QCOMPARE(canceled.id, 4822);
    QCOMPARE(canceled.status, u"CANCELED"_s);
    // A canceled sale without a customer reads customerId as 0, not nullopt, matching the "null"
    // row of readsTheCustomerInEitherForm.
    QCOMPARE(canceled.customer, std::nullopt);
    QCOMPARE(canceled.customerId, 0);
    QCOMPARE(canceled.canceledById, 3);
    QCOMPARE(canceled.outAt, QDateTime(QDate(2024, 3, 5), QTime(18, 10, 5), Qt::UTC));
    QCOMPARE(canceled.reasonForCancel, u"Lançado em duplicidade"_s);
    // Milliseconds in created_at are kept: .350 survives into the QTime.
    QCOMPARE(canceled.createdAt, QDateTime(QDate(2024, 3, 5), QTime(15, 2, 17, 350)));

    const Sale &counter = sales.at(2);
    QCOMPARE(counter.customer, u"Consumidor"_s);
    QCOMPARE(counter.customerId, 0);
    QCOMPARE(counter.salePayments.at(0).parcels, 1);
}

// The customer arrives either as an object with id and short_name or as a bare string. Example:
// {"customer": "Ana"} gives customer "Ana" and customerId 0, while {"customer": {"short_name":
// "Ana"}} gives customerId nullopt, because only the object form reads the id from inside.
void SaleModelsTest::readsTheCustomerInEitherForm_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<QString>>("customer");
    QTest::addColumn<std::optional<qint64>>("customerId");

    const std::optional<QString> ana = u"Ana"_s;
    QTest::newRow("object") << R"({"customer": {"id": 7, "short_name": "Ana"}})"_ba << ana
                            << std::optional<qint64>(7);
    QTest::newRow("object without id")
        << R"({"customer": {"short_name": "Ana"}})"_ba << ana << std::optional<qint64>();
    QTest::newRow("object without name")
        << R"({"customer": {"id": 7}})"_ba << std::optional<QString>() << std::optional<qint64>(7);
    QTest::newRow("name only") << R"({"customer": "Ana"})"_ba << ana << std::optional<qint64>(0);
    QTest::newRow("null") << R"({"customer": null})"_ba << std::optional<QString>()
                          << std::optional<qint64>(0);
    QTest::newRow("absent") << "{}"_ba << std::optional<QString>() << std::optional<qint64>(0);
}

void SaleModelsTest::readsTheCustomerInEitherForm()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<QString>, customer);
    QFETCH(std::optional<qint64>, customerId);

    const Sale sale = Sale::fromJson(parse(json));
    QCOMPARE(sale.customer, customer);
    QCOMPARE(sale.customerId, customerId);
}

// Amounts arrive as decimal strings and are converted to double; an absent or null amount reads as
// 0.0. Item rows carry "qty" because SaleItem requires it, and the JSON key "price" lands in
// SaleItem::amount.
void SaleModelsTest::convertsAmountTexts_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");

    QTest::newRow("sale total") << u"sale"_s << R"({"total": "10.50"})"_ba << u"total"_s << 10.5;
    QTest::newRow("sale total absent") << u"sale"_s << "{}"_ba << u"total"_s << 0.0;
    QTest::newRow("sale subtotal null")
        << u"sale"_s << R"({"subtotal": null})"_ba << u"subtotal"_s << 0.0;
    QTest::newRow("sale discount")
        << u"sale"_s << R"({"discount": "2"})"_ba << u"discount"_s << 2.0;
    QTest::newRow("item qty weighed") << u"item"_s << R"({"qty": "0.355"})"_ba << u"qty"_s << 0.355;
    QTest::newRow("item price absent") << u"item"_s << R"({"qty": "1"})"_ba << u"price"_s << 0.0;
    QTest::newRow("item price") << u"item"_s << R"({"qty": "1", "price": "34.90"})"_ba << u"price"_s
                                << 34.9;
    QTest::newRow("item discount null")
        << u"item"_s << R"({"qty": "1", "discount": null})"_ba << u"discount"_s << 0.0;
    QTest::newRow("item subtotal")
        << u"item"_s << R"({"qty": "1", "subtotal": "69.80"})"_ba << u"subtotal"_s << 69.8;
    QTest::newRow("payment amount")
        << u"payment"_s << R"({"amount": "100.00"})"_ba << u"amount"_s << 100.0;
}

void SaleModelsTest::convertsAmountTexts()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(double, value);

    const QJsonObject object = parse(json);
    double read = -1;
    if (model == "sale"_L1) {
        const Sale sale = Sale::fromJson(object);
        // Any field that is neither total nor subtotal reads discount here, and the item branch
        // below falls back to subtotal, so each field name in the data must match one branch.
        read = field == "total"_L1      ? sale.total
               : field == "subtotal"_L1 ? sale.subtotal
                                        : sale.discount;
    } else if (model == "item"_L1) {
        const SaleItem item = SaleItem::fromJson(object);
        read = field == "qty"_L1        ? item.qty
               : field == "price"_L1    ? item.amount
               : field == "discount"_L1 ? item.discount
                                        : item.subtotal;
    } else {
        read = SalePayment::fromJson(object).amount;
    }
    // QCOMPARE on doubles is a fuzzy comparison, so a text such as "34.90" parsed to 34.9 matches
    // the literal.
    QCOMPARE(read, value);
}

// Each row breaks one rule: amounts must be decimal strings with a dot, so a JSON number is
// rejected even when whole ({"total": 10} throws) and "1,50" is rejected too; ids and counts must
// be whole JSON numbers, never text; times must be ISO text.
void SaleModelsTest::failsOnAWrongKind_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("json");

    const QString sale = u"sale"_s;
    const QString item = u"item"_s;
    const QString payment = u"payment"_s;
    QTest::newRow("total as a number") << sale << R"({"total": 10.5})"_ba;
    QTest::newRow("total as a whole number") << sale << R"({"total": 10})"_ba;
    QTest::newRow("subtotal not a number") << sale << R"({"subtotal": "dez reais"})"_ba;
    QTest::newRow("discount with a comma") << sale << R"({"discount": "1,50"})"_ba;
    QTest::newRow("id with a fraction") << sale << R"({"id": 5.5})"_ba;
    QTest::newRow("cashier id as text") << sale << R"({"cashier_id": "317"})"_ba;
    // created_at is rejected without milliseconds even though the same offset form with .000 is
    // accepted in readsTimesByTheirOwnRule.
    QTest::newRow("created_at without milliseconds")
        << sale << R"({"created_at": "2024-03-05T14:30:00-03:00"})"_ba;
    QTest::newRow("created_at as a number") << sale << R"({"created_at": 1709659800000})"_ba;
    QTest::newRow("emission_at not ISO") << sale << R"({"emission_at": "05/03/2024 14:30"})"_ba;
    QTest::newRow("out_at not ISO") << sale << R"({"out_at": "ontem"})"_ba;
    QTest::newRow("customer as a number") << sale << R"({"customer": 7})"_ba;
    QTest::newRow("customer name not a text")
        << sale << R"({"customer": {"id": 7, "short_name": 1}})"_ba;
    QTest::newRow("customer id as text")
        << sale << R"({"customer": {"id": "7", "short_name": "Ana"}})"_ba;
    QTest::newRow("salesman as text") << sale << R"({"salesman": "Juliana"})"_ba;
    QTest::newRow("status as a number") << sale << R"({"status": 1})"_ba;
    // Errors in nested items or payments surface as a ModelError from Sale::fromJson itself.
    QTest::newRow("items not a list") << sale << R"({"sale_items": {"qty": "1"}})"_ba;
    QTest::newRow("item not an object") << sale << R"({"sale_items": [1]})"_ba;
    QTest::newRow("item without qty") << sale << R"({"sale_items": [{"price": "1.00"}]})"_ba;
    QTest::newRow("payments not a list") << sale << R"({"sale_payments": "Dinheiro"})"_ba;
    QTest::newRow("payment without amount") << sale << R"({"sale_payments": [{"id": 1}]})"_ba;

    // qty is required on an item: absent or null throws, whereas a missing price defaults to 0.0.
    QTest::newRow("qty absent") << item << "{}"_ba;
    QTest::newRow("qty null") << item << R"({"qty": null})"_ba;
    QTest::newRow("qty as a number") << item << R"({"qty": 1})"_ba;
    QTest::newRow("qty not a number") << item << R"({"qty": "um"})"_ba;
    QTest::newRow("price as a number") << item << R"({"qty": "1", "price": 34.9})"_ba;
    QTest::newRow("subtotal not a number") << item << R"({"qty": "1", "subtotal": "-"})"_ba;
    QTest::newRow("used points with a fraction")
        << item << R"({"qty": "1", "used_points": 0.5})"_ba;
    QTest::newRow("item type as a number") << item << R"({"qty": "1", "item_type": 1})"_ba;

    // amount is required on a payment in the same way as qty on an item.
    QTest::newRow("amount absent") << payment << "{}"_ba;
    QTest::newRow("amount null") << payment << R"({"amount": null})"_ba;
    QTest::newRow("amount as a number") << payment << R"({"amount": 100})"_ba;
    QTest::newRow("amount not a number") << payment << R"({"amount": "cem"})"_ba;
    QTest::newRow("parcels as text") << payment << R"({"amount": "1", "parcels": "3"})"_ba;
    QTest::newRow("parcels with a fraction") << payment << R"({"amount": "1", "parcels": 1.5})"_ba;
    QTest::newRow("nsu as a number") << payment << R"({"amount": "1", "nsu": 4512})"_ba;
}

void SaleModelsTest::failsOnAWrongKind()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, json);

    // The macro expects ModelError specifically; a different exception type, or none at all, fails
    // the row.
    QVERIFY_THROWS_EXCEPTION(ModelError, convert(model, parse(json)));
}

void SaleModelsTest::failsTheWholeListForOneBadSale()
{
    // The second sale's total is a JSON number, so the whole call throws and no partial list is
    // returned.
    const QJsonArray array = parse(R"({"sales": [{"id": 1, "total": "5.00"},
                                                 {"id": 2, "total": 5}]})"_ba)
                                 .value("sales"_L1)
                                 .toArray();
    QVERIFY_THROWS_EXCEPTION(ModelError, salesFromJsonArray(array));
    // A non-object element also makes the list conversion throw ModelError.
    QVERIFY_THROWS_EXCEPTION(ModelError, salesFromJsonArray(QJsonArray{1}));
}

void SaleModelsTest::readsTimesByTheirOwnRule()
{
    // The backend's creation time is wall-clock time whatever offset it carries; the fiscal
    // times are real instants.
    const Sale sale = Sale::fromJson(parse(R"({"created_at": "2024-03-05T14:30:00.000-03:00",
                                                "emission_at": "2024-03-05T14:30:00.000-03:00",
                                                "out_at": "2024-03-05T14:30:00.000"})"_ba));

    // Worked times: created_at 14:30 at -03:00 keeps 14:30 as local time and drops the offset;
    // emission_at with the same text becomes 17:30 UTC; out_at without an offset reads as 14:30
    // local time.
    QCOMPARE(sale.createdAt->timeSpec(), Qt::LocalTime);
    QCOMPARE(sale.createdAt->date(), QDate(2024, 3, 5));
    QCOMPARE(sale.createdAt->time(), QTime(14, 30));
    QCOMPARE(sale.emissionAt->timeSpec(), Qt::UTC);
    QCOMPARE(sale.emissionAt->time(), QTime(17, 30));
    QCOMPARE(sale.outAt->timeSpec(), Qt::LocalTime);
    QCOMPARE(sale.outAt->time(), QTime(14, 30));
}

// Absent or null payment_method_id reads as the text "null", not an empty string; a numeric id
// becomes its decimal text, so 3 and "3" both give "3"; absent parcels reads 0 and absent nsu an
// empty string.
void SaleModelsTest::readsPaymentDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("parcels");
    QTest::addColumn<QString>("paymentMethodId");
    QTest::addColumn<QString>("nsu");

    QTest::newRow("all absent") << R"({"amount": "1"})"_ba << qint64(0) << u"null"_s << QString();
    QTest::newRow("all null")
        << R"({"amount": "1", "parcels": null, "payment_method_id": null, "nsu": null})"_ba
        << qint64(0) << u"null"_s << QString();
    QTest::newRow("method id as a number")
        << R"({"amount": "1", "payment_method_id": 3})"_ba << qint64(0) << u"3"_s << QString();
    QTest::newRow("method id as text")
        << R"({"amount": "1", "payment_method_id": "3"})"_ba << qint64(0) << u"3"_s << QString();
    QTest::newRow("card") << R"({"amount": "1", "parcels": 3, "nsu": "004512"})"_ba << qint64(3)
                          << u"null"_s << u"004512"_s;
}

void SaleModelsTest::readsPaymentDefaults()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, parcels);
    QFETCH(QString, paymentMethodId);
    QFETCH(QString, nsu);

    const SalePayment payment = SalePayment::fromJson(parse(json));
    QCOMPARE(payment.parcels, parcels);
    QCOMPARE(payment.paymentMethodId, paymentMethodId);
    QCOMPARE(payment.nsu, nsu);
}

// invoice_number and invoice_serie in the input are ignored, so these fields stay nullopt even
// when the JSON carries them.
void SaleModelsTest::neverReadsTheInvoiceNumberAndSeries()
{
    QJsonObject json = fixtureSale();
    json.insert("invoice_number"_L1, u"004821"_s);
    json.insert("invoice_serie"_L1, u"900004321"_s);

    const Sale sale = Sale::fromJson(json);
    QCOMPARE(sale.invoiceNumber, std::nullopt);
    QCOMPARE(sale.invoiceSerie, std::nullopt);
}

// hasProducts is true when at least one item_type equals "Product" exactly; the comparison is
// case-sensitive, so "product" gives false, and an item without a type does not count.
void SaleModelsTest::tellsWhetherASaleHoldsProducts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("hasProducts");

    QTest::newRow("no lines") << "{}"_ba << false;
    QTest::newRow("empty lines") << R"({"sale_items": []})"_ba << false;
    QTest::newRow("service only") << R"({"sale_items": [{"qty": "1", "item_type": "Service"}]})"_ba
                                  << false;
    QTest::newRow("product among services") << R"({"sale_items": [
        {"qty": "1", "item_type": "Service"},
        {"qty": "1", "item_type": "Product"},
        {"qty": "1", "item_type": "Service"}]})"_ba
                                            << true;
    QTest::newRow("lower case") << R"({"sale_items": [{"qty": "1", "item_type": "product"}]})"_ba
                                << false;
    QTest::newRow("no item type") << R"({"sale_items": [{"qty": "1"}]})"_ba << false;
}

void SaleModelsTest::tellsWhetherASaleHoldsProducts()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, hasProducts);

    QCOMPARE(Sale::fromJson(parse(json)).hasProducts(), hasProducts);
}

// Sets the cancel fields and invoiceNumber, then expects an exact key set: invoice_number is not
// written even when set. Model fields map to other keys here: reasonForCancel to "reason", outAt
// to "canceled_at", canceledById to "canceled_by".
void SaleModelsTest::writesTheListedKeys()
{
    Sale sale = Sale::fromJson(fixtureSale());
    sale.reasonForCancel = u"Troca de produto"_s;
    sale.outAt = QDateTime(QDate(2024, 3, 5), QTime(14, 40, 0, 120));
    sale.canceledById = 3;
    sale.invoiceNumber = u"004821"_s;
    const QJsonObject json = sale.toJson();

    QCOMPARE(sortedKeys(json),
             sorted({u"id"_s, u"status"_s, u"total"_s, u"subtotal"_s, u"discount"_s,
                     u"created_at"_s, u"created_by_id"_s, u"sale_items"_s, u"sale_payments"_s,
                     u"authorization_xml"_s, u"access_key"_s, u"reason"_s, u"cancel_xml"_s,
                     u"canceled_at"_s, u"canceled_by"_s, u"cashier_id"_s, u"salesman"_s}));
    // Amounts are written as JSON numbers, whereas fromJson accepts only decimal strings, so this
    // output is not read back by fromJson.
    QCOMPARE(json.value("total"_L1), QJsonValue(139.8));
    // created_at is written as local wall time with milliseconds and no offset, the form that
    // fromJson reads back as local time.
    QCOMPARE(json.value("created_at"_L1), QJsonValue(u"2024-03-05T14:30:00.000"_s));
    QCOMPARE(json.value("reason"_L1), QJsonValue(u"Troca de produto"_s));
    QCOMPARE(json.value("canceled_at"_L1), QJsonValue(u"2024-03-05T14:40:00.120"_s));
    QCOMPARE(json.value("canceled_by"_L1), QJsonValue(3));
    // An empty cancel_xml is still written, as JSON null, rather than left out.
    QCOMPARE(json.value("cancel_xml"_L1), QJsonValue(QJsonValue::Null));
    QCOMPARE(json.value("salesman"_L1).toObject().value("name"_L1), QJsonValue(u"Juliana Prado"_s));

    // Index 1 is the fixture's service line.
    const QJsonObject item = json.value("sale_items"_L1).toArray().at(1).toObject();
    QCOMPARE(sortedKeys(item),
             sorted({u"id"_s, u"qty"_s, u"item_type"_s, u"item_name"_s, u"item_id"_s, u"price"_s,
                     u"subtotal"_s, u"discount"_s, u"used_points"_s, u"discount_reason"_s,
                     u"measurement_id"_s}));
    QCOMPARE(item.value("price"_L1), QJsonValue(80.0));
    QCOMPARE(item.value("qty"_L1), QJsonValue(1.0));
    QCOMPARE(item.value("discount_reason"_L1), QJsonValue(u"Cliente fidelidade"_s));

    const QJsonObject card = json.value("sale_payments"_L1).toArray().at(1).toObject();
    QCOMPARE(sortedKeys(card),
             sorted({u"id"_s, u"parcels"_s, u"amount"_s, u"payment_method_id"_s,
                     u"payment_method_name"_s, u"nsu"_s, u"payment_method_sefaz_id"_s}));
    QCOMPARE(card.value("amount"_L1), QJsonValue(100.0));
    QCOMPARE(card.value("parcels"_L1), QJsonValue(3));
    QCOMPARE(card.value("payment_method_id"_L1), QJsonValue(u"3"_s));
    QCOMPARE(card.value("payment_method_sefaz_id"_L1), QJsonValue(u"03"_s));
}

// The stored indexes run 0 to 6 in order: id, customer, createdAt, total, payments, discount and
// professionalName, as adapterRejectsWrongKinds and adapterRefusesToStorePayments confirm per
// index. status and customerId are set but not stored, so they read back as nullopt.
void SaleModelsTest::adapterStoresTheListedFields()
{
    const storage::RecordFields fields = [] {
        Sale sale;
        sale.id = 4821;
        sale.customer = u"Mariana Azevedo"_s;
        sale.createdAt = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
        sale.total = 139.8;
        sale.discount = 10.0;
        sale.professionalName = u"Juliana Prado"_s;
        sale.status = u"DONE"_s;
        sale.customerId = 905;
        return SaleAdapter().write(std::any(sale));
    }();
    QList<quint8> indexes;
    // The check on the list of indexes also proves that write emits the fields in ascending index
    // order.
    for (const auto &[index, value] : fields)
        indexes.append(index);
    QCOMPARE(indexes, (QList<quint8>{0, 1, 2, 3, 4, 5, 6}));

    const Sale sale = readSale(mapOf(fields));
    QCOMPARE(sale.id, 4821);
    QCOMPARE(sale.customer, u"Mariana Azevedo"_s);
    QCOMPARE(sale.createdAt, QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    QCOMPARE(sale.total, 139.8);
    QVERIFY(sale.salePayments.isEmpty());
    QCOMPARE(sale.discount, 10.0);
    QCOMPARE(sale.professionalName, u"Juliana Prado"_s);
    QCOMPARE(sale.status, std::nullopt);
    QCOMPARE(sale.customerId, std::nullopt);

    // Round-tripping a default Sale keeps its optional fields at nullopt and its total at 0.0.
    const Sale empty = readSale(mapOf(SaleAdapter().write(std::any(Sale()))));
    QCOMPARE(empty.id, std::nullopt);
    QCOMPARE(empty.customer, std::nullopt);
    QCOMPARE(empty.createdAt, std::nullopt);
    QCOMPARE(empty.total, 0.0);
}

// The id may be stored as an integer or as text holding a whole number; other text or null reads
// as nullopt rather than failing, although a real such as 42.0 throws (see
// adapterRejectsWrongKinds).
void SaleModelsTest::adapterReadsTheIdAsIntegerOrText_data()
{
    QTest::addColumn<StoreValue>("stored");
    QTest::addColumn<std::optional<qint64>>("id");

    QTest::newRow("integer") << StoreValue(qint64(42)) << std::optional<qint64>(42);
    QTest::newRow("whole-number text") << StoreValue(u"42"_s) << std::optional<qint64>(42);
    QTest::newRow("other text") << StoreValue(u"quarenta"_s) << std::optional<qint64>();
    QTest::newRow("null") << StoreValue() << std::optional<qint64>();
}

void SaleModelsTest::adapterReadsTheIdAsIntegerOrText()
{
    QFETCH(StoreValue, stored);
    QFETCH(std::optional<qint64>, id);

    // Only index 0 is replaced; the customer check confirms that the other stored fields still
    // read back.
    RecordFieldMap fields = storedSale();
    fields[0] = stored;
    const Sale sale = readSale(fields);
    QCOMPARE(sale.id, id);
    QCOMPARE(sale.customer, u"Mariana Azevedo"_s);
}

// Each row puts a wrong kind at one index; total must be a real, so both the integer 139 and the
// text "139.80" are rejected.
void SaleModelsTest::adapterRejectsWrongKinds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<StoreValue>("stored");

    QTest::newRow("id as a real") << 0 << StoreValue(42.0);
    QTest::newRow("customer as an integer") << 1 << StoreValue(qint64(905));
    QTest::newRow("created at as text") << 2 << StoreValue(u"2024-03-05T14:30:00.000"_s);
    QTest::newRow("total as an integer") << 3 << StoreValue(qint64(139));
    QTest::newRow("total as text") << 3 << StoreValue(u"139.80"_s);
    QTest::newRow("discount as a truth value") << 5 << StoreValue(true);
    QTest::newRow("professional as a list") << 6 << StoreValue(QStringList{u"Juliana"_s});
}

void SaleModelsTest::adapterRejectsWrongKinds()
{
    QFETCH(int, index);
    QFETCH(StoreValue, stored);

    RecordFieldMap fields = storedSale();
    // Field indexes are quint8 keys, the same type collected in adapterStoresTheListedFields.
    fields[quint8(index)] = stored;
    QVERIFY_THROWS_EXCEPTION(StoreError, readSale(fields));
}

void SaleModelsTest::adapterRefusesToStorePayments()
{
    Sale sale = Sale::fromJson(fixtureSale());
    // The adapter throws StoreError while the sale holds payments; only an empty payment list is
    // stored.
    QVERIFY_THROWS_EXCEPTION(StoreError, SaleAdapter().write(std::any(sale)));

    sale.salePayments.clear();
    const RecordFieldMap fields = mapOf(SaleAdapter().write(std::any(sale)));
    // get<StoreList>() returns a pointer, which is null when index 4 holds another kind, so the
    // QVERIFY on the pointer checks the kind before the empty check.
    const StoreList *payments = fields.at(4).get<StoreList>();
    QVERIFY(payments);
    QVERIFY(payments->empty());
}

// Only an empty list reads back at index 4, whether a StoreList or a QStringList; any non-empty
// list, null or text throws. The default payment serves only to build the list-of-records row.
void SaleModelsTest::adapterReadsOnlyAnEmptyPaymentList_data()
{
    QTest::addColumn<StoreValue>("stored");
    QTest::addColumn<bool>("reads");

    const SalePayment payment;
    QTest::newRow("empty list") << StoreValue(StoreList()) << true;
    QTest::newRow("empty text list") << StoreValue(QStringList()) << true;
    QTest::newRow("list of maps") << StoreValue::fromJson(
                                         QJsonArray{QJsonObject{{"amount"_L1, u"10.00"_s}}})
                                  << false;
    QTest::newRow("list of records")
        << StoreValue(StoreList{StoreValue(storage::StoreRecord::of(payment))}) << false;
    QTest::newRow("null") << StoreValue() << false;
    QTest::newRow("text") << StoreValue(u"Dinheiro"_s) << false;
}

void SaleModelsTest::adapterReadsOnlyAnEmptyPaymentList()
{
    QFETCH(StoreValue, stored);
    QFETCH(bool, reads);

    RecordFieldMap fields = storedSale();
    // Index 4 is the payments slot in the adapter's layout.
    fields[4] = stored;
    if (reads)
        QVERIFY(readSale(fields).salePayments.isEmpty());
    else
        QVERIFY_THROWS_EXCEPTION(StoreError, readSale(fields));
}

// Runs the tests with a non-GUI application object; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(SaleModelsTest)
#include "tst_sale_models.moc"
