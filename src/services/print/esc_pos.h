#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

namespace pdv::print {

// A receipt that cannot be laid out: a row whose widths do not add up, a QR code's data the
// printer cannot carry as it is, a value that is not a number.
class LayoutError : public std::runtime_error
{
public:
    explicit LayoutError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

enum class Align
{
    Left,
    Center,
    Right,
};

struct Style
{
    bool bold = false;
    Align align = Align::Left;

    bool operator==(const Style &) const = default;
};

inline constexpr Style normalLeft{false, Align::Left};
inline constexpr Style normalCenter{false, Align::Center};
inline constexpr Style normalRight{false, Align::Right};
inline constexpr Style boldLeft{true, Align::Left};
inline constexpr Style boldCenter{true, Align::Center};
inline constexpr Style boldRight{true, Align::Right};

// One column of a row: its width in twelfths of the line.
struct Column
{
    QString text;
    int width = 12;
    Style style;
};

// What the generator knows of the paper: 80 mm paper takes 558 dots, 48 characters of the
// normal font.
struct PaperProfile
{
    int dots = 558;
    int characters = 48;

    double dotsPerCharacter() const { return double(dots) / characters; }
};

// The ESC/POS commands of the receipts. It remembers the alignment and boldness it last sent
// and, before each text, sends only what differs. Every text passes through printableText and
// is encoded in Latin-1; no code page is selected. Only a QR code's data is sent exactly as
// given.
class EscPosGenerator
{
public:
    explicit EscPosGenerator(PaperProfile paper = {});

    const PaperProfile &paper() const { return m_paper; }

    // ESC $ 0 0, the style, the text, a line feed. A text longer than the paper's line is broken
    // at blanks into lines of their own in the same style (a word longer than a line is cut),
    // so that each is aligned by itself rather than run on by the printer.
    QByteArray text(const QString &text, Style style = normalLeft);
    // The columns at their positions, then a line feed; a text longer than its column goes on
    // in the same column of the rows that follow. Widths from 1 to 12, adding up to 12.
    QByteArray row(const QList<Column> &columns);
    // A line of "-".
    QByteArray hr();
    // FS . then bytes, sent as they are: the generator does not learn of the alignment they set.
    QByteArray rawBytes(const QByteArray &bytes) const;
    // Five line feeds and a full cut.
    QByteArray cut() const;
    // ESC @: the printer, and the generator's memory of the style, back to normal left.
    QByteArray reset();
    // The QR code of data, centred: module size 4, error correction L. Data of more than 65,532
    // bytes, more than the command's length field holds, fails the layout, and so does a
    // character outside Latin-1, with "Caractere não suportado pela impressora: " and the
    // character.
    QByteArray qrcode(const QString &data);

    // How many characters fit in a column `width` twelfths wide starting at twelfth `start`.
    int capacity(int start, int width) const;

private:
    QByteArray styleChange(Style style);
    QByteArray position(double dots) const;
    double boundary(int twelfth) const;

    PaperProfile m_paper;
    Style m_style;
};

// The text a receipt may carry, all of it in Latin-1: control characters (C0, DEL and C1) become
// blanks, so nothing taken from a sale or a document can cut the paper or open the drawer.
// What a word processor puts in a pasted name prints as its plain form: typographic quotes and
// primes, ´ and » as ' or ", dashes and the minus sign as -, … as ..., the no-break space as a
// blank and • as a full stop. Any other character outside Latin-1 prints as its compatibility
// form without accents when that is Latin-1 (ﬁ as fi, ő as o, ™ as TM), else as one "?".
QString printableText(const QString &text);
// printableText in Latin-1.
QByteArray encodeText(const QString &text);

// The receipts' number forms, from a document's decimal text ("35.8", "1234.50"): money as
// "R$ 1.234,50"; quantities with the four decimals a document's qCom holds, without grouping or
// the zeros that end the fraction ("3", "1.5", "0.337", "0.3375"). A text that is not a number
// fails the layout.
QString receiptMoney(const QString &decimal);
QString receiptQuantity(const QString &decimal);

} // namespace pdv::print
