/*
 * Checks the exact money and quantity values. Money counts whole centavos and Quantity whole
 * thousandths; each is read from texts or doubles, and lineValue multiplies one of each into a
 * line amount rounded once. Rows fix how texts parse: a single dot or comma is the decimal mark
 * and extra decimals round half away from zero. Sums and differences throw std::overflow_error
 * instead of wrapping. Amounts are written in the pt-BR currency, proposal and decimal forms.
 * Where a reader may refuse, the result goes through std::optional<qint64>, with an empty optional
 * for a refused input.
 */
#include "app/logic/money.h"
#include "app/logic/quantity.h"
#include "support/optional_values.h"

#include <QLocale>
#include <QTest>

#include <limits>
#include <optional>
#include <stdexcept>

using namespace pdv;

namespace {

// U+00A0, the space the pt-BR currency forms put before the number; expected texts are built from
// it.
const QString noBreakSpace = QString(QChar(0x00A0));

} // namespace

class MoneyTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAmountTextsExactly_data();
    void readsAmountTextsExactly();
    void readsAmountNumbersToTheNearestCentavo_data();
    void readsAmountNumbersToTheNearestCentavo();
    void readsQuantitiesToTheGram_data();
    void readsQuantitiesToTheGram();
    void roundsALineOnceAsTheSatDoes_data();
    void roundsALineOnceAsTheSatDoes();
    void addsAndSubtractsExactlyOrFails_data();
    void addsAndSubtractsExactlyOrFails();
    void writesThePtBrCurrencyFormByteForByte_data();
    void writesThePtBrCurrencyFormByteForByte();
    void writesTheOtherFormsOfAnAmount_data();
    void writesTheOtherFormsOfAnAmount();
    void writesQuantitiesAsFloatingPointTexts_data();
    void writesQuantitiesAsFloatingPointTexts();
};

// A single dot is read as the decimal mark even before three digits, so '0.125' is 12.5 centavos
// and rounds half away from zero to 13, and -0.125 to -13. A text holding both a dot and a comma,
// as in '1.500,00', is refused rather than read as grouped.
void MoneyTest::readsAmountTextsExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("centavos");

    QTest::newRow("backend price") << "35.80" << std::optional<qint64>(3580);
    QTest::newRow("typed, with a comma") << "35,80" << std::optional<qint64>(3580);
    // A comma with no whole part before it still reads, giving 12 centavos.
    QTest::newRow("formatter's two digits") << ",12" << std::optional<qint64>(12);
    QTest::newRow("proposal of 1500,00") << "1500,00" << std::optional<qint64>(150000);
    // The leading no-break space and the trailing space are trimmed before reading.
    QTest::newRow("no-break space around")
        << noBreakSpace + "1500,00 " << std::optional<qint64>(150000);
    QTest::newRow("whole reais") << "7" << std::optional<qint64>(700);
    QTest::newRow("third decimal rounds up on a half") << "0.125" << std::optional<qint64>(13);
    QTest::newRow("third decimal below the half") << "0.124" << std::optional<qint64>(12);
    QTest::newRow("negative, away from zero") << "-0.125" << std::optional<qint64>(-13);
    QTest::newRow("grouped text does not read") << "1.500,00" << std::optional<qint64>();
    QTest::newRow("empty") << "" << std::optional<qint64>();
    QTest::newRow("a comma alone") << "," << std::optional<qint64>();
    QTest::newRow("letters") << "abc" << std::optional<qint64>();
    // Exponent notation is refused, though a double parser would take 1e3 as 1000.
    QTest::newRow("exponent") << "1e3" << std::optional<qint64>();
}

void MoneyTest::readsAmountTextsExactly()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, centavos);
    const std::optional<Money> money = Money::fromText(text);
    QCOMPARE(money ? std::optional<qint64>(money->centavos()) : std::nullopt, centavos);
}

// Doubles round to the nearest centavo. 250/3 is 83.333... and gives 8333; 200/3 is 66.666... and
// gives 6667. A value that cannot be held gives no Money.
void MoneyTest::readsAmountNumbersToTheNearestCentavo_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<std::optional<qint64>>("centavos");

    QTest::newRow("whole") << 250.0 << std::optional<qint64>(25000);
    QTest::newRow("a third") << 250.0 / 3 << std::optional<qint64>(8333);
    QTest::newRow("two thirds") << 200.0 / 3 << std::optional<qint64>(6667);
    QTest::newRow("half a centavo, away from zero") << 0.125 << std::optional<qint64>(13);
    QTest::newRow("negative half, away from zero") << -0.125 << std::optional<qint64>(-13);
    // 1e300 reais is far past what a qint64 count of centavos can hold.
    QTest::newRow("too large") << 1e300 << std::optional<qint64>();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << std::optional<qint64>();
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN()
                                  << std::optional<qint64>();
}

void MoneyTest::readsAmountNumbersToTheNearestCentavo()
{
    QFETCH(double, number);
    QFETCH(std::optional<qint64>, centavos);
    const std::optional<Money> money = Money::fromNumber(number);
    QCOMPARE(money ? std::optional<qint64>(money->centavos()) : std::nullopt, centavos);
}

// Thousandths round half away from zero on the fourth decimal: 0.3455 gives 346 and 0.3454 gives
// 345. The double reader must reach the same counts, though neither text has an exact double.
void MoneyTest::readsQuantitiesToTheGram_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("thousandths");

    QTest::newRow("weight field") << "0,355" << qint64(355);
    QTest::newRow("whole units") << "2" << qint64(2000);
    QTest::newRow("fourth decimal on a half") << "0.3455" << qint64(346);
    QTest::newRow("fourth decimal below the half") << "0.3454" << qint64(345);
}

void MoneyTest::readsQuantitiesToTheGram()
{
    QFETCH(QString, text);
    QFETCH(qint64, thousandths);
    // Every row here reads, so the optional from fromText is dereferenced unchecked.
    QCOMPARE(Quantity::fromText(text)->thousandths(), thousandths);
    // The backend's stock arrives as a double; it reaches the same thousandths.
    QCOMPARE(Quantity::fromNumber(text.replace(u',', u'.').toDouble()).thousandths(), thousandths);
}

// Each row multiplies thousandths by centavos, giving thousandths of a centavo. For example, 345 ×
// 1300 = 448500 is 448.5 centavos, an exact half, which goes to the even 448. 125 × 3580 = 447500
// is 447.5, which also goes to 448, and 375 × 1300 = 487500 is 487.5, which goes to 488.
void MoneyTest::roundsALineOnceAsTheSatDoes_data()
{
    QTest::addColumn<qint64>("thousandths");
    QTest::addColumn<qint64>("priceCentavos");
    QTest::addColumn<qint64>("lineCentavos");

    // Exact halves go to the even centavo, as a SAT rounds a line marked indRegra "A"; as
    // doubles, 0.345 * 13.0 is 4.48499... and 0.125 * 35.8 is 4.47499..., which would decide
    // them by chance.
    QTest::newRow("0,345 kg x 13,00: a half to the even 4,48")
        << qint64(345) << qint64(1300) << qint64(448);
    QTest::newRow("0,125 kg x 35,80: a half to the even 4,48")
        << qint64(125) << qint64(3580) << qint64(448);
    QTest::newRow("0,375 kg x 13,00: a half to the even 4,88")
        << qint64(375) << qint64(1300) << qint64(488);
    // 345 × 1301 = 448845, which is 448.845 centavos, past the half, so 449.
    QTest::newRow("0,345 kg x 13,01: past the half") << qint64(345) << qint64(1301) << qint64(449);
    // 344 × 1301 = 447544, which is 447.544 centavos; the nearest is 448.
    QTest::newRow("just below the half") << qint64(344) << qint64(1301) << qint64(448);
    QTest::newRow("three units x 10,00") << qint64(3000) << qint64(1000) << qint64(3000);
    QTest::newRow("nothing") << qint64(0) << qint64(1000) << qint64(0);
}

void MoneyTest::roundsALineOnceAsTheSatDoes()
{
    QFETCH(qint64, thousandths);
    QFETCH(qint64, priceCentavos);
    QFETCH(qint64, lineCentavos);
    const Money line =
        lineValue(Quantity::fromThousandths(thousandths), Money::fromCentavos(priceCentavos));
    QCOMPARE(line.centavos(), lineCentavos);
}

// +, -, += and -= either give the exact centavos or throw std::overflow_error; an empty optional
// in sum or difference means the row expects the throw.
void MoneyTest::addsAndSubtractsExactlyOrFails_data()
{
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("right");
    // The exact result, or none when it does not fit in centavos.
    QTest::addColumn<std::optional<qint64>>("sum");
    QTest::addColumn<std::optional<qint64>>("difference");

    using Centavos = std::optional<qint64>;
    const qint64 largest = std::numeric_limits<qint64>::max();
    const qint64 smallest = std::numeric_limits<qint64>::min();
    QTest::newRow("amounts of a sale")
        << qint64(11490) << qint64(-3490) << Centavos(8000) << Centavos(14980);
    // largest - 1 plus 1 reaches the maximum exactly, and minus 1 is largest - 2.
    QTest::newRow("up to the largest")
        << largest - 1 << qint64(1) << Centavos(largest) << Centavos(largest - 2);
    QTest::newRow("past the largest")
        << largest << qint64(1) << Centavos() << Centavos(largest - 1);
    // smallest + 1 fits, but smallest - 1 falls below the qint64 minimum and throws.
    QTest::newRow("past the smallest")
        << smallest << qint64(1) << Centavos(smallest + 1) << Centavos();
    // What ten payments of 9e15 reais come to, and an eleventh.
    QTest::newRow("9e18 and 9e17")
        << qint64(9'000'000'000'000'000'000) << qint64(900'000'000'000'000'000) << Centavos()
        << Centavos(8'100'000'000'000'000'000);
}

void MoneyTest::addsAndSubtractsExactlyOrFails()
{
    QFETCH(qint64, left);
    QFETCH(qint64, right);
    QFETCH(std::optional<qint64>, sum);
    QFETCH(std::optional<qint64>, difference);
    const Money a = Money::fromCentavos(left);
    const Money b = Money::fromCentavos(right);
    // Separate copies let += and -= each start from a, not from a value the other one changed.
    Money added = a;
    Money subtracted = a;
    if (sum) {
        QCOMPARE((a + b).centavos(), *sum);
        QCOMPARE((added += b).centavos(), *sum);
    } else {
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, a + b);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, added += b);
    }
    if (difference) {
        QCOMPARE((a - b).centavos(), *difference);
        QCOMPARE((subtracted -= b).centavos(), *difference);
    } else {
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, a - b);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, subtracted -= b);
    }
}

// The expected texts are UTF-8 bytes, so the no-break space after R$ (C2 A0) is told apart from an
// ordinary space. Each literal is split after \xA0 because a hex escape takes every hex digit that
// follows, and '\xA00' would be one escape. Negative amounts put the minus after the symbol and
// space.
void MoneyTest::writesThePtBrCurrencyFormByteForByte_data()
{
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QByteArray>("utf8");

    QTest::newRow("zero") << qint64(0)
                          << QByteArray("R$\xC2\xA0"
                                        "0,00");
    QTest::newRow("centavos only") << qint64(5)
                                   << QByteArray("R$\xC2\xA0"
                                                 "0,05");
    QTest::newRow("below a thousand") << qint64(99999)
                                      << QByteArray("R$\xC2\xA0"
                                                    "999,99");
    QTest::newRow("a thousand") << qint64(123450)
                                << QByteArray("R$\xC2\xA0"
                                              "1.234,50");
    QTest::newRow("millions") << qint64(123456789)
                              << QByteArray("R$\xC2\xA0"
                                            "1.234.567,89");
    QTest::newRow("negative") << qint64(-123450)
                              << QByteArray("R$\xC2\xA0"
                                            "-1.234,50");
}

void MoneyTest::writesThePtBrCurrencyFormByteForByte()
{
    QFETCH(qint64, centavos);
    QFETCH(QByteArray, utf8);
    const Money money = Money::fromCentavos(centavos);
    // Comparing the UTF-8 bytes catches a plain space where the no-break space belongs.
    QCOMPARE(money.currencyText().toUtf8(), utf8);
    // The same text as Qt's own pt-BR currency form, the sign included.
    QCOMPARE(money.currencyText(),
             QLocale(QLocale::Portuguese, QLocale::Brazil).toCurrencyString(money.toNumber()));
}

// currencyTextWithoutSymbol keeps the grouping and the leading no-break space. proposalText drops
// the grouping and uses a comma; decimalText drops it and uses a dot. Each row also reads
// proposalText back and must get the same centavos.
void MoneyTest::writesTheOtherFormsOfAnAmount_data()
{
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>("withoutSymbol");
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("decimal");

    QTest::newRow("zero") << qint64(0) << noBreakSpace + "0,00"
                          << "0,00"
                          << "0.00";
    QTest::newRow("a round discount") << qint64(500) << noBreakSpace + "5,00"
                                      << "5,00"
                                      << "5.00";
    QTest::newRow("a weighed line") << qint64(449) << noBreakSpace + "4,49"
                                    << "4,49"
                                    << "4.49";
    QTest::newRow("one decimal") << qint64(450) << noBreakSpace + "4,50"
                                 << "4,50"
                                 << "4.50";
    QTest::newRow("thousands") << qint64(150000) << noBreakSpace + "1.500,00"
                               << "1500,00"
                               << "1500.00";
    QTest::newRow("negative") << qint64(-5) << noBreakSpace + "-0,05"
                              << "-0,05"
                              << "-0.05";
}

void MoneyTest::writesTheOtherFormsOfAnAmount()
{
    QFETCH(qint64, centavos);
    QFETCH(QString, withoutSymbol);
    QFETCH(QString, proposal);
    QFETCH(QString, decimal);
    const Money money = Money::fromCentavos(centavos);
    QCOMPARE(money.currencyTextWithoutSymbol(), withoutSymbol);
    QCOMPARE(money.proposalText(), proposal);
    QCOMPARE(money.decimalText(), decimal);
    // The request's number is the double nearest to the exact amount.
    QCOMPARE(money.toNumber(), decimal.toDouble());
    // The proposal form must read back through fromText to the very centavos it was written from.
    QCOMPARE(Money::fromText(proposal)->centavos(), centavos);
}

// Quantity texts use a dot, drop trailing zeros and keep at least one decimal: 1000 thousandths is
// '1.0' and 350 is '0.35'. stockText puts 'Qtd. ' before the same text.
void MoneyTest::writesQuantitiesAsFloatingPointTexts_data()
{
    QTest::addColumn<qint64>("thousandths");
    QTest::addColumn<QString>("text");

    QTest::newRow("one unit") << qint64(1000) << "1.0";
    QTest::newRow("a weight") << qint64(355) << "0.355";
    QTest::newRow("a weight ending in zero") << qint64(350) << "0.35";
    QTest::newRow("twelve") << qint64(12000) << "12.0";
    QTest::newRow("nothing") << qint64(0) << "0.0";
}

void MoneyTest::writesQuantitiesAsFloatingPointTexts()
{
    QFETCH(qint64, thousandths);
    QFETCH(QString, text);
    const Quantity quantity = Quantity::fromThousandths(thousandths);
    QCOMPARE(quantity.text(), text);
    QCOMPARE(quantity.stockText(), "Qtd. " + text);
}

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(MoneyTest)
#include "tst_money.moc"
