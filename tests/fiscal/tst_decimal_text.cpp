/*
 * Tests DecimalText, which turns amounts and quantities into fixed-place text and exact integers.
 * fixed rounds a double's shortest decimal text half away from zero. units parses a plain decimal
 * text into units of a given last place. roundedUnits drops places from such units, rounding a
 * half to the even digit, and amount refuses values that are not finite. Each function has a data
 * table and a slot that compares one call with its expected result.
 */
#include "services/fiscal/decimal_text.h"
#include "support/optional_values.h"

#include <QTest>

#include <limits>
#include <optional>
#include <stdexcept>

using namespace pdv;

class DecimalTextTest : public QObject
{
    Q_OBJECT

private slots:
    void roundsTheShortestDecimalTextHalfAwayFromZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("text");

        // The binary values of these lie just below the half: printf rounds them down.
        QTest::newRow("0.125") << 0.125 << 2 << "0.13";
        // These round up because the rounding works on the shortest text, 1.005 or 2.675, not on
        // the slightly smaller binary value.
        QTest::newRow("1.005") << 1.005 << 2 << "1.01";
        QTest::newRow("2.675") << 2.675 << 2 << "2.68";
        QTest::newRow("quantity 1.23455") << 1.23455 << 4 << "1.2346";
        QTest::newRow("below the half") << 2.674999 << 2 << "2.67";
        // 9.995 rounds to 10.00, and the carry widens the integer part.
        QTest::newRow("carry into the integer") << 9.995 << 2 << "10.00";
        QTest::newRow("1.5 padded") << 1.5 << 2 << "1.50";
        QTest::newRow("price 10") << 10.0 << 2 << "10.00";
        QTest::newRow("quantity 0.25") << 0.25 << 4 << "0.2500";
        QTest::newRow("sum of binary fractions") << 0.1 + 0.2 << 2 << "0.30";
        QTest::newRow("negative, away from zero") << -0.125 << 2 << "-0.13";
        // A negative value that rounds to zero prints with no minus sign, and so does -0.0.
        QTest::newRow("negative rounding to zero has no sign") << -0.001 << 2 << "0.00";
        QTest::newRow("negative zero") << -0.0 << 2 << "0.00";
        // Large and tiny values are written in plain digits, never with an exponent; 1e21 is past
        // a 64-bit integer and still prints exactly.
        QTest::newRow("a million, not 1e+06") << 1e6 << 2 << "1000000.00";
        QTest::newRow("beyond 2^64") << 1e21 << 2 << "1000000000000000000000.00";
        QTest::newRow("tiny, not 1e-07") << 1e-7 << 2 << "0.00";
        // With 0 places no point is written, and the half 2.5 goes away from zero to 3.
        QTest::newRow("no places") << 2.5 << 0 << "3";
    }

    void roundsTheShortestDecimalTextHalfAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(QString, text);
        QCOMPARE(DecimalText::fixed(value, places), text);
    }

    // Amounts and quantities are read exactly and rounded by the same rule as the texts above.
    void readsADecimalTextInUnitsOfItsLastPlace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("places");
        QTest::addColumn<qint64>("units");

        // Text is rounded by the same rule as fixed: 2.675 at two places is 267.5 units, which
        // gives 268.
        QTest::newRow("0.125 rounds up") << "0.125" << 2 << qint64(13);
        QTest::newRow("2.675 rounds up") << "2.675" << 2 << qint64(268);
        QTest::newRow("negative, away from zero") << "-0.125" << 2 << qint64(-13);
        QTest::newRow("carry into the integer") << "9.995" << 2 << qint64(1000);
        QTest::newRow("padded") << "35.8" << 2 << qint64(3580);
        QTest::newRow("no integer part") << ".355" << 3 << qint64(355);
        QTest::newRow("no fraction") << "5." << 3 << qint64(5000);
        // Leading zeros are skipped before the digit limit applies, so this still reads as 150
        // units.
        QTest::newRow("leading zeros do not count") << "000000000000000001.5" << 2 << qint64(150);
    }

    void readsADecimalTextInUnitsOfItsLastPlace()
    {
        QFETCH(QString, text);
        QFETCH(int, places);
        QFETCH(qint64, units);
        QCOMPARE(DecimalText::units(text, places), std::optional<qint64>(units));
    }

    void refusesTextsThatAreNotPlainDecimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("a point alone") << ".";
        QTest::newRow("a sign alone") << "-";
        QTest::newRow("two points") << "1.500.00";
        QTest::newRow("a comma") << "1,5";
        QTest::newRow("exponent") << "1e3";
        QTest::newRow("inner blank") << "1 5";
        // At two places 10^16 becomes 10^18 units, 19 digits, which is past the 18 allowed.
        QTest::newRow("past 18 digits once scaled") << "10000000000000000.00";
    }

    void refusesTextsThatAreNotPlainDecimals()
    {
        QFETCH(QString, text);
        // Refused text gives an empty optional, never zero.
        QCOMPARE(DecimalText::units(text, 2), std::optional<qint64>());
    }

    void roundsExactUnitsByAbntNbr5891_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("droppedPlaces");
        QTest::addColumn<qint64>("rounded");

        // 448500 drops 500, exactly half, and 448 is even, so it stays; 449500 goes up to the even
        // 450.
        QTest::newRow("a half to the even digit below") << qint64(448500) << 3 << qint64(448);
        QTest::newRow("a half to the even digit above") << qint64(449500) << 3 << qint64(450);
        // Any dropped part above the half goes up, even when it starts with 5.
        QTest::newRow("a 5 followed by more goes up") << qint64(448501) << 3 << qint64(449);
        QTest::newRow("below the half") << qint64(448499) << 3 << qint64(448);
        QTest::newRow("above the half") << qint64(448600) << 3 << qint64(449);
        QTest::newRow("negative half to even") << qint64(-448500) << 3 << qint64(-448);
        QTest::newRow("negative odd half") << qint64(-449500) << 3 << qint64(-450);
        QTest::newRow("negative below the half") << qint64(-448499) << 3 << qint64(-448);
        // Half of a unit rounds to the even 0.
        QTest::newRow("a half of the first unit") << qint64(500) << 3 << qint64(0);
        // The whole dropped part, 49, is compared with half of 100 in one step, giving 448.
        // Rounding one place at a time would first turn 4484.9 into 4485.
        QTest::newRow("in one step, not place by place") << qint64(44849) << 2 << qint64(448);
        QTest::newRow("nothing dropped") << qint64(7) << 0 << qint64(7);
    }

    void roundsExactUnitsByAbntNbr5891()
    {
        QFETCH(qint64, value);
        QFETCH(int, droppedPlaces);
        QFETCH(qint64, rounded);
        QCOMPARE(DecimalText::roundedUnits(value, droppedPlaces), rounded);
    }

    void refusesNumbersThatAreNotFinite_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    }

    void refusesNumbersThatAreNotFinite()
    {
        QFETCH(double, value);
        // NaN and infinity make amount throw std::invalid_argument instead of returning text.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DecimalText::amount(value));
    }
};

// Runs without any application object.
QTEST_APPLESS_MAIN(DecimalTextTest)
#include "tst_decimal_text.moc"
