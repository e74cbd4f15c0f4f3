#include "app/logic/money_input_format.h"

#include <QTest>

using namespace pdv;

class MoneyInputFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void shapesTheDigitsOfAnEdit_data();
    void shapesTheDigitsOfAnEdit();
    void putsTheCaretAtTheEnd();
};

void MoneyInputFormatTest::shapesTheDigitsOfAnEdit_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("shown");

    QTest::newRow("2: empty") << 2 << ""
                              << "";
    QTest::newRow("2: one digit has no comma") << 2 << "7"
                                               << "7";
    QTest::newRow("2: two digits start with the comma") << 2 << "12"
                                                        << ",12";
    QTest::newRow("2: a digit typed after ,12") << 2 << ",123"
                                                << "1,23";
    QTest::newRow("2: the comma moves left") << 2 << "1,234"
                                             << "12,34";
    QTest::newRow("2: leading zero kept") << 2 << "0,125"
                                          << "01,25";
    QTest::newRow("2: a deleted digit moves the comma back") << 2 << "1,2"
                                                             << ",12";
    QTest::newRow("2: signs and letters vanish") << 2 << "-5a"
                                                 << "5";
    QTest::newRow("2: leading zeros stay") << 2 << "00012"
                                           << "000,12";
    QTest::newRow("2: no thousands separator") << 2 << "1.234.567,8"
                                               << "123456,78";
    QTest::newRow("2: blanks and a pasted amount") << 2 << "R$ 1 234,50"
                                                   << "1234,50";
    QTest::newRow("2: other scripts' digits vanish")
        << 2 << QStringLiteral("\u0661\u0662\uFF13") << "";
    QTest::newRow("3: two digits have no comma") << 3 << "12"
                                                 << "12";
    QTest::newRow("3: three digits start with the comma") << 3 << "123"
                                                          << ",123";
    QTest::newRow("3: grams after the comma") << 3 << "1500"
                                              << "1,500";
    QTest::newRow("3: the comma moves left") << 3 << "12,3456"
                                             << "123,456";
}

void MoneyInputFormatTest::shapesTheDigitsOfAnEdit()
{
    QFETCH(int, decimals);
    QFETCH(QString, edited);
    QFETCH(QString, shown);

    QCOMPARE(CustomNumberTextInputFormatter(decimals).formatEditUpdate(edited).text, shown);
}

void MoneyInputFormatTest::putsTheCaretAtTheEnd()
{
    const CustomNumberTextInputFormatter weight(3);
    QCOMPARE(weight.formatEditUpdate(QStringLiteral("1x2,3456")).caret, qsizetype(7));
    QCOMPARE(weight.formatEditUpdate(QString()).caret, qsizetype(0));
}

QTEST_APPLESS_MAIN(MoneyInputFormatTest)

#include "tst_money_input_format.moc"
