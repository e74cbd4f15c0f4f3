/*
 * Checks the mask helpers, where each '#' in a mask marks a place for one character and anything
 * else is a literal. maskedText keeps only ASCII digits from typed or pasted text and lays them
 * into the places. placedText lays stored characters in as they are. maskedEdit reshapes a field
 * after an edit and returns a caret that stays after the same digit. Each pair of slots works the
 * same way: the _data slot builds named rows with QTest::addColumn and newRow, and the slot of the
 * same name runs once per row, reading it with QFETCH.
 */
#include "app/logic/masked_text.h"

#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Eleven places, so digits past the eleventh are lost.
const QString cpf = u"###.###.###-##"_s;
// The mask opens with a literal, so even a single digit comes back as '(1'.
const QString phone = u"(##) #####-####"_s;
const QString cep = u"#####-###"_s;

} // namespace

class MaskedTextTest : public QObject
{
    Q_OBJECT

private slots:
    // A literal is written only when a digit follows it. With the phone mask, '11' gives '(11'
    // with no ') ' yet, while '119' brings in both ')' and the space before the 9.
    void placesTheDigitsAndShowsALiteralWithTheDigitAfterIt_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("nothing typed") << phone << QString() << QString();
        QTest::newRow("a leading literal comes with the first digit") << phone << u"1"_s << u"(1"_s;
        QTest::newRow("no literal before its digit") << phone << u"11"_s << u"(11"_s;
        QTest::newRow("two literals with one digit") << phone << u"119"_s << u"(11) 9"_s;
        QTest::newRow("before the hyphen") << phone << u"1198765"_s << u"(11) 98765"_s;
        QTest::newRow("after the hyphen") << phone << u"11987654"_s << u"(11) 98765-4"_s;
        QTest::newRow("a full phone") << phone << u"11987654321"_s << u"(11) 98765-4321"_s;
        // Twelve digits meet eleven places, so the twelfth, a 0, is dropped.
        QTest::newRow("digits beyond the mask are dropped")
            << phone << u"119876543210"_s << u"(11) 98765-4321"_s;
        QTest::newRow("a CPF in three digits") << cpf << u"529"_s << u"529"_s;
        QTest::newRow("a CPF in four digits") << cpf << u"5299"_s << u"529.9"_s;
        QTest::newRow("a full CPF") << cpf << u"52998224725"_s << u"529.982.247-25"_s;
        // Anything that is not a digit is discarded before placing, so the mask's own marks and
        // foreign separators alike vanish and the digits land in the same places.
        QTest::newRow("a pasted masked CPF") << cpf << u"529.982.247-25"_s << u"529.982.247-25"_s;
        QTest::newRow("a pasted CPF with other marks")
            << cpf << u" 529 982 247/25 "_s << u"529.982.247-25"_s;
        QTest::newRow("letters are dropped") << cep << u"abc"_s << QString();
        QTest::newRow("a path is dropped but its digits") << cep << u"../x1"_s << u"1"_s;
        QTest::newRow("a zip before its hyphen") << cep << u"01310"_s << u"01310"_s;
        QTest::newRow("a zip after its hyphen") << cep << u"013101"_s << u"01310-1"_s;
        // Of 11222333000181 only the first eleven digits fit, 11222333000, giving 112.223.330-00;
        // the trailing 181 is dropped.
        QTest::newRow("a 14-digit CNPJ pasted into the CPF")
            << cpf << u"11222333000181"_s << u"112.223.330-00"_s;
        // The first character is a digit to Unicode but not an ASCII 0-9, so only the 1 is kept.
        QTest::newRow("non-ASCII digits are dropped") << cep << u"٣1"_s << u"1"_s;
    }

    void placesTheDigitsAndShowsALiteralWithTheDigitAfterIt()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(maskedText(mask, text), masked);
    }

    // Stored text is not filtered, so a letter such as the final X of a stored CPF takes its place
    // like a digit.
    void placesStoredCharactersAsTheyAre_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an 11-character CPF") << cpf << u"52998224725"_s << u"529.982.247-25"_s;
        QTest::newRow("an 11-character CPF with a letter")
            << cpf << u"5299822472X"_s << u"529.982.247-2X"_s;
        QTest::newRow("an 8-character zip") << cep << u"01310100"_s << u"01310-100"_s;
    }

    void placesStoredCharactersAsTheyAre()
    {
        QFETCH(QString, mask);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(placedText(mask, stored), shown);
    }

    // The caret is carried over by counting the digits before it. For example, '(119' with the
    // caret at 4 has three digits before it, and in '(11) 9' the third digit ends at 6.
    void keepsTheCaretAfterTheSameDigit_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("newCaret");
        QTest::newRow("typing at the end passes the new literals")
            << phone << u"(119"_s << 4 << u"(11) 9"_s << 6;
        QTest::newRow("typing the first digit") << phone << u"1"_s << 1 << u"(1"_s << 2;
        // In '(11a' two digits lie before caret 4, and after the letter is dropped the second
        // digit in '(11' ends at 3.
        QTest::newRow("a letter typed changes nothing") << phone << u"(11a"_s << 4 << u"(11"_s << 3;
        // '5239.98' has three digits before caret 3, and the third digit of '523.998' also ends at
        // 3.
        QTest::newRow("a digit typed in the middle")
            << cpf << u"5239.98"_s << 3 << u"523.998"_s << 3;
        // '52.998' has two digits before caret 2, and in '529.98' the second digit ends at 2.
        QTest::newRow("a digit removed in the middle")
            << cpf << u"52.998"_s << 2 << u"529.98"_s << 2;
        QTest::newRow("everything removed") << cep << QString() << 0 << QString() << 0;
        // Ten digits precede caret 10 but only eight fit the mask, so the caret goes to the end of
        // '01310-100', at 9.
        QTest::newRow("a paste beyond the mask puts it at the end")
            << cep << u"0131010099"_s << 10 << u"01310-100"_s << 9;
        QTest::newRow("a paste at the start") << cep << u"01310100"_s << 8 << u"01310-100"_s << 9;
    }

    void keepsTheCaretAfterTheSameDigit()
    {
        QFETCH(QString, mask);
        QFETCH(QString, edited);
        QFETCH(int, caret);
        QFETCH(QString, text);
        QFETCH(int, newCaret);
        // edit.caret is a qsizetype, so the int column is widened before comparing.
        const MaskedEdit edit = maskedEdit(mask, edited, caret);
        QCOMPARE(edit.text, text);
        QCOMPARE(edit.caret, qsizetype(newCaret));
    }
};

QTEST_GUILESS_MAIN(MaskedTextTest)
#include "tst_masked_text.moc"
