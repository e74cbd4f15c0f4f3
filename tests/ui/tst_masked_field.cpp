/*
 * Tests MaskedField with masks in which each '#' takes one digit and every other character is a
 * literal. The field starts empty, not as an input-mask template, and shows literals only as
 * digits reach them. Non-digits and digits past the last slot are dropped, and the caret ends
 * after the last character. Deleting across literals removes the digit beyond them, pastes keep
 * only their digits, and text set by code is shown verbatim until the first edit reformats it.
 */
#include "ui/masked_field.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Eleven digit slots; ") " and "-" appear only once a digit follows them.
const QString phone = u"(##) #####-####"_s;
const QString cpf = u"###.###.###-##"_s;
const QString cep = u"#####-###"_s;

} // namespace

class MaskedFieldTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheMaskOnlyAsTheDigitsCome()
    {
        ui::MaskedField field(phone);
        field.show();
        QCOMPARE(field.text(), QString());
        // An empty inputMask shows the masking is done by the field itself, not by QLineEdit's
        // input mask.
        QCOMPARE(field.inputMask(), QString());
        // Typing '9' brings in the literals before its slot ("(11" becomes "(11) 9"), 'x' changes
        // nothing, and the final '0' is a twelfth digit with no slot left, so it is dropped.
        const QList<std::pair<char, QString>> steps{{'1', u"(1"_s},
                                                    {'1', u"(11"_s},
                                                    {'9', u"(11) 9"_s},
                                                    {'x', u"(11) 9"_s},
                                                    {'8', u"(11) 98"_s},
                                                    {'7', u"(11) 987"_s},
                                                    {'6', u"(11) 9876"_s},
                                                    {'5', u"(11) 98765"_s},
                                                    {'4', u"(11) 98765-4"_s},
                                                    {'3', u"(11) 98765-43"_s},
                                                    {'2', u"(11) 98765-432"_s},
                                                    {'1', u"(11) 98765-4321"_s},
                                                    {'0', u"(11) 98765-4321"_s}};
        for (const auto &[key, shown] : steps) {
            QTest::keyClick(&field, key);
            QCOMPARE(field.text(), shown);
            QCOMPARE(field.cursorPosition(), int(shown.size()));
        }
    }

    void deletingNextToALiteralDeletesTheDigitBeyondIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("newCaret");
        // "11987" shows "(11) 987", eight characters; backspace at 8 removes the 7 and leaves the
        // caret at 7.
        QTest::newRow("backspace at the end")
            << u"11987"_s << 8 << int(Qt::Key_Backspace) << u"(11) 98"_s << 7;
        // "(11) 9" with the caret at 6: removing the 9 also drops the now-trailing ") ", leaving
        // "(11" with the caret at 3.
        QTest::newRow("backspace loses the trailing literals")
            << u"119"_s << 6 << int(Qt::Key_Backspace) << u"(11"_s << 3;
        // The caret at 5 sits after the blank in "(11) 987"; backspace skips ") " and removes the
        // second 1, the digits 1987 reflow to "(19) 87", and the caret lands after the first
        // digit, at 2.
        QTest::newRow("backspace just after the blank")
            << u"11987"_s << 5 << int(Qt::Key_Backspace) << u"(19) 87"_s << 2;
        // Delete at 3 skips ") " and removes the 9; the digits 1187 give "(11) 87" and the caret
        // stays at 3.
        QTest::newRow("delete just before the closing bracket")
            << u"11987"_s << 3 << int(Qt::Key_Delete) << u"(11) 87"_s << 3;
    }

    void deletingNextToALiteralDeletesTheDigitBeyondIt()
    {
        QFETCH(QString, typed);
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(QString, shown);
        QFETCH(int, newCaret);
        ui::MaskedField field(phone);
        field.show();
        QTest::keyClicks(&field, typed);
        field.setCursorPosition(caret);
        QTest::keyClick(&field, Qt::Key(key));
        QCOMPARE(field.text(), shown);
        QCOMPARE(field.cursorPosition(), newCaret);
    }

    void masksAPaste_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CPF digits") << cpf << u"52998224725"_s << u"529.982.247-25"_s;
        QTest::newRow("a formatted CPF") << cpf << u"529.982.247-25"_s << u"529.982.247-25"_s;
        // The blank in the pasted zip is dropped like any non-digit, and text with no digits
        // leaves the field empty.
        QTest::newRow("a zip with a blank") << cep << u"01310 100"_s << u"01310-100"_s;
        QTest::newRow("text without digits") << cep << u"abc"_s << QString();
    }

    void masksAPaste()
    {
        QFETCH(QString, mask);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        ui::MaskedField field(mask);
        field.show();
        // Goes through the real system clipboard, so the test needs one that accepts text.
        QApplication::clipboard()->setText(pasted);
        field.paste();
        // paste() is the user's edit, as the shortcut is.
        QCOMPARE(field.text(), shown);
    }

    void showsSetTextAsSetUntilEdited_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("afterTyping0");
        // Setting 14 digits in the 11-slot CPF field shows them raw; typing '0' afterwards refits
        // 112223330001810 to the mask, keeping only the first eleven digits, 112.223.330-00.
        QTest::newRow("a 14-character CNPJ in the CPF field")
            << cpf << u"11222333000181"_s << u"112.223.330-00"_s;
        QTest::newRow("a 7-digit zip") << cep << u"4029200"_s << u"40292-000"_s;
        QTest::newRow("a stored phone") << phone << u"11 98765-4321"_s << u"(11) 98765-4321"_s;
    }

    void showsSetTextAsSetUntilEdited()
    {
        QFETCH(QString, mask);
        QFETCH(QString, set);
        QFETCH(QString, afterTyping0);
        ui::MaskedField field(mask);
        field.show();
        field.setText(set);
        QCOMPARE(field.text(), set);
        // end(false) moves the caret to the end without selecting, so the typed digit is appended.
        field.end(false);
        QTest::keyClick(&field, '0');
        QCOMPARE(field.text(), afterTyping0);
    }
};

QTEST_MAIN(MaskedFieldTest)
#include "tst_masked_field.moc"
