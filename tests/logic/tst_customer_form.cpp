/*
 * Checks the helpers behind the customer form: accent folding, the city matching built on it,
 * state lookup by short name, and turning typed fields into request values. Each helper is a free
 * function called with plain values, so no form or network is involved, and the data slots list
 * accepted and refused inputs side by side.
 */
#include "app/logic/customer_form.h"
#include "app/logic/text_folding.h"
#include "support/optional_values.h"

#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

City city(qint64 id, const QString &name)
{
    return City{id, name};
}

} // namespace

class CustomerFormTest : public QObject
{
    Q_OBJECT

private slots:
    void foldsAccentsAndCapitals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("tilde and capitals") << u"São Paulo"_s << u"sao paulo"_s;
        QTest::newRow("capitals without accents") << u"SAO PAULO"_s << u"sao paulo"_s;
        QTest::newRow("already folded") << u"sao paulo"_s << u"sao paulo"_s;
        QTest::newRow("acute, circumflex, cedilla")
            << u"Niterói Ipê Içara Jundiaí"_s << u"niteroi ipe icara jundiai"_s;
        QTest::newRow("accented capitals") << u"UBERLÂNDIA GOIÂNIA"_s << u"uberlandia goiania"_s;
        // A combining tilde after the a is dropped just as a precomposed one is, so both spellings
        // fold alike.
        QTest::newRow("decomposed input") << u"Sa\u0303o"_s << u"sao"_s;
        // Folding only touches letters; the punctuation inside names stays.
        QTest::newRow("hyphens and apostrophes stay") << u"Pau-d'Alho"_s << u"pau-d'alho"_s;
    }

    void foldsAccentsAndCapitals()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(foldAccents(text), folded);
    }

    void matchesACityWrittenWithOtherAccentsAndCapitals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("as written") << u"São Bernardo do Campo"_s << QList<qint64>{3548708};
        QTest::newRow("capitals without accents")
            << u"SAO BERNARDO DO CAMPO"_s << QList<qint64>{3548708};
        QTest::newRow("lower case without accents") << u"santo andre"_s << QList<qint64>{3547809};
        // Both namesakes match despite their different capitals, in list order.
        QTest::newRow("every namesake, in order") << u"Bom Jesus"_s << QList<qint64>{11, 12};
        // Whole folded names are compared, so a prefix finds nothing.
        QTest::newRow("a part of a name is no match") << u"São"_s << QList<qint64>{};
        QTest::newRow("another city") << u"Campinas"_s << QList<qint64>{};
    }

    void matchesACityWrittenWithOtherAccentsAndCapitals()
    {
        QFETCH(QString, name);
        QFETCH(QList<qint64>, ids);
        // The entry without a name must be skipped rather than matched.
        const QList<City> cities{
            city(3550308, u"São Paulo"_s),   city(3548708, u"São Bernardo do Campo"_s),
            city(3547809, u"Santo André"_s), City{99, std::nullopt},
            city(11, u"Bom Jesus"_s),        city(12, u"BOM JESUS"_s)};
        QList<qint64> matched;
        // Each match's id is dereferenced, so every match here has an id.
        for (const City &match : citiesNamed(cities, name))
            matched.append(*match.id);
        QCOMPARE(matched, ids);
    }

    void findsTheStateByItsShortName()
    {
        const QList<Statie> states{Statie{35, u"SP"_s, u"São Paulo"_s},
                                   Statie{31, u"MG"_s, u"Minas Gerais"_s},
                                   Statie{77, u"MG"_s, u"Duplicado"_s}};
        // The first state with the short name wins, so MG gives 31, not the duplicate 77.
        QCOMPARE(stateWithShortName(states, u"MG"_s)->id, std::optional<qint64>(31));
        QVERIFY(!stateWithShortName(states, u"RJ"_s));
        // An empty list finds nothing.
        QVERIFY(!stateWithShortName({}, u"SP"_s));
    }

    void readsTheValuesTheRequestCarries_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<std::optional<qint64>>("addressNumber");
        // Empty or blank numbers are sent as 0, while any text that is not a plain non-negative
        // integer gives no value.
        QTest::newRow("empty is 0") << QString() << std::optional<qint64>(0);
        QTest::newRow("blank is 0") << u"  "_s << std::optional<qint64>(0);
        QTest::newRow("a number") << u"1580"_s << std::optional<qint64>(1580);
        QTest::newRow("leading zeros") << u"007"_s << std::optional<qint64>(7);
        QTest::newRow("with a letter") << u"12A"_s << std::optional<qint64>();
        QTest::newRow("s/n") << u"s/n"_s << std::optional<qint64>();
        QTest::newRow("negative") << u"-3"_s << std::optional<qint64>();
        QTest::newRow("a fraction") << u"1,5"_s << std::optional<qint64>();
        // A number past what qint64 holds gives no value rather than wrapping.
        QTest::newRow("too long for an integer")
            << u"99999999999999999999"_s << std::optional<qint64>();
    }

    void readsTheValuesTheRequestCarries()
    {
        QFETCH(QString, number);
        QFETCH(std::optional<qint64>, addressNumber);
        QCOMPARE(addressNumberOf(number), addressNumber);
    }

    void sendsDigitsAndIds()
    {
        // Only digits remain, and leading zeros stay, as the postcode shows.
        QCOMPARE(digitsOf(u"529.982.247-25"_s), u"52998224725"_s);
        QCOMPARE(digitsOf(u"01310-100"_s), u"01310100"_s);
        QCOMPARE(digitsOf(u"abc"_s), QString());
        // An empty choice is sent as 0.
        QCOMPARE(chosenId(QString()), qint64(0));
        QCOMPARE(chosenId(u"3550308"_s), qint64(3550308));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(CustomerFormTest)
#include "tst_customer_form.moc"
