#include "esc_pos.h"

#include "services/fiscal/decimal_text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace pdv::print {

namespace {

constexpr char esc = 0x1B;
constexpr char gs = 0x1D;
constexpr char fs = 0x1C;
constexpr char lineFeed = 0x0A;
constexpr int twelfths = 12;
// A column's text ends this many dots before the column's end.
constexpr double columnGap = 5;
const QString unsupportedCharacter = QStringLiteral("Caractere não suportado pela impressora: ");
// pL pH of GS ( k count cn, fn and m as well as the data.
constexpr qsizetype qrDataLimit = 0xFFFF - 3;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(static_cast<char>(value));
    return out;
}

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
    return '0';
}

bool isControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// "GS ( k pL pH cn fn" and the function's parameters.
QByteArray qrFunction(char function, const QByteArray &parameters)
{
    const qsizetype length = parameters.size() + 2;
    QByteArray out = bytes({gs, '(', 'k', int(length & 0xFF), int((length >> 8) & 0xFF), '1'});
    out.append(function);
    out.append(parameters);
    return out;
}

qint64 readUnits(const QString &decimal)
{
    const std::optional<qint64> units = DecimalText::units(decimal.trimmed(), 2);
    if (!units)
        throw LayoutError(QStringLiteral("Valor não numérico no cupom: \"%1\"").arg(decimal));
    return *units;
}

} // namespace

EscPosGenerator::EscPosGenerator(PaperProfile paper)
    : m_paper(paper)
{}

QByteArray EscPosGenerator::styleChange(Style style)
{
    QByteArray out;
    if (style.align != m_style.align)
        out += bytes({esc, 'a', alignmentCode(style.align)});
    if (style.bold != m_style.bold)
        out += bytes({esc, 'E', style.bold ? 1 : 0});
    m_style = style;
    return out + cancelDoubleByte();
}

QByteArray EscPosGenerator::position(double dots) const
{
    const int at = std::max(0, int(std::lround(dots)));
    return bytes({esc, '$', at & 0xFF, (at >> 8) & 0xFF});
}

double EscPosGenerator::boundary(int twelfth) const
{
    return twelfth == 0 ? 0.0 : double(twelfth) * m_paper.dots / twelfths - 1;
}

int EscPosGenerator::capacity(int start, int width) const
{
    const double room = boundary(start + width) - columnGap - boundary(start);
    return int(std::floor(room / m_paper.dotsPerCharacter()));
}

QByteArray EscPosGenerator::text(const QString &text, Style style)
{
    const QByteArray encoded = encodeText(text);
    return position(0) + styleChange(style) + encoded + lineFeed;
}

QByteArray EscPosGenerator::row(const QList<Column> &columns)
{
    int total = 0;
    for (const Column &column : columns) {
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
            if (column.style.align == Align::Right)
                at = to - width;
            else if (column.style.align == Align::Center)
                at = from + (to - from - width) / 2;
            out += position(at) + styleChange(column.style) + encodeText(shown);
            start += column.width;
        }
        out += lineFeed;
    }
    return out;
}

QByteArray EscPosGenerator::hr()
{
    return text(QString(m_paper.characters, QLatin1Char('-')), normalLeft);
}

QByteArray EscPosGenerator::rawBytes(const QByteArray &raw) const
{
    return cancelDoubleByte() + raw;
}

QByteArray EscPosGenerator::cut() const
{
    return QByteArray(5, lineFeed) + bytes({gs, 'V', '0'});
}

QByteArray EscPosGenerator::reset()
{
    m_style = normalLeft;
    return bytes({esc, '@'});
}

QByteArray EscPosGenerator::qrcode(const QString &data)
{
    QByteArray out = styleChange(normalCenter);
    out += qrFunction('C', bytes({4}));
    out += qrFunction('E', bytes({'0'}));
    const QByteArray stored = encodeText(data);
    // Past the limit the length wraps around and the printer prints the rest as text.
    if (stored.size() > qrDataLimit)
        throw LayoutError(
            QStringLiteral("Texto do QR Code longo demais para a impressora: %1 bytes")
                .arg(stored.size()));
    out += qrFunction('P', '0' + stored);
    out += qrFunction('R', bytes({'0'}));
    out += qrFunction('Q', bytes({'0'}));
    return out;
}

QString printableText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (isControl(code))
            out.append(QLatin1Char(' '));
        else if (code == u'’' || code == u'´')
            out.append(QLatin1Char('\''));
        else if (code == u'»')
            out.append(QLatin1Char('"'));
        else if (code == 0x00A0)
            out.append(QLatin1Char(' '));
        else if (code == u'•')
            out.append(QLatin1Char('.'));
        else
            out.append(c);
    }
    return out;
}

QByteArray encodeText(const QString &text)
{
    const QString printable = printableText(text);
    for (qsizetype i = 0; i < printable.size(); ++i) {
        if (printable.at(i).unicode() > 0xFF) {
            const qsizetype length =
                printable.at(i).isHighSurrogate() && i + 1 < printable.size() ? 2 : 1;
            throw LayoutError(unsupportedCharacter + printable.sliced(i, length));
        }
    }
    return printable.toLatin1();
}

QString receiptMoney(const QString &decimal)
{
    const qint64 centavos = readUnits(decimal);
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const QString reais = brazil.toString(std::abs(centavos) / 100);
    const QString cents =
        QStringLiteral("%1").arg(std::abs(centavos) % 100, 2, 10, QLatin1Char('0'));
    return QStringLiteral("R$ ") + (centavos < 0 ? QStringLiteral("-") : QString()) + reais +
           QLatin1Char(',') + cents;
}

QString receiptQuantity(const QString &decimal)
{
    const qint64 hundredths = readUnits(decimal);
    QString text = QString::number(std::abs(hundredths) / 100);
    if (const qint64 fraction = std::abs(hundredths) % 100; fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return hundredths < 0 ? QLatin1Char('-') + text : text;
}

} // namespace pdv::print
