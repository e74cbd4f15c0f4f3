/*
 * Turns receipt content into ESC/POS bytes for a printer that receives Latin-1 text.
 * EscPosGenerator remembers the style it last sent, so each text or column carries only the
 * alignment and bold commands that differ, followed by FS . every time. Texts pass through
 * printableText, are split into lines or column slices, and are each placed at an absolute dot
 * position with ESC $. A QR code is sent as a sequence of GS ( k functions: C, E, P, R, Q.
 * receiptMoney and receiptQuantity format a document's decimal text through DecimalText::units.
 */
#include "esc_pos.h"

#include "services/fiscal/decimal_text.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace pdv::print {

namespace {

constexpr char esc = 0x1B;
constexpr char gs = 0x1D;
constexpr char fs = 0x1C;
constexpr char lineFeed = 0x0A;
// A row's grid: column widths and starts are counted in twelfths of the line.
constexpr int twelfths = 12;
// A column's text ends this many dots before the column's end.
constexpr double columnGap = 5;
const QString unsupportedCharacter = QStringLiteral("Caractere não suportado pela impressora: ");
// pL pH of GS ( k count cn, fn and m as well as the data.
constexpr qsizetype qrDataLimit = 0xFFFF - 3;

// Each value is truncated to one char, so callers mask multi-byte numbers with 0xFF themselves.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(static_cast<char>(value));
    return out;
}

// Sent after every style change and before raw bytes.
QByteArray cancelDoubleByte()
{
    return bytes({fs, '.'});
}

char alignmentCode(Align align)
{
    switch (align) {
    case Align::Left:
        return '0';
    case Align::Center:
        return '1';
    case Align::Right:
        return '2';
    }
    // Reached only for a value outside the enum.
    return '0';
}

bool isControl(char32_t code)
{
    // C0 (below 0x20), DEL and C1 (0x7F to 0x9F); ESC 0x1B and GS 0x1D fall here, so text cannot
    // carry commands.
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// "GS ( k pL pH cn fn" and the function's parameters.
QByteArray qrFunction(char function, const QByteArray &parameters)
{
    // The length covers cn and fn besides the parameters, little-endian. For module size 4: length
    // 3, giving GS ( k 3 0 '1' 'C' 4.
    const qsizetype length = parameters.size() + 2;
    QByteArray out = bytes({gs, '(', 'k', int(length & 0xFF), int((length >> 8) & 0xFF), '1'});
    out.append(function);
    out.append(parameters);
    return out;
}

qint64 readUnits(const QString &decimal, int places)
{
    // Blanks around the number are allowed; anything DecimalText::units rejects fails the layout.
    const std::optional<qint64> units = DecimalText::units(decimal.trimmed(), places);
    if (!units)
        throw LayoutError(QStringLiteral("Valor não numérico no cupom: \"%1\"").arg(decimal));
    return *units;
}

// A character outside Latin-1 as its compatibility form without accents, when that is all
// Latin-1; a combining accent on its own adds nothing.
void appendNearestLatin1(QString &out, char32_t code)
{
    QString plain;
    // NFKD splits ﬁ into "fi" and ő into o plus a combining mark, which is dropped.
    for (const QChar c : QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_KD)) {
        if (!c.isMark())
            plain.append(c);
    }
    const bool printable = std::all_of(plain.cbegin(), plain.cend(), [](QChar c) {
        return c.unicode() <= 0xFF && !isControl(c.unicode());
    });
    // One "?" stands for the whole character when any part of its form is not printable Latin-1.
    out.append(printable ? plain : QStringLiteral("?"));
}

void appendPrintable(QString &out, char32_t code)
{
    if (isControl(code)) {
        out.append(QLatin1Char(' '));
        return;
    }
    switch (code) {
    case U'\u00A0': // no-break space
        out.append(QLatin1Char(' '));
        return;
    case U'’':
    case U'´':
    case U'‘':
    case U'‚':
    case U'‛':
    case U'′':
        out.append(QLatin1Char('\''));
        return;
    case U'»':
    case U'“':
    case U'”':
    case U'„':
    case U'‟':
    case U'″':
        out.append(QLatin1Char('"'));
        return;
    case U'\u2010': // hyphen
    case U'\u2011': // non-breaking hyphen
    case U'\u2012': // figure dash
    case U'\u2013': // en dash
    case U'\u2014': // em dash
    case U'\u2015': // horizontal bar
    case U'\u2212': // minus sign
        out.append(QLatin1Char('-'));
        return;
    case U'…':
        out.append(QStringLiteral("..."));
        return;
    case U'•':
        out.append(QLatin1Char('.'));
        return;
    default:
        break;
    }
    // Reached only by code points that are not controls, so Latin-1 ones pass unchanged.
    if (code <= 0xFF)
        out.append(QChar(char16_t(code)));
    else
        appendNearestLatin1(out, code);
}

// A text longer than a line in lines of at most `width` characters, broken at blanks.
QStringList wrapped(const QString &text, qsizetype width)
{
    // A text that fits is kept as is, blanks and all.
    if (text.size() <= width)
        return {text};
    QStringList lines;
    QString line;
    // Splitting on single blanks and skipping empty parts collapses runs of blanks to one.
    for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() <= width) {
            line += QLatin1Char(' ') + word;
            continue;
        }
        if (!line.isEmpty())
            lines.append(line);
        // With width 5, "abcdefghijk" yields "abcde" and "fghij", and "k" starts the next line.
        while (word.size() > width) {
            lines.append(word.first(width));
            word.remove(0, width);
        }
        line = word;
    }
    // A text of blanks only still gives one empty line, so the caller prints a line feed.
    if (!line.isEmpty() || lines.isEmpty())
        lines.append(line);
    return lines;
}

// A substitute would change what a QR code says: its data goes out exactly, or not at all.
QByteArray exactLatin1(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() > 0xFF) {
            // A surrogate pair is reported whole so the message shows the real character.
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            throw LayoutError(unsupportedCharacter + text.sliced(i, length));
        }
    }
    return text.toLatin1();
}

} // namespace

EscPosGenerator::EscPosGenerator(PaperProfile paper)
    : m_paper(paper)
{}

QByteArray EscPosGenerator::styleChange(Style style)
{
    QByteArray out;
    // Only what differs from m_style is sent; reset() puts m_style back to normalLeft to match the
    // printer.
    if (style.align != m_style.align)
        out += bytes({esc, 'a', alignmentCode(style.align)});
    if (style.bold != m_style.bold)
        out += bytes({esc, 'E', style.bold ? 1 : 0});
    m_style = style;
    return out + cancelDoubleByte();
}

QByteArray EscPosGenerator::position(double dots) const
{
    // Rounded and clamped at 0, then sent as nL nH dots from the line's start.
    const int at = std::max(0, int(std::lround(dots)));
    return bytes({esc, '$', at & 0xFF, (at >> 8) & 0xFF});
}

double EscPosGenerator::boundary(int twelfth) const
{
    // On 558 dots, twelfth 6 is 6 × 558 / 12 − 1 = 278.5 and twelfth 12 is 557; twelfth 0 is kept
    // at 0 instead of −1.
    return twelfth == 0 ? 0.0 : double(twelfth) * m_paper.dots / twelfths - 1;
}

int EscPosGenerator::capacity(int start, int width) const
{
    // Default paper, start 0, width 6: 278.5 − 5 − 0 = 273.5 dots, / 11.625 per character = 23.5,
    // so 23 characters.
    const double room = boundary(start + width) - columnGap - boundary(start);
    return int(std::floor(room / m_paper.dotsPerCharacter()));
}

QByteArray EscPosGenerator::text(const QString &text, Style style)
{
    QByteArray out;
    // ESC $ 0 0 before each line brings every wrapped line back to the left edge.
    for (const QString &line : wrapped(printableText(text), m_paper.characters))
        out += position(0) + styleChange(style) + line.toLatin1() + lineFeed;
    return out;
}

QByteArray EscPosGenerator::row(const QList<Column> &columns)
{
    int total = 0;
    for (const Column &column : columns) {
        // Widths are checked before any byte is produced, so a bad row emits nothing.
        if (column.width < 1 || column.width > twelfths)
            throw LayoutError(QStringLiteral("Column width must be between 1..12"));
        total += column.width;
    }
    if (total != twelfths)
        throw LayoutError(QStringLiteral("Total columns width must be equal to 12"));

    QList<QString> texts;
    for (const Column &column : columns)
        texts.append(printableText(column.text));
    QByteArray out;
    bool more = true;
    // Each pass prints the next slice of every column; passes repeat while any column still has
    // text, and a finished column prints nothing.
    while (more) {
        more = false;
        int start = 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const Column &column = columns.at(i);
            const int room = capacity(start, column.width);
            const QString shown = texts.at(i).left(room);
            texts[i] = texts.at(i).sliced(shown.size());
            more = more || !texts.at(i).isEmpty();

            const double from = boundary(start);
            const double to = boundary(start + column.width) - columnGap;
            const double width = double(shown.size()) * m_paper.dotsPerCharacter();
            double at = from;
            // Right column from twelfth 6 on default paper, "R$ 10,00": to = 557 − 5 = 552, width
            // 8 × 11.625 = 93, so it starts at dot 459.
            if (column.style.align == Align::Right)
                at = to - width;
            else if (column.style.align == Align::Center)
                at = from + (to - from - width) / 2;
            out += position(at) + styleChange(column.style) + shown.toLatin1();
            start += column.width;
        }
        out += lineFeed;
    }
    return out;
}

QByteArray EscPosGenerator::hr()
{
    // Exactly one line's worth of dashes, so wrapped returns it whole.
    return text(QString(m_paper.characters, QLatin1Char('-')), normalLeft);
}

QByteArray EscPosGenerator::rawBytes(const QByteArray &raw) const
{
    return cancelDoubleByte() + raw;
}

QByteArray EscPosGenerator::cut() const
{
    // Five line feeds before GS V '0' so the last printed line clears the cutter.
    return QByteArray(5, lineFeed) + bytes({gs, 'V', '0'});
}

QByteArray EscPosGenerator::reset()
{
    m_style = normalLeft;
    // ESC @ resets the printer; the generator's memory is set to match.
    return bytes({esc, '@'});
}

QByteArray EscPosGenerator::qrcode(const QString &data)
{
    // Centres the code; the style is remembered for whatever follows.
    QByteArray out = styleChange(normalCenter);
    out += qrFunction('C', bytes({4}));
    out += qrFunction('E', bytes({'0'}));
    const QByteArray stored = exactLatin1(data);
    // Past the limit the length wraps around and the printer prints the rest as text.
    if (stored.size() > qrDataLimit)
        throw LayoutError(
            QStringLiteral("Texto do QR Code longo demais para a impressora: %1 bytes")
                .arg(stored.size()));
    // Data is stored before the print function, with m '0' ahead of it.
    out += qrFunction('P', '0' + stored);
    out += qrFunction('R', bytes({'0'}));
    out += qrFunction('Q', bytes({'0'}));
    return out;
}

QString printableText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Composed first, an accent typed apart from its letter (as some systems paste it) prints
    // as the accented letter.
    for (const char32_t code : text.normalized(QString::NormalizationForm_C).toUcs4())
        appendPrintable(out, code);
    return out;
}

QByteArray encodeText(const QString &text)
{
    // Lossless: printableText only yields characters up to 0xFF.
    return printableText(text).toLatin1();
}

QString receiptMoney(const QString &decimal)
{
    // "1234.50" becomes 123450 centavos: reais 1234 formatted as "1.234", cents "50", giving "R$
    // 1.234,50".
    const qint64 centavos = readUnits(decimal, DecimalText::amountPlaces);
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const QString reais = brazil.toString(std::abs(centavos) / 100);
    const QString cents =
        QStringLiteral("%1").arg(std::abs(centavos) % 100, 2, 10, QLatin1Char('0'));
    // The sign is added apart because abs drives both parts: "-0.05" gives 0 reais and would lose
    // it, so it prints "R$ -0,05".
    return QStringLiteral("R$ ") + (centavos < 0 ? QStringLiteral("-") : QString()) + reais +
           QLatin1Char(',') + cents;
}

QString receiptQuantity(const QString &decimal)
{
    constexpr int places = DecimalText::quantityPlaces;
    const qint64 units = readUnits(decimal, places);
    // Padded to places + 1 digits so the integer part is at least "0": "0.337" is 3370 units,
    // "03370", then "0" and "337".
    const QString digits = QString::number(std::abs(units)).rightJustified(places + 1, u'0');
    QString text = digits.first(digits.size() - places);
    QString fraction = digits.last(places);
    // Trailing zeros go, so "3" (30000 units) prints without a fraction.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return units < 0 ? QLatin1Char('-') + text : text;
}

} // namespace pdv::print
