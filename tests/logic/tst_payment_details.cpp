/*
 * Follows the choice of a credit brand and instalments. The brands from the backend are reordered
 * for display, and the instalment count is kept from one to twelve. The value is split per
 * instalment to the centavo, and the choice comes back as texts. instalmentValueText and
 * paymentDetails are fed the same value and count, so the shown and the handed-back instalment
 * values agree.
 */
#include "app/logic/payment_details.h"

#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString noBreakSpace = QString(QChar(0x00A0));

// Brands named A0, A1, ... in the backend's order, with ids 100, 101, ...
QList<Credit> brands(int count)
{
    QList<Credit> credits;
    for (int index = 0; index < count; ++index)
        credits.append(Credit{100 + index, QStringLiteral("A%1").arg(index), QString()});
    return credits;
}

// A credit without a name shows as an empty text, so it keeps its place in the list.
QStringList names(const QList<Credit> &credits)
{
    QStringList shown;
    for (const Credit &credit : credits)
        shown.append(credit.name.value_or(QString()));
    return shown;
}

} // namespace

class PaymentDetailsTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheBrandsInDisplayOrder_data();
    void showsTheBrandsInDisplayOrder();
    void keepsTheCountBetweenOneAndTwelve_data();
    void keepsTheCountBetweenOneAndTwelve();
    void splitsTheValueToTheCentavo_data();
    void splitsTheValueToTheCentavo();
    void handsTheChoiceBackAsTexts();
};

// The display order is a fixed list of positions into the backend's list: 7, 5, 2, 3, 4, 1, 0, 6.
// Brands past the eighth are left out, and with five brands positions 7, 5 and 6 do not exist and
// are skipped.
void PaymentDetailsTest::showsTheBrandsInDisplayOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("shown");

    const QStringList eight{"A7", "A5", "A2", "A3", "A4", "A1", "A0", "A6"};
    QTest::newRow("eight") << 8 << eight;
    QTest::newRow("ten: the last two are left out") << 10 << eight;
    QTest::newRow("five: positions past the end are skipped")
        << 5 << QStringList{"A2", "A3", "A4", "A1", "A0"};
    QTest::newRow("one") << 1 << QStringList{"A0"};
    QTest::newRow("none") << 0 << QStringList();
}

void PaymentDetailsTest::showsTheBrandsInDisplayOrder()
{
    QFETCH(int, count);
    QFETCH(QStringList, shown);
    QCOMPARE(names(creditDisplayOrder(brands(count))), shown);
}

// Counts below one become one and counts above twelve become twelve.
void PaymentDetailsTest::keepsTheCountBetweenOneAndTwelve_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("bounded");

    QTest::newRow("below the first") << 0 << 1;
    QTest::newRow("the first") << 1 << 1;
    QTest::newRow("between") << 7 << 7;
    QTest::newRow("the last") << 12 << 12;
    QTest::newRow("past the last") << 13 << 12;
}

void PaymentDetailsTest::keepsTheCountBetweenOneAndTwelve()
{
    QFETCH(int, count);
    QFETCH(int, bounded);
    QCOMPARE(boundedParcels(count), bounded);
}

// Each instalment is value / parcels, rounded to the nearest centavo with halves going up. For
// example, 0.05 / 2 = 0.025 gives 0.03, 0.01 / 3 gives 0.00 and 1234.56 / 12 is exactly 102.88. An
// empty or unreadable value shows '0,00' with no leading no-break space, unlike the amounts that
// read.
void PaymentDetailsTest::splitsTheValueToTheCentavo_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("parcels");
    QTest::addColumn<QString>("shown"); // after "Valor da parcela: R$"
    QTest::addColumn<QString>("parcelValue");

    QTest::newRow("100.00 in 3") << "100.00" << 3 << noBreakSpace + "33,33"
                                 << "33.33";
    QTest::newRow("200.00 in 3 rounds up") << "200.00" << 3 << noBreakSpace + "66,67"
                                           << "66.67";
    QTest::newRow("half a centavo goes up") << "0.05" << 2 << noBreakSpace + "0,03"
                                            << "0.03";
    QTest::newRow("less than half goes down") << "0.01" << 3 << noBreakSpace + "0,00"
                                              << "0.00";
    QTest::newRow("in one, grouped") << "12500.00" << 1 << noBreakSpace + "12.500,00"
                                     << "12500.00";
    QTest::newRow("in twelve") << "1234.56" << 12 << noBreakSpace + "102,88"
                               << "102.88";
    QTest::newRow("typed with a comma") << "150,00" << 2 << noBreakSpace + "75,00"
                                        << "75.00";
    QTest::newRow("empty value") << "" << 3 << "0,00"
                                 << "0.00";
    QTest::newRow("a value that does not read") << "abc" << 2 << "0,00"
                                                << "0.00";
}

void PaymentDetailsTest::splitsTheValueToTheCentavo()
{
    QFETCH(QString, value);
    QFETCH(int, parcels);
    QFETCH(QString, shown);
    QFETCH(QString, parcelValue);
    QCOMPARE(instalmentValueText(value, parcels), u"Valor da parcela: R$"_s + shown);
    const Credit visa{7, QStringLiteral("Visa"), QString()};
    // The same split handed back as a decimal text with a dot and no grouping.
    QCOMPARE(paymentDetails(visa, value, parcels, QString()).parcelValue, parcelValue);
}

// creditId and parcels come back as decimal texts and the nsu as given; a default Credit leaves
// creditId empty.
void PaymentDetailsTest::handsTheChoiceBackAsTexts()
{
    const PaymentDetails details =
        paymentDetails(Credit{12, QStringLiteral("Elo"), QString()}, u"300.00"_s, 12, u"000123"_s);
    QCOMPARE(details.creditId, u"12"_s);
    QCOMPARE(details.parcels, u"12"_s);
    QCOMPARE(details.parcelValue, u"25.00"_s);
    QCOMPARE(details.nsu, u"000123"_s);

    const PaymentDetails withoutId = paymentDetails(Credit{}, u"10.00"_s, 1, QString());
    QCOMPARE(withoutId.creditId, QString());
    QCOMPARE(withoutId.parcels, u"1"_s);
    QCOMPARE(withoutId.nsu, QString());
}

QTEST_APPLESS_MAIN(PaymentDetailsTest)
#include "tst_payment_details.moc"
