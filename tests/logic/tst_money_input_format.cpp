/*
 * Checks CustomNumberTextInputFormatter, which reshapes a number field after each edit. It keeps
 * the edit's ASCII digits and puts a comma before the last `decimals` of them. formatEditUpdate
 * takes the whole edited text and returns the text to show with a caret. It gives no value when
 * the edit holds more than fifteen digits, and the field then keeps what it showed. typedOneByOne
 * replays keys one at a time against the previously shown text, so typing and pasting are checked
 * on separate paths. limitNote names the largest amount.
 */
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
    void takesDigitsTypedOneByOneUpToFifteen_data();
    void takesDigitsTypedOneByOneUpToFifteen();
    void refusesAPasteOfMoreThanFifteenDigitsWhole_data();
    void refusesAPasteOfMoreThanFifteenDigitsWhole();
    void saysTheLargestAmountItTakes_data();
    void saysTheLargestAmountItTakes();
};

namespace {

// What a field shows after the keys are typed one by one at its end, with the number of keys
// it refused: a refused edit leaves the text as it was.
QPair<QString, int> typedOneByOne(int decimals, const QString &keys)
{
    // Each step formats shown + key, the text a field holds after a key typed at its end. A
    // refused step leaves shown unchanged, so the next key is tried against the same text.
    const CustomNumberTextInputFormatter formatter(decimals);
    QString shown;
    int refused = 0;
    for (const QChar key : keys) {
        if (const std::optional<MoneyInputValue> value = formatter.formatEditUpdate(shown + key))
            shown = value->text;
        else
            ++refused;
    }
    return {shown, refused};
}

} // namespace

// The comma comes only once there are more digits than `decimals`. With 2, '7' stays '7', '12'
// becomes ',12' and '1,234' becomes '12,34'. Leading zeros are kept and no thousands separator is
// written.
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
    // '0,125' holds the digits 0125, so the comma goes before 25, giving '01,25'.
    QTest::newRow("2: leading zero kept") << 2 << "0,125"
                                          << "01,25";
    // After a deletion '1,2' holds the digits 12, so the comma moves back in front of them.
    QTest::newRow("2: a deleted digit moves the comma back") << 2 << "1,2"
                                                             << ",12";
    QTest::newRow("2: signs and letters vanish") << 2 << "-5a"
                                                 << "5";
    QTest::newRow("2: leading zeros stay") << 2 << "00012"
                                           << "000,12";
    // The grouped text holds the digits 12345678, so the comma goes before 78, giving '123456,78'.
    QTest::newRow("2: no thousands separator") << 2 << "1.234.567,8"
                                               << "123456,78";
    QTest::newRow("2: blanks and a pasted amount") << 2 << "R$ 1 234,50"
                                                   << "1234,50";
    // None of these characters is an ASCII digit, so nothing is left, yet the edit is still
    // accepted with an empty text.
    QTest::newRow("2: other scripts' digits vanish")
        << 2 << QStringLiteral("\u0661\u0662\uFF13") << "";
    QTest::newRow("3: two digits have no comma") << 3 << "12"
                                                 << "12";
    // With 3 decimals the comma appears only from the third digit, so '1500' reads as 1,500 kg.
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

    const std::optional<MoneyInputValue> value =
        CustomNumberTextInputFormatter(decimals).formatEditUpdate(edited);
    // Every row here must be accepted; an empty optional fails before the text is compared.
    QVERIFY(value);
    QCOMPARE(value->text, shown);
}

// The caret goes to the end of the shaped text. '1x2,3456' holds six digits, shaped as '123,456',
// seven characters long.
void MoneyInputFormatTest::putsTheCaretAtTheEnd()
{
    const CustomNumberTextInputFormatter weight(3);
    QCOMPARE(weight.formatEditUpdate(QStringLiteral("1x2,3456"))->caret, qsizetype(7));
    QCOMPARE(weight.formatEditUpdate(QString())->caret, qsizetype(0));
}

// Typing takes at most fifteen digits. Each further key is refused and leaves the text as it was,
// and 'refused' counts those keys. With 2 decimals, fifteen nines show as 9999999999999,99.
void MoneyInputFormatTest::takesDigitsTypedOneByOneUpToFifteen_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("refused");

    QTest::newRow("2: fourteen digits") << 2 << "12345678901234"
                                        << "123456789012,34" << 0;
    QTest::newRow("2: the fifteenth is the last taken") << 2 << "999999999999999"
                                                        << "9999999999999,99" << 0;
    QTest::newRow("2: a sixteenth is refused") << 2 << "1234567890123456"
                                               << "1234567890123,45" << 1;
    QTest::newRow("2: twenty keep the first fifteen") << 2 << "12345678901234567890"
                                                      << "1234567890123,45" << 5;
    // Fifteen zeros are taken and the final 1 is the sixteenth digit, so it is refused and the
    // field shows only zeros.
    QTest::newRow("2: zeros count as digits") << 2 << "0000000000000001"
                                              << "0000000000000,00" << 1;
    // The letter brings no sixteenth digit, so the edit is accepted and the letter disappears
    // without counting as refused.
    QTest::newRow("2: a letter past the limit is no digit") << 2 << "999999999999999x"
                                                            << "9999999999999,99" << 0;
    QTest::newRow("3: the fifteenth is the last taken") << 3 << "123456789012345"
                                                        << "123456789012,345" << 0;
    QTest::newRow("3: a sixteenth is refused") << 3 << "1234567890123456"
                                               << "123456789012,345" << 1;
}

void MoneyInputFormatTest::takesDigitsTypedOneByOneUpToFifteen()
{
    QFETCH(int, decimals);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, refused);

    QCOMPARE(typedOneByOne(decimals, keys), qMakePair(shown, refused));
}

// A paste bringing more than fifteen digits is refused whole rather than cut to its first fifteen.
// The grouped largest amount holds 1+3+3+3+3+2 = 15 digits and is taken.
void MoneyInputFormatTest::refusesAPasteOfMoreThanFifteenDigitsWhole_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("shown"); // empty: refused, the field keeps what it showed

    QTest::newRow("2: the largest amount, grouped")
        << 2 << QStringLiteral("R$\u00A09.999.999.999.999,99") << "9999999999999,99";
    QTest::newRow("2: one digit more, grouped") << 2 << "R$ 10.000.000.000.000,00"
                                                << "";
    QTest::newRow("2: twenty digits") << 2 << "12345678901234567890"
                                      << "";
    // Ten digits, then seven after the comma, make seventeen, so the whole paste is refused.
    QTest::newRow("2: pasted after an amount") << 2 << "1234567890,1299999"
                                               << "";
    // Thirteen digits plus three decimals make sixteen, one past the limit.
    QTest::newRow("3: sixteen digits") << 3 << "1234567890123,456"
                                       << "";
}

void MoneyInputFormatTest::refusesAPasteOfMoreThanFifteenDigitsWhole()
{
    QFETCH(int, decimals);
    QFETCH(QString, edited);
    QFETCH(QString, shown);

    const std::optional<MoneyInputValue> value =
        CustomNumberTextInputFormatter(decimals).formatEditUpdate(edited);
    QCOMPARE(value ? value->text : QString(), shown);
}

// The note writes the largest amount grouped in pt-BR form: for money it has the currency symbol
// and two decimals, and for weight it has three decimals and the unit kg.
void MoneyInputFormatTest::saysTheLargestAmountItTakes_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("note");
    QTest::newRow("money") << 2 << QStringLiteral("Valor máximo: R$\u00A09.999.999.999.999,99");
    QTest::newRow("weight") << 3 << QStringLiteral("Peso máximo: 999.999.999.999,999 kg");
}

void MoneyInputFormatTest::saysTheLargestAmountItTakes()
{
    QFETCH(int, decimals);
    QFETCH(QString, note);

    QCOMPARE(CustomNumberTextInputFormatter(decimals).limitNote(), note);
}

QTEST_APPLESS_MAIN(MoneyInputFormatTest)

#include "tst_money_input_format.moc"
