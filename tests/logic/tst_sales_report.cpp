/*
 * Tests the text formatting of the sales report. salesReportLine turns one SalePerProfessional
 * into six cells, and salesReportTotalLine adds every row into a TOTAL line. paymentMethodLines
 * pairs the amounts in a JSON array with payment method names. A money cell is R$, a no-break
 * space and an amount with dots grouping thousands and a decimal comma. The average ticket is the
 * total divided by the count. Missing values show as zero or a dash. In the total line, a missing
 * field is logged as a warning naming that field, and a declared warning that is never printed
 * fails the test.
 */
#include "app/logic/sales_report.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <optional>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

// Registers the row type and two list types so QTest can carry them in data columns.
Q_DECLARE_METATYPE(pdv::SalePerProfessional)
Q_DECLARE_METATYPE(QList<pdv::SalePerProfessional>)
Q_DECLARE_METATYPE(QList<pdv::Payment>)

namespace {

const QString noBreakSpace = QString(QChar(0x00A0));

// "R$", the no-break space and the amount, as every money cell reads.
QString money(const QString &amount)
{
    return u"R$"_s + noBreakSpace + amount;
}

// Builds a report row in which any field can be left empty, to test how a missing value is shown.
SalePerProfessional row(std::optional<QString> name, std::optional<qint64> count,
                        std::optional<double> products, std::optional<double> services,
                        std::optional<double> total)
{
    SalePerProfessional sale;
    sale.professionalName = std::move(name);
    sale.salesCount = count;
    sale.productsTotal = products;
    sale.servicesTotal = services;
    sale.productsServicesTotal = total;
    return sale;
}

// Returns a line's cells in display order: professional, count, products, services, average ticket
// and total.
QStringList texts(const SalesReportLine &line)
{
    return {line.professional,  line.salesCount,    line.productsTotal,
            line.servicesTotal, line.averageTicket, line.salesTotal};
}

// Gives the methods the ids 1, 2, 3 and so on, in the order their names are passed.
QList<Payment> methods(const QList<std::optional<QString>> &names)
{
    QList<Payment> list;
    qint64 id = 1;
    for (const std::optional<QString> &name : names)
        list.append(Payment{id++, name});
    return list;
}

// The warning expected for a missing field, with %1 filled in by the field's JSON name.
const QString missing = u"Parsing error occurred: \"%1\" is missing"_s;

} // namespace

class SalesReportTest : public QObject
{
    Q_OBJECT

private slots:
    void showsOneProfessionalsLine_data()
    {
        QTest::addColumn<SalePerProfessional>("sale");
        QTest::addColumn<QStringList>("shown");

        // 250 / 3 = 83.333..., shown as 83,33.
        QTest::newRow("3 sales totalling 250,00: the average is cut to the centavo")
            << row(u"Juliana Prado"_s, 3, 100.0, 150.0, 250.0)
            << QStringList{u"Juliana Prado"_s, u"3"_s,
                           money(u"100,00"_s), money(u"150,00"_s),
                           money(u"83,33"_s),  money(u"250,00"_s)};
        // 0.05 / 2 = 0.025, shown as 0,03: the half centavo is rounded up.
        QTest::newRow("2 sales totalling 0,05: the half centavo goes up")
            << row(u"Ana"_s, 2, 0.0, 0.05, 0.05)
            << QStringList{u"Ana"_s,         u"2"_s,           money(u"0,00"_s),
                           money(u"0,05"_s), money(u"0,03"_s), money(u"0,05"_s)};
        // 1234567.891 / 14 = 88183.42..., shown grouped as 88.183,42, and the total rounds to
        // 1.234.567,89.
        QTest::newRow("thousands are grouped")
            << row(u"Rafael"_s, 14, 420.0, 1850.5, 1234567.891)
            << QStringList{u"Rafael"_s,           u"14"_s,
                           money(u"420,00"_s),    money(u"1.850,50"_s),
                           money(u"88.183,42"_s), money(u"1.234.567,89"_s)};
        // With a count of 0 the average shows 0,00, while the 40,00 total is still shown.
        QTest::newRow("0 sales: the average is 0 even with a total")
            << row(u"Bia"_s, 0, 0.0, 0.0, 40.0)
            << QStringList{u"Bia"_s,         u"0"_s,           money(u"0,00"_s),
                           money(u"0,00"_s), money(u"0,00"_s), money(u"40,00"_s)};
        QTest::newRow("nothing but a name: zeros")
            << row(u"Bia"_s, std::nullopt, std::nullopt, std::nullopt, std::nullopt)
            << QStringList{u"Bia"_s,         u"0"_s,           money(u"0,00"_s),
                           money(u"0,00"_s), money(u"0,00"_s), money(u"0,00"_s)};
        QTest::newRow("sales without a total: zero average and total")
            << row(u"Bia"_s, 2, 10.0, std::nullopt, std::nullopt)
            << QStringList{u"Bia"_s,         u"2"_s,           money(u"10,00"_s),
                           money(u"0,00"_s), money(u"0,00"_s), money(u"0,00"_s)};
        // A missing name is shown as a single dash.
        QTest::newRow("no name: a dash")
            << row(std::nullopt, 1, 0.0, 10.0, 10.0)
            << QStringList{
                   u"-"_s,           u"1"_s, money(u"0,00"_s), money(u"10,00"_s), money(u"10,00"_s),
                   money(u"10,00"_s)};
        // 1e300 cannot be held as a whole number of centavos, and that cell shows 0,00.
        QTest::newRow("an amount too large for centavos shows 0")
            << row(u"Bia"_s, 1, 1e300, 0.0, 0.0)
            << QStringList{u"Bia"_s,         u"1"_s,           money(u"0,00"_s),
                           money(u"0,00"_s), money(u"0,00"_s), money(u"0,00"_s)};
    }

    void showsOneProfessionalsLine()
    {
        QFETCH(SalePerProfessional, sale);
        QFETCH(QStringList, shown);
        QCOMPARE(texts(salesReportLine(sale)), shown);
    }

    void addsTheRowsUpInTheTotalLine_data()
    {
        QTest::addColumn<QList<SalePerProfessional>>("rows");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("warnings");

        // An empty list still gives a TOTAL line, all zeros.
        QTest::newRow("empty report")
            << QList<SalePerProfessional>()
            << QStringList{u"TOTAL"_s,       u"0"_s,           money(u"0,00"_s),
                           money(u"0,00"_s), money(u"0,00"_s), money(u"0,00"_s)}
            << QStringList();
        // The counts add to 4, products to 160, services to 190 and totals to 350. The average is
        // 350 / 4 = 87,50, taken from the sums rather than from the rows' own averages of 83,33
        // and 100,00.
        QTest::newRow("3 sales of 250,00 and 1 of 100,00")
            << QList<SalePerProfessional>{row(u"Juliana"_s, 3, 100.0, 150.0, 250.0),
                                          row(u"Rafael"_s, 1, 60.0, 40.0, 100.0)}
            << QStringList{u"TOTAL"_s,         u"4"_s,
                           money(u"160,00"_s), money(u"190,00"_s),
                           money(u"87,50"_s),  money(u"350,00"_s)}
            << QStringList();
        QTest::newRow("every count 0")
            << QList<SalePerProfessional>{row(u"Juliana"_s, 0, 0.0, 0.0, 0.0),
                                          row(u"Rafael"_s, 0, 0.0, 0.0, 0.0)}
            << QStringList{u"TOTAL"_s,       u"0"_s,           money(u"0,00"_s),
                           money(u"0,00"_s), money(u"0,00"_s), money(u"0,00"_s)}
            << QStringList();
        // Each row's 0.004 would round to 0,00 on its own, but the three add to 0.012, shown as
        // 0,01. The totals add to 0.024, shown as 0,02, and the average 0.024 / 3 = 0.008 shows
        // 0,01.
        QTest::newRow("the sums are rounded once, at the end")
            << QList<SalePerProfessional>{row(u"A"_s, 1, 0.004, 0.004, 0.008),
                                          row(u"B"_s, 1, 0.004, 0.004, 0.008),
                                          row(u"C"_s, 1, 0.004, 0.004, 0.008)}
            << QStringList{u"TOTAL"_s,       u"3"_s,           money(u"0,01"_s),
                           money(u"0,01"_s), money(u"0,01"_s), money(u"0,02"_s)}
            << QStringList();
        // A row keeps the fields before its first missing one. The second row adds its count 2 and
        // products 50, but not its total 80. That gives a count of 6, products 150, services 150 +
        // 20 = 170, a total of 250 + 20 = 270 and an average of 270 / 6 = 45,00.
        QTest::newRow("services missing mid-row: count and products stay, the total is left out")
            << QList<SalePerProfessional>{row(u"Juliana"_s, 3, 100.0, 150.0, 250.0),
                                          row(u"Rafael"_s, 2, 50.0, std::nullopt, 80.0),
                                          row(u"Bia"_s, 1, 0.0, 20.0, 20.0)}
            << QStringList{u"TOTAL"_s,         u"6"_s,
                           money(u"150,00"_s), money(u"170,00"_s),
                           money(u"45,00"_s),  money(u"270,00"_s)}
            << QStringList{missing.arg(u"services_total"_s)};
        // The first row lacks its count, its first field, so nothing of it is added; only the
        // second row's single 20,00 sale remains.
        QTest::newRow("count missing: nothing of that row, the next row counts")
            << QList<SalePerProfessional>{row(u"Rafael"_s, std::nullopt, 50.0, 30.0, 80.0),
                                          row(u"Bia"_s, 1, 0.0, 20.0, 20.0)}
            << QStringList{u"TOTAL"_s,        u"1"_s,           money(u"0,00"_s), money(u"20,00"_s),
                           money(u"20,00"_s), money(u"20,00"_s)}
            << QStringList{missing.arg(u"sales_count"_s)};
        // The first row keeps only its count 2; the second keeps its count, products 10 and
        // services 20. The TOTAL line shows 4, 10,00 and 20,00, with total and average left at
        // 0,00, and one warning is expected per missing field.
        QTest::newRow("products and total missing in two rows: one line each")
            << QList<SalePerProfessional>{row(u"Rafael"_s, 2, std::nullopt, 30.0, 80.0),
                                          row(u"Bia"_s, 2, 10.0, 20.0, std::nullopt)}
            << QStringList{u"TOTAL"_s,        u"4"_s,           money(u"10,00"_s),
                           money(u"20,00"_s), money(u"0,00"_s), money(u"0,00"_s)}
            << QStringList{missing.arg(u"products_total"_s),
                           missing.arg(u"products_services_total"_s)};
    }

    void addsTheRowsUpInTheTotalLine()
    {
        QFETCH(QList<SalePerProfessional>, rows);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, warnings);
        // Each expected warning is declared before the call; QTest fails the test if a declared
        // message is never printed.
        for (const QString &warning : warnings)
            QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
        QCOMPARE(texts(salesReportTotalLine(rows)), shown);
    }

    void listsThePaymentsByMethod_data()
    {
        QTest::addColumn<QJsonArray>("payments");
        QTest::addColumn<QList<Payment>>("methods");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("amounts");

        const QList<Payment> cashAndCard = methods({u"Dinheiro"_s, u"Cartão"_s});
        // The first element is skipped, and 50 and 25 are shown with the first and second method
        // names.
        QTest::newRow("[0, 50, 25]: the first element is not shown")
            << QJsonArray{0, 50, 25} << cashAndCard << QStringList{u"Dinheiro"_s, u"Cartão"_s}
            << QStringList{money(u"50,00"_s), money(u"25,00"_s)};
        // A third amount with no method beside it gets an empty name; 1234.5 is shown as 1.234,50.
        QTest::newRow("longer than the methods: empty names")
            << QJsonArray{0, 10, 20.5, 1234.5} << cashAndCard
            << QStringList{u"Dinheiro"_s, u"Cartão"_s, QString()}
            << QStringList{money(u"10,00"_s), money(u"20,50"_s), money(u"1.234,50"_s)};
        // With no methods yet, the one amount after the skipped element is shown with an empty
        // name.
        QTest::newRow("before the methods arrive")
            << QJsonArray{99, 50} << QList<Payment>() << QStringList{QString()}
            << QStringList{money(u"50,00"_s)};
        QTest::newRow("a method without a name")
            << QJsonArray{0, 5} << methods({std::nullopt}) << QStringList{QString()}
            << QStringList{money(u"5,00"_s)};
        // After the skipped 0, the text 12.5 is read as a number. The comma text, the word, null,
        // true and the object all show 0,00.
        QTest::newRow("texts are read as numbers, the rest as 0")
            << QJsonArray{0, u"12.5"_s, u"doze"_s, QJsonValue(), true, QJsonObject(), u"12,5"_s}
            << QList<Payment>() << QStringList(6, QString())
            << QStringList{money(u"12,50"_s), money(u"0,00"_s), money(u"0,00"_s),
                           money(u"0,00"_s),  money(u"0,00"_s), money(u"0,00"_s)};
        // An array of one element gives no lines, because only its first element is there and that
        // one is skipped.
        QTest::newRow("one element: no line")
            << QJsonArray{50} << cashAndCard << QStringList() << QStringList();
        QTest::newRow("empty: no line")
            << QJsonArray() << cashAndCard << QStringList() << QStringList();
    }

    void listsThePaymentsByMethod()
    {
        QFETCH(QJsonArray, payments);
        QFETCH(QList<Payment>, methods);
        QFETCH(QStringList, names);
        QFETCH(QStringList, amounts);
        QStringList shownNames;
        QStringList shownAmounts;
        // Names and amounts are gathered into separate lists, so each is compared in line order.
        for (const PaymentMethodLine &line : paymentMethodLines(payments, methods)) {
            shownNames.append(line.name);
            shownAmounts.append(line.amount);
        }
        QCOMPARE(shownNames, names);
        QCOMPARE(shownAmounts, amounts);
    }
};

QTEST_GUILESS_MAIN(SalesReportTest)
#include "tst_sales_report.moc"
