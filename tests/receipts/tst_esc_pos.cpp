/*
 * Checks the ESC/POS bytes that EscPosGenerator produces, and the text and number helpers beside
 * it, by comparing exact byte strings or by reading the bytes back into paper lines with readPaper
 * and paperText. Where one generator serves several calls, the test checks that it repeats only
 * the style bytes that changed since its last output; other tests use a fresh generator. Rows
 * split a 48-character line into 12 twelfths and long text wraps at blanks. QR codes, text
 * encoding and money and quantity forms each have a table of cases, and LayoutError is expected
 * for layouts that cannot be printed.
 */
#include "services/print/esc_pos.h"
#include "services/print/receipt_render.h"

#include <QTest>

using namespace pdv::print;
using namespace Qt::Literals::StringLiterals;

// Lets Style values form a column of the data tables, as in longTextLinesWrapAtBlanks_data.
Q_DECLARE_METATYPE(pdv::print::Style)

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the blanks in the expected
// strings only group the bytes by command.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class EscPosTest : public QObject
{
    Q_OBJECT

private slots:
    // Each text opens with ESC $ 0 0 and FS . and ends with a line feed. ESC a (alignment) and ESC
    // E (bold) are sent only on the first call and when the style changes, so "B" in the same
    // boldCenter carries neither and "C" carries only ESC E 0.
    void sendsOnlyTheStyleThatChanged()
    {
        EscPosGenerator generator;
        QCOMPARE(generator.text(u"Olá"_s, boldCenter),
                 hex("1b240000 1b6131 1b4501 1c2e 4f6ce1 0a"));
        QCOMPARE(generator.text(u"B"_s, boldCenter), hex("1b240000 1c2e 42 0a"));
        QCOMPARE(generator.text(u"C"_s, normalCenter), hex("1b240000 1b4500 1c2e 43 0a"));
        // Raw bytes move the printer, not the generator's memory of it.
        QCOMPARE(generator.rawBytes(hex("1b6130")), hex("1c2e 1b6130"));
        QCOMPARE(generator.text(u"D"_s, normalCenter), hex("1b240000 1c2e 44 0a"));
        // After ESC @ the generator takes left and not bold as current, so the normalLeft text
        // that follows sends no style bytes.
        QCOMPARE(generator.reset(), hex("1b40"));
        QCOMPARE(generator.text(u"E"_s, normalLeft), hex("1b240000 1c2e 45 0a"));
        QCOMPARE(generator.hr(), hex("1b240000 1c2e") + QByteArray(48, '-') + hex("0a"));
        QCOMPARE(generator.cut(), hex("0a0a0a0a0a 1d5630"));
    }

    void rowsPlaceTheirColumns()
    {
        // A fresh generator sends no style for the first normalLeft column. In the second row, X
        // gets ESC a 0 and ESC E 0 back because the first row ended right-aligned and bold. The
        // empty third column still gets its position, alignment and FS . without text.
        EscPosGenerator generator;
        // "A" from dot 0; "B" right, ending 5 dots before 557: 540.375 → 540 (1C 02).
        QCOMPARE(generator.row({{u"A"_s, 6, normalLeft}, {u"B"_s, 6, boldRight}}),
                 hex("1b240000 1c2e 41 1b241c02 1b6132 1b4501 1c2e 42 0a"));
        // Centred in twelfths 4 to 5 (185 to 226.5): 200.06 → 200; the empty column starts at
        // twelfth 5 (231.5 → 232).
        QCOMPARE(
            generator.row(
                {{u"X"_s, 4, normalLeft}, {u"Y"_s, 1, normalCenter}, {QString(), 7, normalLeft}}),
            hex("1b240000 1b6130 1b4500 1c2e 58 1b24c800 1b6131 1c2e 59 1b24e800 1b6130 1c2e 0a"));
    }

    // In every row here, capacity is 4 × width − 1 whatever the start: one twelfth holds 3, four
    // hold 15, and all twelve hold 47, one less than the 48-dash rule.
    void columnCapacities_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("capacity");
        QTest::newRow("four twelfths at 0") << 0 << 4 << 15;
        QTest::newRow("one twelfth at 4") << 4 << 1 << 3;
        QTest::newRow("two twelfths at 5") << 5 << 2 << 7;
        QTest::newRow("three twelfths at 7") << 7 << 3 << 11;
        QTest::newRow("two twelfths at 10") << 10 << 2 << 7;
        QTest::newRow("QTD") << 0 << 2 << 7;
        QTest::newRow("VLUN") << 2 << 3 << 11;
        QTest::newRow("DESC") << 5 << 3 << 11;
        QTest::newRow("VLTOT") << 8 << 4 << 15;
        QTest::newRow("left half") << 0 << 6 << 23;
        QTest::newRow("right half") << 6 << 6 << 23;
        QTest::newRow("the whole line") << 0 << 12 << 47;
    }

    void columnCapacities()
    {
        QFETCH(int, start);
        QFETCH(int, width);
        QFETCH(int, capacity);
        QCOMPARE(EscPosGenerator().capacity(start, width), capacity);
    }

    void aLongColumnGoesOnInTheNextRow()
    {
        // Widths 4+1+2+3+2 make 12, with capacities 15, 3, 7, 11 and 7. "R$ 0,00" (7) fits in its
        // 11, so only the name and the two 8-character prices leave something for the second line.
        EscPosGenerator generator;
        const QByteArray bytes = generator.row({{u"Escova progressiva"_s, 4, normalLeft},
                                                {u"1"_s, 1, normalCenter},
                                                {u"R$ 10,00"_s, 2, normalRight},
                                                {u"R$ 0,00"_s, 3, normalCenter},
                                                {u"R$ 10,00"_s, 2, normalRight}});
        const QString text = paperText(readPaper(bytes));
        // Fifteen characters of the name, seven of each price; the rest one row below.
        QCOMPARE(text, u"|Escova progress  1  R$ 10,0   R$ 0,00    R$ 10,0|\n"
                       u"|iva                       0                   0 |\n"_s);
    }

    // Text breaks at the last blank that still fits 48 characters, and a word longer than 48 is
    // cut at 48. Each wrapped line keeps the style, as the " B" bold mark on both lines of the
    // first case shows.
    void longTextLinesWrapAtBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Style>("style");
        QTest::addColumn<QString>("paper");
        QTest::newRow("a long emitter name, each line centred")
            << u"Espaço Ipê & Estética Avançada Comércio de Cosméticos Ltda ME"_s << boldCenter
            << u"|   Espaço Ipê & Estética Avançada Comércio de   | B\n"
               u"|               Cosméticos Ltda ME               | B\n"_s;
        QTest::newRow("a street, left")
            << u"Avenida Brigadeiro Faria Lima, 3477 - Torre Sul, conjunto 14"_s << normalLeft
            << u"|Avenida Brigadeiro Faria Lima, 3477 - Torre Sul,|\n"
               u"|conjunto 14                                     |\n"_s;
        QTest::newRow("a word longer than the line is cut")
            << QString(50, u'x') + u" fim"_s << normalLeft
            << u"|"_s + QString(48, u'x') + u"|\n|xx fim"_s + QString(42, u' ') + u"|\n"_s;
        // The blank is the 49th character, so the 48 y fill the first line exactly and the blank
        // is dropped rather than carried in front of "z".
        QTest::newRow("a blank in column 49 is where it breaks")
            << QString(48, u'y') + u" z"_s << normalRight
            << u"|"_s + QString(48, u'y') + u"|\n|"_s + QString(47, u' ') + u"z|\n"_s;
        QTest::newRow("48 characters fit")
            << QString(47, u'w') + u"."_s << normalCenter << u"|"_s + QString(47, u'w') + u".|\n"_s;
    }

    void longTextLinesWrapAtBlanks()
    {
        QFETCH(QString, text);
        QFETCH(Style, style);
        QFETCH(QString, paper);
        QCOMPARE(paperText(readPaper(EscPosGenerator().text(text, style))), paper);
    }

    void aWrappedLineIsSentAsTextLinesOfItsOwn()
    {
        // 47 a plus " bb c" is 52 characters, and the blank in position 48 is the break. The
        // second piece gets its own ESC $ 0 0 and FS . but no style bytes, since the style has not
        // changed. The next text is exactly 48 characters, one full line.
        EscPosGenerator generator;
        const QByteArray line = QByteArray(47, 'a');
        QCOMPARE(generator.text(QString::fromLatin1(line + " bb c"), boldCenter),
                 hex("1b240000 1b6131 1b4501 1c2e") + line + hex("0a") + hex("1b240000 1c2e") +
                     "bb c" + hex("0a"));
        // A line that fits goes out as one text, as it always did.
        QCOMPARE(generator.text(QString::fromLatin1(line + "b"), boldCenter),
                 hex("1b240000 1c2e") + line + "b" + hex("0a"));
    }

    // {6,5} and {6,7} have widths in range but do not add up to 12. {0,12} and {13,-1} add up to
    // 12 but hold a width outside 1 to 12, so each message comes from a single rule.
    void widthsMustAddUpToTwelve_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QString>("message");
        QTest::newRow("short") << QList<int>{6, 5} << u"Total columns width must be equal to 12"_s;
        QTest::newRow("long") << QList<int>{6, 7} << u"Total columns width must be equal to 12"_s;
        QTest::newRow("zero") << QList<int>{0, 12} << u"Column width must be between 1..12"_s;
        QTest::newRow("thirteen") << QList<int>{13, -1} << u"Column width must be between 1..12"_s;
    }

    void widthsMustAddUpToTwelve()
    {
        QFETCH(QList<int>, widths);
        QFETCH(QString, message);
        QList<Column> columns;
        for (int width : widths)
            columns.append({u"x"_s, width, normalLeft});
        try {
            EscPosGenerator().row(columns);
            QFAIL("the row was laid out");
        } catch (const LayoutError &error) {
            QCOMPARE(QString::fromStdString(error.what()), message);
        }
    }

    // The length is two bytes, low byte first, of the data length plus 3. For example, 300 + 3 =
    // 303 = 0x012F gives 2F 01, 430 + 3 = 433 = 0x01B1 gives B1 01, and 65,532 + 3 = 65,535 gives
    // FF FF.
    void theQrCodeCarriesItsLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("lengthBytes");
        QTest::newRow("300 bytes") << 300 << hex("2f01");
        QTest::newRow("a CF-e's 430") << 430 << hex("b101");
        QTest::newRow("short") << 10 << hex("0d00");
        // The length field counts cn, fn and m as well: 65,532 bytes of data fill it.
        QTest::newRow("the most the field holds") << 65532 << hex("ffff");
    }

    void theQrCodeCarriesItsLength()
    {
        QFETCH(int, length);
        QFETCH(QByteArray, lengthBytes);
        const QString data(length, u'7');
        const QByteArray bytes = EscPosGenerator().qrcode(data);
        // The expected job is centring and FS ., then GS ( k commands with cn 0x31. These set
        // module size 4 (fn 0x43) and error correction 0x30 (fn 0x45), store the data (fn 0x50),
        // and end with fn 0x52 and fn 0x51.
        QCOMPARE(bytes, hex("1b6131 1c2e") + hex("1d286b0300 3143 04") + hex("1d286b0300 3145 30") +
                            hex("1d286b") + lengthBytes + hex("3150 30") + data.toLatin1() +
                            hex("1d286b0300 3152 30") + hex("1d286b0300 3151 30"));
        const QList<PaperLine> paper = readPaper(bytes);
        QCOMPARE(paper.size(), 1);
        QCOMPARE(paper.constFirst().qrData, std::optional<QString>(data));
    }

    // 65,533 + 3 = 65,536 no longer fits in two bytes, and 65,546 + 3 = 65,549 is 65,536 + 13.
    void aQrTextPastTheLengthFieldFailsTheLayout_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("one byte too many") << 65533;
        // Wrapped around, the field would read 13 and the rest would print as text.
        QTest::newRow("wraps to a short code") << 65546;
    }

    void aQrTextPastTheLengthFieldFailsTheLayout()
    {
        QFETCH(int, length);
        try {
            EscPosGenerator().qrcode(QString(length, u'7'));
            QFAIL("the QR code was laid out");
        } catch (const LayoutError &error) {
            QCOMPARE(QString::fromStdString(error.what()),
                     u"Texto do QR Code longo demais para a impressora: %1 bytes"_s.arg(length));
        }
    }

    // Latin-1 letters stay single bytes (ç is E7, ã is E3). Typographic quotes, dashes, the
    // ellipsis and compatibility forms become ASCII, and control characters, including U+0085,
    // become blanks. A combining accent joins its letter, and a character with no mapping becomes
    // one "?".
    void textIsMadePrintable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("accents in Latin-1") << u"Ação"_s << hex("41e7e36f");
        QTest::newRow("quotes, no-break space and bullet")
            << u"D’Ávila´s »x\u00A0•"_s << QByteArray("D'\xc1vila's \"x .");
        QTest::newRow("controls become blanks")
            << u"a\u001Bb\nc\u007Fd\u0085e\u001D"_s << QByteArray("a b c d e ");
        QTest::newRow("typographic double quotes")
            << u"“Ipê” „x‟ 5″ «y»"_s << QByteArray("\"Ip\xea\" \"x\" 5\" \xaby\"");
        QTest::newRow("typographic single quotes and primes")
            << u"‘a’ ‚b‛ 3′"_s << QByteArray("'a' 'b' 3'");
        QTest::newRow("dashes and the minus sign")
            << u"a‐b‑c‒d–e—f―g−h"_s << QByteArray("a-b-c-d-e-f-g-h");
        QTest::newRow("an ellipsis") << u"Óleos…"_s << QByteArray("\xd3leos...");
        QTest::newRow("compatibility forms") << u"ﬁo Erdős™"_s << QByteArray("fio ErdosTM");
        QTest::newRow("an accent typed apart joins its letter")
            << u"Ipe\u0301"_s << QByteArray("Ip\xe9");
        QTest::newRow("anything else is one question mark each")
            << u"5€ 🎂 ❤️ ✂"_s << QByteArray("5? ? ? ?");
    }

    void textIsMadePrintable()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodeText(text), bytes);
        // A cash drawer kick (ESC p) in a name stays text.
        QVERIFY(!EscPosGenerator().text(u"Cliente \u001Bp\u0000"_s).contains("\x1bp"));
    }

    // Both the row and the text print the character as "?" or its ASCII substitute, each on its
    // own 48-character line, while qrcode refuses the whole text and names the character.
    void aCharacterOutsideLatin1FailsOnlyTheQrCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("printed");
        QTest::newRow("euro") << u"Preço 5€"_s << u"€"_s << u"Preço 5?"_s;
        QTest::newRow("outside the BMP") << u"Bolo 🎂"_s << u"🎂"_s << u"Bolo ?"_s;
        // A substitute would change what the code says: only the printed text takes one.
        QTest::newRow("a typographic apostrophe") << u"D’Ávila"_s << u"’"_s << u"D'Ávila"_s;
    }

    void aCharacterOutsideLatin1FailsOnlyTheQrCode()
    {
        QFETCH(QString, text);
        QFETCH(QString, character);
        QFETCH(QString, printed);
        EscPosGenerator generator;
        const QString paper =
            paperText(readPaper(generator.row({{text, 12, normalLeft}}) + generator.text(text)));
        QCOMPARE(paper, (u"|"_s + printed.leftJustified(48) + u"|\n"_s).repeated(2));
        try {
            generator.qrcode(text);
            QFAIL("the QR code was laid out");
        } catch (const LayoutError &error) {
            QCOMPARE(QString::fromStdString(error.what()),
                     u"Caractere não suportado pela impressora: "_s + character);
        }
    }

    // The acute accent, the no-break space, "»" and the tab are all Latin-1, yet the text path
    // replaces or blanks them. The QR data must come back from readPaper unchanged.
    void theQrCodeCarriesItsDataExactly()
    {
        // What a blank or a quote stands for in a printed text is no part of a signed URL.
        const QString data = u"https://x.br/q?p=35|2´0\u00A0»\t"_s;
        const QList<PaperLine> paper = readPaper(EscPosGenerator().qrcode(data));
        QCOMPARE(paper.size(), 1);
        QCOMPARE(paper.constFirst().qrData, std::optional<QString>(data));
    }

    // receiptMoney writes "R$ ", dots between thousands, a comma and two decimals, rounding a half
    // away from zero (0.345 → 0,35). receiptQuantity keeps the dot, no grouping and at most four
    // decimals, and drops trailing zeros (3.0000 → 3, 0.33755 → 0.3376).
    void numberForms_data()
    {
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("grouped") << u"1234.5"_s << u"R$ 1.234,50"_s << u"1234.5"_s;
        QTest::newRow("thousands") << u"4599.99"_s << u"R$ 4.599,99"_s << u"4599.99"_s;
        QTest::newRow("whole") << u"45.0"_s << u"R$ 45,00"_s << u"45"_s;
        QTest::newRow("zero") << u"0.00"_s << u"R$ 0,00"_s << u"0"_s;
        QTest::newRow("four decimals") << u"3.0000"_s << u"R$ 3,00"_s << u"3"_s;
        QTest::newRow("a quarter") << u"0.25"_s << u"R$ 0,25"_s << u"0.25"_s;
        QTest::newRow("a half rounds away from zero") << u"0.345"_s << u"R$ 0,35"_s << u"0.345"_s;
        QTest::newRow("a weighed 0,337 kg") << u"0.3370"_s << u"R$ 0,34"_s << u"0.337"_s;
        QTest::newRow("all four decimals") << u"0.3375"_s << u"R$ 0,34"_s << u"0.3375"_s;
        QTest::newRow("a fifth decimal rounds") << u"0.33755"_s << u"R$ 0,34"_s << u"0.3376"_s;
        QTest::newRow("millions") << u"1234567.891"_s << u"R$ 1.234.567,89"_s << u"1234567.891"_s;
        QTest::newRow("negative") << u"-2.5"_s << u"R$ -2,50"_s << u"-2.5"_s;
    }

    void numberForms()
    {
        QFETCH(QString, decimal);
        QFETCH(QString, money);
        QFETCH(QString, quantity);
        QCOMPARE(receiptMoney(decimal), money);
        QCOMPARE(receiptQuantity(decimal), quantity);
    }

    // Text that is not a number, including empty text, makes both helpers throw instead of
    // returning a value.
    void aValueThatIsNoNumberFailsTheLayout()
    {
        QVERIFY_THROWS_EXCEPTION(LayoutError, receiptMoney(u"dez"_s));
        QVERIFY_THROWS_EXCEPTION(LayoutError, receiptQuantity(QString()));
    }
};

QTEST_GUILESS_MAIN(EscPosTest)
#include "tst_esc_pos.moc"
