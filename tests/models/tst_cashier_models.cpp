/*
 * Tests the cashier, register-check, register-position, summary and finance-entry models along two
 * paths. The first is JSON from fixture answers into fromJson or a *FromJsonArray reader, and back
 * out through toJson. The second is a model wrapped in std::any, written by its RecordAdapter into
 * (index, StoreValue) pairs, turned into a map and read back. Helpers in the anonymous namespace
 * pick the fixture, reader, adapter or sample record by model name or adapter type id, so each
 * data-driven test can cover every model with one body. Wrong kinds of input are expected to raise
 * ModelError on the JSON side and StoreError on the storage side. A list with one bad element
 * fails as a whole.
 */
#include "app/models/adapters/cashier_adapter.h"
#include "app/models/adapters/check_cashier_adapter.h"
#include "app/models/adapters/entries_adapter.h"
#include "app/models/adapters/entries_cashier_adapter.h"
#include "app/models/adapters/position_cashier_adapter.h"
#include "app/models/adapters/showcashier_adapter.h"
#include "app/models/cashier.h"
#include "app/models/check_cashier.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"
#include "app/models/model_error.h"
#include "app/models/position_cashier.h"
#include "app/models/show_cashier.h"
#include "services/storage/store_error.h"
#include "support/fixtures.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace pdv;
using storage::RecordAdapter;
using storage::RecordFieldMap;
using storage::RecordFields;
using storage::StoreError;
using storage::StoreList;
using storage::StoreValue;

// Registers StoreValue as a metatype so it can be used as a QTest data column and fetched with
// QFETCH.
Q_DECLARE_METATYPE(pdv::storage::StoreValue)

namespace {

// Built from a date and time with no zone, so it is local time; fixture stamps read by the models
// must compare equal to it. The models therefore keep the written clock time instead of converting
// it.
const QDateTime openedAt(QDate(2024, 3, 5), QTime(8, 15, 42, 318));
const QDateTime changedAt(QDate(2024, 3, 5), QTime(17, 2, 10, 4));

// Returns the value under the "content" key of the named fixture's top-level object; every
// fixture-based helper below goes through it.
QJsonValue content(const QString &fixtureName)
{
    return pdv::testing::fixture(fixtureName).object().value("content"_L1);
}

QJsonArray historyRows()
{
    // The register history rows sit in an array under "cashier" inside the fixture's content.
    return content(u"cashiers.json"_s).toObject().value("cashier"_L1).toArray();
}

QJsonObject positionAnswer()
{
    // A single position answer as an object; tests copy it and change single keys through with().
    return content(u"cashier_position.json"_s).toObject();
}

// One answer the backend really sends, for each model read from JSON.
QJsonObject validAnswer(const QString &model)
{
    // Any name other than the first four falls through to the register-line fixture, so the
    // spelling of model names in data rows matters. Cashier uses element 1 of the history, the row
    // with closing fields set.
    if (model == "Cashier"_L1)
        return historyRows().at(1).toObject();
    if (model == "CheckCashier"_L1)
        return content(u"check_cashier.json"_s).toObject();
    if (model == "PositionCashier"_L1)
        return positionAnswer();
    if (model == "Entries"_L1)
        return content(u"entries.json"_s).toArray().at(0).toObject();
    return content(u"cashier_entries.json"_s).toArray().at(0).toObject();
}

// The answer read into its model and written back.
QJsonObject toJsonOf(const QString &model, const QJsonObject &answer)
{
    // Parses and writes back in one expression, so a ModelError from fromJson or toJson reaches
    // the caller's throw check. Unknown names fall through to EntriesCashier, as in validAnswer.
    if (model == "Cashier"_L1)
        return Cashier::fromJson(answer).toJson();
    if (model == "CheckCashier"_L1)
        return CheckCashier::fromJson(answer).toJson();
    if (model == "PositionCashier"_L1)
        return PositionCashier::fromJson(answer).toJson();
    if (model == "Entries"_L1)
        return Entries::fromJson(answer).toJson();
    return EntriesCashier::fromJson(answer).toJson();
}

qsizetype listSize(const QString &model, const QJsonArray &array)
{
    // Only the four models that have an array reader are listed; any other name is read as
    // register lines.
    if (model == "Cashier"_L1)
        return cashiersFromJsonArray(array).size();
    if (model == "PositionCashier"_L1)
        return positionFromJsonArray(array).size();
    if (model == "Entries"_L1)
        return entriesFromJsonArray(array).size();
    return entriesCashierFromJsonArray(array).size();
}

// The object with key set to value; an undefined value removes the key.
QJsonObject with(QJsonObject object, QLatin1StringView key, const QJsonValue &value)
{
    // Passing absent turns a data row into "key missing" rather than "key set to null", which the
    // models treat differently in several tests.
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

QJsonObject with(const QJsonObject &object, const QString &key, const QJsonValue &value)
{
    // The Latin-1 bytes are kept in a local so the view handed to the other overload points at
    // live memory for the whole call.
    const QByteArray latin1 = key.toLatin1();
    return with(object, QLatin1StringView(latin1), value);
}

// The two "no value" shapes: a missing key (Undefined, removed by with) and an explicit JSON null.
const QJsonValue absent(QJsonValue::Undefined);
const QJsonValue null(QJsonValue::Null);

QVariant orInvalid(const std::optional<QString> &value)
{
    // Maps an empty optional to an invalid QVariant, so data columns can use QVariant() to mean
    // "no value" and compare directly.
    return value ? QVariant(*value) : QVariant();
}

QList<QJsonObject> paymentTotals()
{
    // Two payment rows shared by the full position and the full summary, so round trips compare
    // lists of known length.
    return {
        QJsonObject{{"name"_L1, "Dinheiro"_L1}, {"total"_L1, "412.30"_L1}},
        QJsonObject{{"name"_L1, "PIX"_L1}, {"total"_L1, "136.00"_L1}},
    };
}

Cashier fullCashier()
{
    // Sets every field, including the optional closing ones, so a round trip checks that each
    // field survives.
    Cashier cashier;
    cashier.id = 317;
    cashier.createdAt = openedAt;
    cashier.updatedAt = changedAt;
    cashier.startAmount = u"150.00"_s;
    cashier.totalAmount = u"2045.80"_s;
    cashier.openedByName = u"Marina Albuquerque Teixeira"_s;
    cashier.closedByName = u"Rogério Pacheco Lins"_s;
    cashier.endAmount = u"1893.25"_s;
    return cashier;
}

CheckCashier fullCheck()
{
    // Uses id 318 and the same opening values as the open register in the history fixture.
    CheckCashier check;
    check.id = 318;
    check.createdAt = openedAt;
    check.startAmount = u"150.00"_s;
    return check;
}

PositionCashier fullPosition()
{
    // Also fills note and the three time texts, which the adapter round trip is expected not to
    // keep.
    PositionCashier position;
    position.id = 318;
    position.outgoing = u"35.90"_s;
    position.pickup = u"200.00"_s;
    position.complement = u"50.00"_s;
    position.startAmount = u"150.00"_s;
    position.openedBy = u"Marina Albuquerque Teixeira"_s;
    position.total = u"1287.45"_s;
    position.endAmount = u"1251.55"_s;
    position.deposit = u"1000.00"_s;
    position.note = u"Sem divergências"_s;
    position.createdAt = u"2024-03-05T08:15:42.318Z"_s;
    position.updatedAt = u"2024-03-05T17:02:10.004Z"_s;
    position.closedAt = u"2024-03-05T17:02:10.004Z"_s;
    position.closing = u"376.40"_s;
    position.payments = paymentTotals();
    return position;
}

ShowCashier fullSummary()
{
    // Built through designated initialisers; createdAt and updatedAt are left out and stay null.
    return ShowCashier({
        .cashier = {QJsonObject{{"id"_L1, 318}, {"start_amount"_L1, "150.00"_L1}}},
        .complements = u"50.00"_s,
        .debits = u"35.90"_s,
        .payments = paymentTotals(),
        .pickups = u"200.00"_s,
    });
}

EntriesCashier fullLine()
{
    // Fills both optional flags and the sale id so the adapter has to store values, not defaults.
    EntriesCashier line;
    line.id = 5531;
    line.saleId = 9021;
    line.category = u"Vendas"_s;
    line.paymentMethod = u"Cartão de Crédito"_s;
    line.charged = u"Marina Albuquerque Teixeira"_s;
    line.description = u"Venda balcão"_s;
    line.operation = u"C"_s;
    line.amount = u"89.90"_s;
    line.isSale = true;
    line.canDelete = false;
    line.createdAt = openedAt;
    return line;
}

Entries fullEntry()
{
    // createdBy is set here, but the adapter round trip expects it back empty.
    Entries entry;
    entry.id = 5531;
    entry.unitId = 12;
    entry.categoryId = 3;
    entry.createdById = 41;
    entry.cashierId = 318;
    entry.paymentMetodId = 2;
    entry.relatableId = 9021;
    entry.amount = 89.9;
    entry.description = u"Venda 9021"_s;
    entry.status = u"PAID"_s;
    entry.relatableType = u"Sale"_s;
    entry.operation = u"C"_s;
    entry.paymentMethodName = u"Cartão de Crédito"_s;
    entry.createdByName = u"Marina Albuquerque Teixeira"_s;
    entry.createdAt = openedAt;
    entry.updatedAt = changedAt;
    entry.dueDate = QDate(2024, 4, 4).startOfDay();
    entry.deletedAt = changedAt;
    entry.createdBy = QJsonObject{{"id"_L1, 41}, {"name"_L1, "Marina Albuquerque Teixeira"_L1}};
    return entry;
}

std::unique_ptr<RecordAdapter> adapterFor(int typeId)
{
    // The default branch serves any id not listed, including the finance-entry id 15, so
    // writesEveryFieldInIndexOrder also checks that the returned adapter reports the requested id.
    switch (typeId) {
    case CashierAdapter::typeId:
        return std::make_unique<CashierAdapter>();
    case CheckCashierAdapter::typeId:
        return std::make_unique<CheckCashierAdapter>();
    case PositionCashierAdapter::typeId:
        return std::make_unique<PositionCashierAdapter>();
    case ShowcashierAdapter::typeId:
        return std::make_unique<ShowcashierAdapter>();
    case EntriesCashierAdapter::typeId:
        return std::make_unique<EntriesCashierAdapter>();
    default:
        return std::make_unique<EntriesAdapter>();
    }
}

// A record of the adapter's model with every field set.
std::any fullRecord(int typeId)
{
    // Picks the matching full sample by type id; the any must hold exactly the model type the
    // adapter expects.
    switch (typeId) {
    case CashierAdapter::typeId:
        return fullCashier();
    case CheckCashierAdapter::typeId:
        return fullCheck();
    case PositionCashierAdapter::typeId:
        return fullPosition();
    case ShowcashierAdapter::typeId:
        return fullSummary();
    case EntriesCashierAdapter::typeId:
        return fullLine();
    default:
        return fullEntry();
    }
}

std::any freshRecord(int typeId)
{
    // Default-constructed records, used to see which fields a blank record still writes as
    // non-null.
    switch (typeId) {
    case CashierAdapter::typeId:
        return Cashier();
    case CheckCashierAdapter::typeId:
        return CheckCashier();
    case PositionCashierAdapter::typeId:
        return PositionCashier();
    case ShowcashierAdapter::typeId:
        return ShowCashier({});
    case EntriesCashierAdapter::typeId:
        return EntriesCashier();
    default:
        return Entries();
    }
}

RecordFieldMap mapOf(const RecordFields &fields)
{
    // Turns the ordered field list into a map keyed by index so a test can overwrite one field
    // before reading. A repeated index would keep its last value.
    RecordFieldMap map;
    for (const auto &[index, value] : fields)
        map[index] = value;
    return map;
}

template <class Model, class Adapter> Model writtenAndReadBack(const Model &record)
{
    // Runs write, mapOf and read in sequence; std::any_cast throws std::bad_any_cast if read
    // yields a different model type.
    const Adapter adapter;
    return std::any_cast<Model>(adapter.read(mapOf(adapter.write(std::any(record)))));
}

} // namespace

// Each private slot pairs with an optional _data slot that supplies its rows; helpers above supply
// fixtures and adapters.
class CashierModelsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheRegisterHistory()
    {
        // The fixture has three rows. Row 0 is an open register without closing fields; row 1 is
        // closed.
        const QList<Cashier> cashiers = cashiersFromJsonArray(historyRows());
        QCOMPARE(cashiers.size(), 3);
        const Cashier &open = cashiers.at(0);
        QCOMPARE(open.id, 318);
        // The trailing Z is not applied: the backend's wall-clock time is kept as it is.
        QCOMPARE(open.createdAt, openedAt);
        QCOMPARE(open.updatedAt, changedAt);
        QCOMPARE(open.startAmount, u"150.00"_s);
        QCOMPARE(open.totalAmount, u"1287.45"_s);
        QCOMPARE(open.openedByName, u"Marina Albuquerque Teixeira"_s);
        // On an open register the closing name and end amount stay empty optionals rather than
        // empty texts.
        QVERIFY(!open.closedByName);
        QVERIFY(!open.endAmount);
        const Cashier &closed = cashiers.at(1);
        QCOMPARE(closed.closedByName, u"Rogério Pacheco Lins"_s);
        QCOMPARE(closed.endAmount, u"1893.25"_s);
    }

    void readsTheOpenRegisterCheck()
    {
        const CheckCashier open = CheckCashier::fromJson(validAnswer(u"CheckCashier"_s));
        QCOMPARE(open.id, 318);
        QCOMPARE(open.createdAt, openedAt);
        QCOMPARE(open.startAmount, u"150.00"_s);

        // An answer carrying only an id parses: created_at and start_amount may be missing here,
        // unlike in Cashier, and come back as empty optionals.
        const CheckCashier none = CheckCashier::fromJson(QJsonObject{{"id"_L1, -1}});
        QCOMPARE(none.id, -1);
        QVERIFY(!none.createdAt);
        QVERIFY(!none.startAmount);
    }

    void readsTheRegisterPosition()
    {
        // The reader takes an array, so the single fixture object is wrapped in one.
        const QList<PositionCashier> positions =
            positionFromJsonArray(QJsonArray{positionAnswer()});
        QCOMPARE(positions.size(), 1);
        const PositionCashier &position = positions.at(0);
        QCOMPARE(position.id, 318);
        QCOMPARE(position.openedBy, u"Marina Albuquerque Teixeira"_s);
        QCOMPARE(position.startAmount, u"150.00"_s);
        QCOMPARE(position.outgoing, u"35.90"_s);
        QCOMPARE(position.pickup, u"200.00"_s);
        QCOMPARE(position.complement, u"50.00"_s);
        QCOMPARE(position.total, u"1287.45"_s);
        QCOMPARE(position.closing, u"376.40"_s);
        // The fixture leaves end_amount and deposit without a value; both read as the text "0.0".
        QCOMPARE(position.endAmount, u"0.0"_s);
        QCOMPARE(position.deposit, u"0.0"_s);
        QVERIFY(!position.note);
        QCOMPARE(position.createdAt, u"2024-03-05T08:15:42.318Z"_s);
        QVERIFY(!position.closedAt);
        // Payment rows are kept as raw objects; a total stays the text it was sent as.
        QCOMPARE(position.payments.size(), 4);
        QCOMPARE(position.payments.at(1).value("name"_L1), QJsonValue(u"Cartão de Crédito"_s));
        QCOMPARE(position.payments.at(1).value("total"_L1), "538.15"_L1);
    }

    void positionAmountsWithoutValueReadAsZero_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("absent") << absent;
        QTest::newRow("null") << null;
    }

    void positionAmountsWithoutValueReadAsZero()
    {
        QFETCH(QJsonValue, value);
        QJsonObject answer = positionAnswer();
        // Each of the four amount keys is removed or nulled in turn on the same answer, so all
        // four defaults are checked together.
        for (const auto key : {"pickup"_L1, "end_amount"_L1, "closing"_L1, "deposit"_L1})
            answer = with(answer, key, value);
        const PositionCashier position = PositionCashier::fromJson(answer);
        QCOMPARE(position.pickup, u"0.0"_s);
        QCOMPARE(position.endAmount, u"0.0"_s);
        QCOMPARE(position.closing, u"0.0"_s);
        QCOMPARE(position.deposit, u"0.0"_s);
    }

    void positionTotalIsTakenAsText_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("total");
        QTest::newRow("real number") << QJsonValue(150.5) << u"150.5"_s;
        QTest::newRow("whole number") << QJsonValue(150) << u"150"_s;
        QTest::newRow("text") << QJsonValue("99.90"_L1) << u"99.90"_s;
        QTest::newRow("absent") << absent << u"null"_s;
        QTest::newRow("null") << null << u"null"_s;
    }

    // total is turned into text whatever its JSON kind: 150.5 gives "150.5", 150 gives "150", and
    // a missing or null value gives the literal text "null", not "0.0".
    void positionTotalIsTakenAsText()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, total);
        QCOMPARE(PositionCashier::fromJson(with(positionAnswer(), "total"_L1, value)).total, total);
    }

    void readsFinanceEntries()
    {
        // The fixture has three entries. Element 0 is a sale with all ids set; element 1 has no
        // payment method id and no due date.
        const QList<Entries> entries = entriesFromJsonArray(content(u"entries.json"_s).toArray());
        QCOMPARE(entries.size(), 3);
        const Entries &sale = entries.at(0);
        QCOMPARE(sale.id, 5531);
        QCOMPARE(sale.unitId, 12);
        QCOMPARE(sale.categoryId, 3);
        QCOMPARE(sale.createdById, 41);
        QCOMPARE(sale.cashierId, 318);
        QCOMPARE(sale.paymentMetodId, 2);
        QCOMPARE(sale.relatableId, 9021);
        QCOMPARE(sale.amount, 89.9);
        QCOMPARE(sale.status, u"PAID"_s);
        QCOMPARE(sale.relatableType, u"Sale"_s);
        QCOMPARE(sale.operation, u"C"_s);
        QCOMPARE(sale.paymentMethodName, u"Cartão de Crédito"_s);
        QCOMPARE(sale.createdByName, u"Marina Albuquerque Teixeira"_s);
        // Compared as local wall-clock time with milliseconds, the same rule as for the register
        // times.
        QCOMPARE(sale.createdAt, QDateTime(QDate(2024, 3, 5), QTime(10, 41, 7, 256)));
        QCOMPARE(sale.dueDate, QDate(2024, 4, 4).startOfDay());
        QVERIFY(!sale.deletedAt);
        QCOMPARE(sale.createdBy.value("name"_L1), "Marina Albuquerque Teixeira"_L1);

        const Entries &topUp = entries.at(1);
        // Without a payment method the name falls back to a fixed text rather than staying empty.
        QCOMPARE(topUp.paymentMethodName, u"NDA"_s);
        QVERIFY(!topUp.paymentMetodId);
        QVERIFY(!topUp.dueDate);
        QCOMPARE(topUp.amount, 50.0);
    }

    void entryAmountIsConvertedFromText_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QVariant>("amount");
        QTest::newRow("decimal with point") << QJsonValue("12.50"_L1) << QVariant(12.5);
        QTest::newRow("decimal with comma") << QJsonValue("12,50"_L1) << QVariant();
        QTest::newRow("not a number") << QJsonValue("doze"_L1) << QVariant();
        QTest::newRow("absent") << absent << QVariant();
        QTest::newRow("null") << null << QVariant();
    }

    // amount arrives as text and is converted with a point as decimal separator: "12.50" gives
    // 12.5. A comma, a word, a missing key or null all leave the optional empty.
    void entryAmountIsConvertedFromText()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QVariant, amount);
        const Entries entry =
            Entries::fromJson(with(validAnswer(u"Entries"_s), "amount"_L1, value));
        QCOMPARE(entry.amount.has_value(), amount.isValid());
        if (entry.amount)
            QCOMPARE(*entry.amount, amount.toDouble());
    }

    void entryPaymentMethodNameMarksManualEntries_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QVariant>("name");
        QTest::newRow("object") << QJsonValue(QJsonObject{{"name"_L1, "PIX"_L1}})
                                << QVariant(u"PIX"_s);
        QTest::newRow("object without name") << QJsonValue(QJsonObject{}) << QVariant();
        QTest::newRow("absent") << absent << QVariant(u"NDA"_s);
        QTest::newRow("null") << null << QVariant(u"NDA"_s);
        QTest::newRow("text") << QJsonValue("PIX"_L1) << QVariant(u"NDA"_s);
        QTest::newRow("number") << QJsonValue(7) << QVariant(u"NDA"_s);
    }

    // Only an object with a name yields that name, and an object without one yields no value. A
    // missing key, null, text or number all yield the fixed fallback text also seen in
    // readsFinanceEntries.
    void entryPaymentMethodNameMarksManualEntries()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QVariant, name);
        const Entries entry =
            Entries::fromJson(with(validAnswer(u"Entries"_s), "payment_method"_L1, value));
        QCOMPARE(orInvalid(entry.paymentMethodName), name);
    }

    void readsRegisterEntries()
    {
        // The fixture has three lines: a sale, a top-up without sale id, and a line whose
        // description is an empty text.
        const QList<EntriesCashier> lines =
            entriesCashierFromJsonArray(content(u"cashier_entries.json"_s).toArray());
        QCOMPARE(lines.size(), 3);
        const EntriesCashier &sale = lines.at(0);
        QCOMPARE(sale.id, 5531);
        QCOMPARE(sale.saleId, 9021);
        QCOMPARE(sale.category, u"Vendas"_s);
        QCOMPARE(sale.paymentMethod, u"Cartão de Crédito"_s);
        QCOMPARE(sale.charged, u"Marina Albuquerque Teixeira"_s);
        // The sale line's description comes back as "-".
        QCOMPARE(sale.description, u"-"_s);
        QCOMPARE(sale.operation, u"C"_s);
        QCOMPARE(sale.amount, u"89.90"_s);
        QCOMPARE(sale.isSale, true);
        QCOMPARE(sale.canDelete, false);
        QCOMPARE(sale.createdAt, QDateTime(QDate(2024, 3, 5), QTime(10, 41, 7, 256)));

        const EntriesCashier &topUp = lines.at(1);
        QVERIFY(!topUp.saleId);
        QCOMPARE(topUp.paymentMethod, u"-"_s);
        QCOMPARE(topUp.description, u"Troco para o caixa"_s);
        QCOMPARE(topUp.isSale, false);
        QCOMPARE(topUp.canDelete, true);
        // An empty description is the backend's own text, not a missing one.
        QCOMPARE(lines.at(2).description, QString());
    }

    void registerEntryFlagsComeOnlyFromTexts_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QVariant>("flag");
        QTest::newRow("text true") << QJsonValue("true"_L1) << QVariant(true);
        QTest::newRow("text false") << QJsonValue("false"_L1) << QVariant(false);
        QTest::newRow("truth value true") << QJsonValue(true) << QVariant();
        QTest::newRow("truth value false") << QJsonValue(false) << QVariant();
        QTest::newRow("text True") << QJsonValue("True"_L1) << QVariant();
        QTest::newRow("text yes") << QJsonValue("yes"_L1) << QVariant();
        QTest::newRow("number") << QJsonValue(1) << QVariant();
        QTest::newRow("absent") << absent << QVariant();
        QTest::newRow("null") << null << QVariant();
    }

    // Both flags are set to the same value and read by the same rule: only the exact texts "true"
    // and "false" count. JSON booleans, other casing, other words, numbers, missing keys and null
    // all leave the optional empty.
    void registerEntryFlagsComeOnlyFromTexts()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QVariant, flag);
        QJsonObject answer = validAnswer(u"EntriesCashier"_s);
        answer = with(with(answer, "is_sale"_L1, value), "can_delete"_L1, value);
        const EntriesCashier line = EntriesCashier::fromJson(answer);
        QCOMPARE(line.isSale.has_value(), flag.isValid());
        QCOMPARE(line.canDelete.has_value(), flag.isValid());
        if (flag.isValid()) {
            QCOMPARE(*line.isSale, flag.toBool());
            QCOMPARE(*line.canDelete, flag.toBool());
        }
    }

    void registerEntryTextsWithoutValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QVariant>("text");
        QTest::newRow("category absent") << u"category"_s << absent << QVariant(u"-"_s);
        QTest::newRow("category null") << u"category"_s << null << QVariant(u"-"_s);
        QTest::newRow("category without name")
            << u"category"_s << QJsonValue(QJsonObject{{"id"_L1, 3}}) << QVariant();
        QTest::newRow("payment method absent") << u"payment_method"_s << absent << QVariant(u"-"_s);
        QTest::newRow("payment method null") << u"payment_method"_s << null << QVariant(u"-"_s);
        QTest::newRow("description absent") << u"description"_s << absent << QVariant(u"-"_s);
        QTest::newRow("description null") << u"description"_s << null << QVariant(u"-"_s);
        QTest::newRow("amount absent") << u"amount"_s << absent << QVariant(u"0.0"_s);
        QTest::newRow("amount null") << u"amount"_s << null << QVariant(u"0.0"_s);
    }

    // Missing or null texts fall back to "-", and a missing or null amount to "0.0". A category
    // object without a name gives no value at all. description and amount are plain texts, so they
    // are wrapped in QVariant to compare with the column.
    void registerEntryTextsWithoutValue()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QVariant, text);
        const EntriesCashier line =
            EntriesCashier::fromJson(with(validAnswer(u"EntriesCashier"_s), key, value));
        if (key == "category"_L1)
            QCOMPARE(orInvalid(line.category), text);
        else if (key == "payment_method"_L1)
            QCOMPARE(orInvalid(line.paymentMethod), text);
        else if (key == "description"_L1)
            QCOMPARE(QVariant(line.description), text);
        else
            QCOMPARE(QVariant(line.amount), text);
    }

    void rejectsAValueOfAnotherKind_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        // Builds a row from plain C strings so the long table below stays one call per case.
        const auto row = [](const char *name, const char *model, const char *key,
                            const QJsonValue &value) {
            QTest::newRow(name) << QString::fromLatin1(model) << QString::fromLatin1(key) << value;
        };
        // A date without a time part, used where the model requires a full date-time.
        const QJsonValue stamp("2024-03-05"_L1);
        row("register: opening time absent", "Cashier", "created_at", absent);
        row("register: opening time null", "Cashier", "created_at", null);
        row("register: opening time without time", "Cashier", "created_at", stamp);
        row("register: opening time a number", "Cashier", "created_at", QJsonValue(1709626542));
        row("register: change time absent", "Cashier", "updated_at", absent);
        row("register: id 5.5", "Cashier", "id", QJsonValue(5.5));
        row("register: id as text", "Cashier", "id", QJsonValue("317"_L1));
        row("register: amount a number", "Cashier", "start_amount", QJsonValue(150));
        row("check: id as text", "CheckCashier", "id", QJsonValue("318"_L1));
        row("check: opening time without time", "CheckCashier", "created_at", stamp);
        row("check: amount a number", "CheckCashier", "start_amount", QJsonValue(150.0));
        row("position: opener absent", "PositionCashier", "opened_by", absent);
        row("position: opener null", "PositionCashier", "opened_by", null);
        row("position: opener a text", "PositionCashier", "opened_by", QJsonValue("Marina"_L1));
        row("position: opener name a number", "PositionCashier", "opened_by",
            QJsonValue(QJsonObject{{"name"_L1, 41}}));
        row("position: payments absent", "PositionCashier", "payments", absent);
        row("position: payments null", "PositionCashier", "payments", null);
        row("position: payments an object", "PositionCashier", "payments",
            QJsonValue(QJsonObject{{"name"_L1, "PIX"_L1}}));
        row("position: payment not an object", "PositionCashier", "payments",
            QJsonValue(QJsonArray{"Dinheiro"_L1}));
        row("position: pickup a number", "PositionCashier", "pickup", QJsonValue(200));
        row("position: opening time a number", "PositionCashier", "created_at", QJsonValue(1));
        row("entry: creator absent", "Entries", "created_by", absent);
        row("entry: creator a text", "Entries", "created_by", QJsonValue("Marina"_L1));
        row("entry: amount a number", "Entries", "amount", QJsonValue(89.9));
        row("entry: amount a whole number", "Entries", "amount", QJsonValue(90));
        row("entry: creation time absent", "Entries", "created_at", absent);
        row("entry: change time without time", "Entries", "updated_at", stamp);
        row("entry: due date with time", "Entries", "due_date",
            QJsonValue("2024-04-04T00:00:00.000Z"_L1));
        row("entry: deletion time not a time", "Entries", "deleted_at", QJsonValue("ontem"_L1));
        row("entry: register id 318.5", "Entries", "cashier_id", QJsonValue(318.5));
        row("entry: payment method name a number", "Entries", "payment_method",
            QJsonValue(QJsonObject{{"name"_L1, 2}}));
        row("line: creator absent", "EntriesCashier", "created_by", absent);
        row("line: creator null", "EntriesCashier", "created_by", null);
        row("line: creator a text", "EntriesCashier", "created_by", QJsonValue("Marina"_L1));
        row("line: amount a number", "EntriesCashier", "amount", QJsonValue(89.9));
        row("line: category a text", "EntriesCashier", "category", QJsonValue("Vendas"_L1));
        row("line: payment method a number", "EntriesCashier", "payment_method", QJsonValue(2));
        row("line: description a number", "EntriesCashier", "description", QJsonValue(3));
        row("line: creation time absent", "EntriesCashier", "created_at", absent);
        row("line: sale id as text", "EntriesCashier", "sale_id", QJsonValue("9021"_L1));
    }

    void rejectsAValueOfAnotherKind()
    {
        QFETCH(QString, model);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        const QJsonObject answer = validAnswer(model);
        // The unmodified answer must parse first, so the throw below can only come from the one
        // changed key.
        QVERIFY_THROWS_NO_EXCEPTION(toJsonOf(model, answer));
        QVERIFY_THROWS_EXCEPTION(ModelError, toJsonOf(model, with(answer, key, value)));
    }

    void aBadElementFailsTheWholeList_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QJsonValue>("bad");
        for (const char *model : {"Cashier", "PositionCashier", "Entries", "EntriesCashier"}) {
            const QString name = QString::fromLatin1(model);
            // The key each model cannot do without: payments for a position, created_at for the
            // others, both listed as rejected when absent.
            const auto required = name == "PositionCashier"_L1 ? "payments"_L1 : "created_at"_L1;
            QTest::addRow("%s: element without a required key", model)
                << name << QJsonValue(with(validAnswer(name), required, absent));
            QTest::addRow("%s: element not an object", model) << name << QJsonValue(42);
        }
    }

    void aBadElementFailsTheWholeList()
    {
        QFETCH(QString, model);
        QFETCH(QJsonValue, bad);
        const QJsonValue good = validAnswer(model);
        // Two good elements read as two, so the throw below comes from the single bad element. The
        // reader fails the whole list instead of skipping that element.
        QCOMPARE(listSize(model, QJsonArray{good, good}), 2);
        QVERIFY_THROWS_EXCEPTION(ModelError, listSize(model, QJsonArray{good, bad}));
    }

    void toJsonWritesTheListedKeys_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("keys");
        QTest::newRow("register") << u"Cashier"_s
                                  << u"id created_at opened_by_name start_amount updated_at "
                                     "closed_by_name total_amount end_amount"_s;
        // The check writes its id under the key "cashier"; toJsonKeepsEachFieldUnchanged expects
        // 318 there.
        QTest::newRow("check") << u"CheckCashier"_s << u"cashier created_at start_amount"_s;
        QTest::newRow("position")
            << u"PositionCashier"_s
            << u"id opened_by start_amount outgoing pickup complement total end_amount closing "
               "deposit note payments created_at updated_at closed_at"_s;
        QTest::newRow("entry")
            << u"Entries"_s
            << u"id unit_id category_id created_by_id cashier_id payment_metod_id relatable_id "
               "amount description status relatable_type operation payment_method_name "
               "created_by_name created_at updated_at due_date deleted_at created_by"_s;
        // The line writes its sale flag under the camel-case key "isSale", though it is read from
        // "is_sale".
        QTest::newRow("line") << u"EntriesCashier"_s
                              << u"id sale_id amount category payment_method charged description "
                                 "operation isSale can_delete created_at"_s;
    }

    void toJsonWritesTheListedKeys()
    {
        QFETCH(QString, model);
        QFETCH(QString, keys);
        // QJsonObject::keys returns keys in sorted order, so the expected list is sorted before
        // comparing. The list must match exactly, with no extra or missing keys.
        QStringList expected = keys.split(u' ');
        expected.sort();
        QCOMPARE(toJsonOf(model, validAnswer(model)).keys(), expected);
    }

    void toJsonKeepsEachFieldUnchanged_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("register opening time")
            << u"Cashier"_s << u"created_at"_s << QJsonValue("2024-03-04T08:02:17.540"_L1);
        QTest::newRow("check register id") << u"CheckCashier"_s << u"cashier"_s << QJsonValue(318);
        QTest::newRow("position opener") << u"PositionCashier"_s << u"opened_by"_s
                                         << QJsonValue("Marina Albuquerque Teixeira"_L1);
        QTest::newRow("position empty note") << u"PositionCashier"_s << u"note"_s << null;
        QTest::newRow("position payments")
            << u"PositionCashier"_s << u"payments"_s << positionAnswer().value("payments"_L1);
        QTest::newRow("entry amount") << u"Entries"_s << u"amount"_s << QJsonValue(89.9);
        QTest::newRow("entry payment method")
            << u"Entries"_s << u"payment_method_name"_s << QJsonValue(u"Cartão de Crédito"_s);
        QTest::newRow("entry due date")
            << u"Entries"_s << u"due_date"_s << QJsonValue("2024-04-04T00:00:00.000"_L1);
        QTest::newRow("entry creator")
            << u"Entries"_s << u"created_by"_s
            << QJsonValue(
                   QJsonObject{{"id"_L1, 41}, {"name"_L1, "Marina Albuquerque Teixeira"_L1}});
        QTest::newRow("line creator")
            << u"EntriesCashier"_s << u"charged"_s << QJsonValue("Marina Albuquerque Teixeira"_L1);
        QTest::newRow("line sale flag") << u"EntriesCashier"_s << u"isSale"_s << QJsonValue(true);
        QTest::newRow("line delete flag")
            << u"EntriesCashier"_s << u"can_delete"_s << QJsonValue(false);
        QTest::newRow("line default description")
            << u"EntriesCashier"_s << u"description"_s << QJsonValue("-"_L1);
    }

    void toJsonKeepsEachFieldUnchanged()
    {
        QFETCH(QString, model);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        // Compares one key of the written JSON with the exact value expected. Times come out with
        // milliseconds and no zone marker, a missing note comes out as null, the entry amount as a
        // number, and the line's default description as "-".
        QCOMPARE(toJsonOf(model, validAnswer(model)).value(key), value);
    }

    void summaryToJsonHasNoTimes()
    {
        // The summary still writes created_at and updated_at, both as null, next to its five
        // stored fields.
        const QJsonObject json = fullSummary().toJson();
        QCOMPARE(json.keys(),
                 (QStringList{u"cashier"_s, u"complements"_s, u"created_at"_s, u"debits"_s,
                              u"payments"_s, u"pickups"_s, u"updated_at"_s}));
        QCOMPARE(json.value("debits"_L1), "35.90"_L1);
        QCOMPARE(json.value("complements"_L1), "50.00"_L1);
        QCOMPARE(json.value("pickups"_L1), "200.00"_L1);
        QVERIFY(json.value("created_at"_L1).isNull());
        QVERIFY(json.value("updated_at"_L1).isNull());
        QCOMPARE(json.value("payments"_L1).toArray().size(), 2);
    }

    void writesEveryFieldInIndexOrder_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<int>("count");
        // A fresh record still writes its defaults and its (empty) lists.
        QTest::addColumn<QList<int>>("filled");
        // Columns are adapter type id, number of fields written, and the indexes that are non-null
        // for a blank record; for example a blank position writes 9 fields, of which only 4, 6, 7
        // and 8 hold values.
        QTest::newRow("register") << 5 << 8 << QList<int>{};
        QTest::newRow("check") << 11 << 3 << QList<int>{};
        QTest::newRow("position") << 12 << 9 << QList<int>{4, 6, 7, 8};
        QTest::newRow("summary") << 13 << 5 << QList<int>{3, 4};
        QTest::newRow("register line") << 14 << 11 << QList<int>{2, 6};
        QTest::newRow("finance entry") << 15 << 18 << QList<int>{};
    }

    void writesEveryFieldInIndexOrder()
    {
        QFETCH(int, typeId);
        QFETCH(int, count);
        QFETCH(QList<int>, filled);
        const std::unique_ptr<RecordAdapter> adapter = adapterFor(typeId);
        // The adapter from adapterFor must report the id asked for, which also catches the default
        // branch serving a wrong id.
        QCOMPARE(adapter->typeId(), typeId);
        const RecordFields fields = adapter->write(freshRecord(typeId));
        QCOMPARE(int(fields.size()), count);
        for (int index = 0; index < count; ++index) {
            const auto &[fieldIndex, value] = fields.at(std::size_t(index));
            // Fields must come out in index order 0 to count - 1 with no gap or repeat, since the
            // index is taken from the position in the list.
            QCOMPARE(int(fieldIndex), index);
            QCOMPARE(!value.isNull(), filled.contains(index));
        }
    }

    void readsEachFieldByItsRule_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<int>("index");
        QTest::addColumn<StoreValue>("stored");
        QTest::addColumn<StoreValue>("readAs");
        // Ids stored as text are parsed to integers: "42" reads as 42 and "-1" as -1. Text that is
        // not a whole number, such as "9021a" or "12.5", reads as null.
        QTest::newRow("register id as text") << 5 << 0 << StoreValue("42") << StoreValue(42);
        QTest::newRow("register id not a number")
            << 5 << 0 << StoreValue("quarenta") << StoreValue();
        QTest::newRow("check id as text") << 11 << 0 << StoreValue("-1") << StoreValue(-1);
        QTest::newRow("position id as text") << 12 << 0 << StoreValue("318") << StoreValue(318);
        QTest::newRow("line id as text") << 14 << 0 << StoreValue("5531") << StoreValue(5531);
        QTest::newRow("line sale id as text") << 14 << 1 << StoreValue("9021") << StoreValue(9021);
        QTest::newRow("line sale id not a number")
            << 14 << 1 << StoreValue("9021a") << StoreValue();
        QTest::newRow("entry id as text") << 15 << 0 << StoreValue("5531") << StoreValue(5531);
        QTest::newRow("entry register id as text")
            << 15 << 4 << StoreValue("318") << StoreValue(318);
        QTest::newRow("entry related id a decimal")
            << 15 << 6 << StoreValue("12.5") << StoreValue();
        // Stored flags differ from the JSON rule: text "true" reads as true, any other text
        // (including "TRUE") as false, and a stored boolean is kept.
        QTest::newRow("line sale flag text true")
            << 14 << 8 << StoreValue("true") << StoreValue(true);
        QTest::newRow("line sale flag text yes")
            << 14 << 8 << StoreValue("yes") << StoreValue(false);
        QTest::newRow("line sale flag text TRUE")
            << 14 << 8 << StoreValue("TRUE") << StoreValue(false);
        QTest::newRow("line delete flag text false")
            << 14 << 9 << StoreValue("false") << StoreValue(false);
        QTest::newRow("line delete flag truth value")
            << 14 << 9 << StoreValue(true) << StoreValue(true);
        // A null stored amount reads back as the model's default: "0.0" for most texts, "null" for
        // the position total, "-" for a line description. The entry amount stays null.
        QTest::newRow("position pickup null") << 12 << 4 << StoreValue() << StoreValue("0.0");
        QTest::newRow("position total null") << 12 << 6 << StoreValue() << StoreValue("null");
        QTest::newRow("position end amount null") << 12 << 7 << StoreValue() << StoreValue("0.0");
        QTest::newRow("line amount null") << 14 << 2 << StoreValue() << StoreValue("0.0");
        QTest::newRow("line description null") << 14 << 6 << StoreValue() << StoreValue("-");
        QTest::newRow("entry amount null") << 15 << 7 << StoreValue() << StoreValue();
    }

    // The field read back is written again; every other field must come back unchanged.
    void readsEachFieldByItsRule()
    {
        QFETCH(int, typeId);
        QFETCH(int, index);
        QFETCH(StoreValue, stored);
        QFETCH(StoreValue, readAs);
        const std::unique_ptr<RecordAdapter> adapter = adapterFor(typeId);
        // Starts from a full record so that every other field has a value that must survive the
        // second write.
        const RecordFields original = adapter->write(fullRecord(typeId));
        RecordFieldMap fields = mapOf(original);
        fields[quint8(index)] = stored;
        const RecordFields again = adapter->write(adapter->read(fields));
        QCOMPARE(again.size(), original.size());
        for (std::size_t i = 0; i < again.size(); ++i) {
            // Only the overwritten index may change, and it must equal the expected value; every
            // other field must equal what the first write produced.
            const StoreValue &expected = int(i) == index ? readAs : original.at(i).second;
            QVERIFY2(again.at(i).second == expected, qPrintable(u"field %1"_s.arg(i)));
        }
    }

    void failsOnAValueOfAnotherKind_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<int>("index");
        QTest::addColumn<StoreValue>("stored");
        QTest::newRow("register id a real number") << 5 << 0 << StoreValue(318.0);
        QTest::newRow("register opening time as text")
            << 5 << 1 << StoreValue("2024-03-05T08:15:42.318");
        QTest::newRow("check amount a number") << 11 << 2 << StoreValue(150.0);
        QTest::newRow("position opener an integer") << 12 << 1 << StoreValue(41);
        QTest::newRow("position payments null") << 12 << 8 << StoreValue();
        QTest::newRow("position payments of texts")
            << 12 << 8 << StoreValue(StoreList{StoreValue("Dinheiro")});
        QTest::newRow("summary debits a number") << 13 << 0 << StoreValue(35.9);
        QTest::newRow("summary rows null") << 13 << 3 << StoreValue();
        QTest::newRow("summary payments of integers")
            << 13 << 4 << StoreValue(StoreList{StoreValue(1), StoreValue(2)});
        QTest::newRow("line amount a number") << 14 << 2 << StoreValue(89.9);
        QTest::newRow("line sale flag an integer") << 14 << 8 << StoreValue(1);
        QTest::newRow("line creation time as text")
            << 14 << 10 << StoreValue("2024-03-05T10:41:07.256");
        QTest::newRow("entry amount as text") << 15 << 7 << StoreValue("89.90");
        QTest::newRow("entry amount an integer") << 15 << 7 << StoreValue(90);
        QTest::newRow("entry due date as text") << 15 << 16 << StoreValue("2024-04-04");
    }

    void failsOnAValueOfAnotherKind()
    {
        QFETCH(int, typeId);
        QFETCH(int, index);
        QFETCH(StoreValue, stored);
        const std::unique_ptr<RecordAdapter> adapter = adapterFor(typeId);
        RecordFieldMap fields = mapOf(adapter->write(fullRecord(typeId)));
        // The untouched fields must read without error, so the throw below comes from the one
        // overwritten index.
        QVERIFY_THROWS_NO_EXCEPTION(adapter->read(fields));
        fields[quint8(index)] = stored;
        // A stored value of the wrong kind fails the read; for example an id stored as the real
        // 318.0, or a time stored as text, instead of being converted.
        QVERIFY_THROWS_EXCEPTION(StoreError, adapter->read(fields));
    }

    void registerRecordKeepsEveryField()
    {
        const Cashier cashier = fullCashier();
        const Cashier back = writtenAndReadBack<Cashier, CashierAdapter>(cashier);
        QCOMPARE(back.id, cashier.id);
        QCOMPARE(back.createdAt, cashier.createdAt);
        QCOMPARE(back.updatedAt, cashier.updatedAt);
        QCOMPARE(back.startAmount, cashier.startAmount);
        QCOMPARE(back.totalAmount, cashier.totalAmount);
        QCOMPARE(back.openedByName, cashier.openedByName);
        QCOMPARE(back.closedByName, cashier.closedByName);
        QCOMPARE(back.endAmount, cashier.endAmount);
    }

    void checkRecordKeepsEveryField()
    {
        const CheckCashier check = fullCheck();
        const CheckCashier back = writtenAndReadBack<CheckCashier, CheckCashierAdapter>(check);
        QCOMPARE(back.id, check.id);
        QCOMPARE(back.createdAt, check.createdAt);
        QCOMPARE(back.startAmount, check.startAmount);
    }

    void positionRecordKeepsItsStoredFields()
    {
        const PositionCashier position = fullPosition();
        const PositionCashier back =
            writtenAndReadBack<PositionCashier, PositionCashierAdapter>(position);
        QCOMPARE(back.id, position.id);
        QCOMPARE(back.openedBy, position.openedBy);
        QCOMPARE(back.startAmount, position.startAmount);
        QCOMPARE(back.outgoing, position.outgoing);
        QCOMPARE(back.pickup, position.pickup);
        QCOMPARE(back.complement, position.complement);
        QCOMPARE(back.total, position.total);
        QCOMPARE(back.endAmount, position.endAmount);
        QCOMPARE(back.payments, position.payments);
        // The adapter does not keep closing, deposit, note or the three time texts; closing and
        // deposit return as the default "0.0" and the others as empty optionals.
        QCOMPARE(back.closing, u"0.0"_s);
        QCOMPARE(back.deposit, u"0.0"_s);
        QVERIFY(!back.note);
        QVERIFY(!back.createdAt);
        QVERIFY(!back.updatedAt);
        QVERIFY(!back.closedAt);
    }

    void summaryRecordKeepsEveryField()
    {
        const ShowCashier summary = fullSummary();
        const ShowCashier back = writtenAndReadBack<ShowCashier, ShowcashierAdapter>(summary);
        QCOMPARE(back.debits, summary.debits);
        QCOMPARE(back.complements, summary.complements);
        QCOMPARE(back.pickups, summary.pickups);
        QCOMPARE(back.cashier, summary.cashier);
        QCOMPARE(back.payments, summary.payments);
        // The summary times are not stored and come back null.
        QVERIFY(back.createdAt.isNull());
        QVERIFY(back.updatedAt.isNull());
    }

    void registerLineRecordKeepsEveryField()
    {
        const EntriesCashier line = fullLine();
        const EntriesCashier back = writtenAndReadBack<EntriesCashier, EntriesCashierAdapter>(line);
        QCOMPARE(back.id, line.id);
        QCOMPARE(back.saleId, line.saleId);
        QCOMPARE(back.category, line.category);
        QCOMPARE(back.paymentMethod, line.paymentMethod);
        QCOMPARE(back.charged, line.charged);
        QCOMPARE(back.description, line.description);
        QCOMPARE(back.operation, line.operation);
        QCOMPARE(back.amount, line.amount);
        QCOMPARE(back.isSale, line.isSale);
        QCOMPARE(back.canDelete, line.canDelete);
        QCOMPARE(back.createdAt, line.createdAt);
    }

    void entryRecordKeepsItsStoredFields()
    {
        const Entries entry = fullEntry();
        const Entries back = writtenAndReadBack<Entries, EntriesAdapter>(entry);
        QCOMPARE(back.id, entry.id);
        QCOMPARE(back.unitId, entry.unitId);
        QCOMPARE(back.categoryId, entry.categoryId);
        QCOMPARE(back.createdById, entry.createdById);
        QCOMPARE(back.cashierId, entry.cashierId);
        QCOMPARE(back.paymentMetodId, entry.paymentMetodId);
        QCOMPARE(back.relatableId, entry.relatableId);
        QCOMPARE(back.amount, entry.amount);
        QCOMPARE(back.description, entry.description);
        QCOMPARE(back.status, entry.status);
        QCOMPARE(back.relatableType, entry.relatableType);
        QCOMPARE(back.operation, entry.operation);
        QCOMPARE(back.paymentMethodName, entry.paymentMethodName);
        QCOMPARE(back.createdByName, entry.createdByName);
        QCOMPARE(back.createdAt, entry.createdAt);
        QCOMPARE(back.updatedAt, entry.updatedAt);
        QCOMPARE(back.dueDate, entry.dueDate);
        QCOMPARE(back.deletedAt, entry.deletedAt);
        // createdBy is not among the 18 stored entry fields, so it comes back as an empty object.
        QVERIFY(back.createdBy.isEmpty());
    }
};

QTEST_GUILESS_MAIN(CashierModelsTest)
#include "tst_cashier_models.moc"
