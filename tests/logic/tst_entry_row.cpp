/*
 * Turns cash register entries, built from JSON as the backend lists them, into the display rows of
 * an entry list, and checks each field the row decides. entryOf starts from a full top-up entry of
 * register 9 and lets each case override fields, so a case lists only what differs. EntryRow::of
 * takes the entry and the id of the open register, or none, and that id decides whether the row
 * counts as open and which action it offers.
 */
#include "app/logic/entry_row.h"

#include <QJsonObject>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString noBreakSpace = QString(QChar(0x00A0));
// The cashier id of the default entry; passing it as the open cashier makes the entry belong to
// the open register.
constexpr qint64 openRegister = 9;

// An entry as the backend lists it: a sale's entry carries its payment method as an object.
Entries entryOf(const QJsonObject &fields)
{
    // Defaults: operation C, the amount as text with a point, and times with a -03:00 offset.
    QJsonObject json{{u"id"_s, 41},
                     {u"cashier_id"_s, openRegister},
                     {u"operation"_s, u"C"_s},
                     {u"amount"_s, u"35.50"_s},
                     {u"description"_s, u"Troco"_s},
                     {u"created_at"_s, u"2024-06-09T14:05:00.000-03:00"_s},
                     {u"updated_at"_s, u"2024-06-09T14:05:00.000-03:00"_s},
                     {u"created_by"_s, QJsonObject{{u"id"_s, 31}, {u"name"_s, u"Marina"_s}}}};
    // Each given field replaces the default with the same key or adds a new one.
    for (auto field = fields.begin(); field != fields.end(); ++field)
        json.insert(field.key(), field.value());
    return Entries::fromJson(json);
}

// The fields that make an entry a sale's: a payment method object and the sale's id as
// relatable_id.
const QJsonObject saleOf123{{u"payment_method"_s, QJsonObject{{u"name"_s, u"Dinheiro"_s}}},
                            {u"relatable_id"_s, 123}};

} // namespace

class EntryRowTest : public QObject
{
    Q_OBJECT

private slots:
    void showsEachKindOfEntry_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<std::optional<qint64>>("openCashier");
        QTest::addColumn<bool>("moneyIn");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("related");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("action");
        QTest::addColumn<std::optional<qint64>>("saleId");

        const auto in = int(EntryRow::Colour::MoneyIn);
        const auto out = int(EntryRow::Colour::MoneyOut);
        const auto none = std::optional<qint64>();
        // Operation C without a payment method is a top-up: money in, the in colour, deletable
        // while its register is open.
        QTest::newRow("top-up of the open register")
            << QJsonObject() << std::optional<qint64>(openRegister) << true << in
            << u"Complemento"_s << true << int(EntryRow::Action::Delete) << none;
        // A register id other than the open one leaves the row closed, with no action.
        QTest::newRow("expense of a closed register")
            << QJsonObject{{u"operation"_s, u"D"_s}, {u"cashier_id"_s, 4}}
            << std::optional<qint64>(openRegister) << false << out << u"Despesa"_s << false
            << int(EntryRow::Action::None) << none;
        QTest::newRow("withdrawal of the open register")
            << QJsonObject{{u"operation"_s, u"D"_s}} << std::optional<qint64>(openRegister) << false
            << out << u"Despesa"_s << true << int(EntryRow::Action::Delete) << none;
        // A sale's entry names the sale by relatable_id and offers its details instead of
        // deletion.
        QTest::newRow("sale's entry of the open register")
            << saleOf123 << std::optional<qint64>(openRegister) << true << in << u"VENDA 123"_s
            << true << int(EntryRow::Action::Details) << std::optional<qint64>(123);
        // With no open register no entry is open, so nothing is offered.
        QTest::newRow("no register open") << QJsonObject() << none << true << in << u"Complemento"_s
                                          << false << int(EntryRow::Action::None) << none;
        // An unknown operation counts as money out and as an expense but keeps the default colour.
        QTest::newRow("another operation: minus sign, default colour")
            << QJsonObject{{u"operation"_s, u"X"_s}} << std::optional<qint64>(openRegister) << false
            << int(EntryRow::Colour::Default) << u"Despesa"_s << true
            << int(EntryRow::Action::Delete) << none;
    }

    void showsEachKindOfEntry()
    {
        QFETCH(QJsonObject, fields);
        QFETCH(std::optional<qint64>, openCashier);
        QFETCH(bool, moneyIn);
        QFETCH(int, colour);
        QFETCH(QString, related);
        QFETCH(bool, open);
        QFETCH(int, action);
        QFETCH(std::optional<qint64>, saleId);
        const EntryRow row = EntryRow::of(entryOf(fields), openCashier);
        QCOMPARE(row.moneyIn, moneyIn);
        QCOMPARE(int(row.amountColour), colour);
        QCOMPARE(row.related, related);
        QCOMPARE(row.openRegister, open);
        QCOMPARE(int(row.action), action);
        QCOMPARE(row.saleId, saleId);
        // The entry's id, 41, passes through in every case.
        QCOMPARE(row.entryId, std::optional<qint64>(41));
    }

    void writesTheTexts_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("createdBy");
        QTest::addColumn<QString>("description");

        QTest::newRow("as sent") << QJsonObject() << u"R$"_s + noBreakSpace + u"35,50"_s
                                 << u"Marina"_s << u"Troco"_s;
        // The text 1234.5 is read as a number and shown grouped with two decimals.
        QTest::newRow("thousands grouped")
            << QJsonObject{{u"amount"_s, u"1234.5"_s}} << u"R$"_s + noBreakSpace + u"1.234,50"_s
            << u"Marina"_s << u"Troco"_s;
        // A null amount reads as zero, and a null description and a creator without a name each
        // show a dash.
        QTest::newRow("no amount, no description, a creator without name")
            << QJsonObject{{u"amount"_s, QJsonValue::Null},
                           {u"description"_s, QJsonValue::Null},
                           {u"created_by"_s, QJsonObject{{u"id"_s, 31}}}}
            << u"R$"_s + noBreakSpace + u"0,00"_s << u"-"_s << u"-"_s;
    }

    void writesTheTexts()
    {
        QFETCH(QJsonObject, fields);
        QFETCH(QString, amount);
        QFETCH(QString, createdBy);
        QFETCH(QString, description);
        // The open register is the entry's own here, so only the texts vary.
        const EntryRow row = EntryRow::of(entryOf(fields), openRegister);
        QCOMPARE(row.amount, amount);
        QCOMPARE(row.createdBy, createdBy);
        QCOMPARE(row.description, description);
        // The backend's own clock, as it wrote the time.
        QCOMPARE(row.createdAt, u"09/06/2024 14:05"_s);
    }
};

QTEST_GUILESS_MAIN(EntryRowTest)
#include "tst_entry_row.moc"
