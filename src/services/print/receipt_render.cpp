/*
 * Replays ESC/POS bytes as paper lines. PaperReader walks the bytes once and keeps the current
 * alignment and bold state. Text gathers into segments, each with an optional dot position. A line
 * feed, a cut or the end of the bytes lays those segments onto columns through endLine. GS ( k
 * store commands remember QR data, and the print command adds a QR line holding that data.
 * paperText then draws the lines as framed text.
 */
#include "receipt_render.h"

#include <cmath>

namespace pdv::print {

namespace {

// dots is the position set by ESC $; none means the text follows the previous segment.
struct Segment
{
    std::optional<int> dots;
    Align align = Align::Left;
    bool bold = false;
    QString text;
};

class PaperReader
{
public:
    PaperReader(const QByteArray &bytes, PaperProfile paper)
        : m_bytes(bytes)
        , m_paper(paper)
    {}

    QList<PaperLine> read()
    {
        while (m_at < m_bytes.size()) {
            // m_at moves past the command byte first, so each handler reads its parameters from
            // m_at onward.
            const auto byte = static_cast<unsigned char>(m_bytes.at(m_at++));
            switch (byte) {
            case 0x0A:
                endLine();
                break;
            case 0x1B:
                escape();
                break;
            case 0x1C:
                next(); // FS .: cancels double-byte characters, nothing to show
                break;
            case 0x1D:
                groupSeparator();
                break;
            default:
                // Bytes from 0x80 up keep their Latin-1 code point.
                addText(byte < 0x20 || byte == 0x7F ? QChar(u'?') : QChar(byte));
            }
        }
        // Text with no closing line feed still becomes a line.
        if (!m_segments.isEmpty())
            endLine();
        return m_lines;
    }

private:
    int next()
    {
        // Past the end this gives 0, so a command cut short reads zero parameters: ESC a at the
        // very end aligns left.
        return m_at < m_bytes.size() ? static_cast<unsigned char>(m_bytes.at(m_at++)) : 0;
    }

    void escape()
    {
        switch (next()) {
        case '@':
            m_align = Align::Left;
            m_bold = false;
            break;
        case 'a': {
            const int code = next();
            // The digit or the raw number is accepted: '1' or 1 centres.
            m_align = code == '1' || code == 1   ? Align::Center
                      : code == '2' || code == 2 ? Align::Right
                                                 : Align::Left;
            break;
        }
        case 'E':
            // Only the lowest bit counts, so 0x01 and '1' (0x31) both turn bold on.
            m_bold = (next() & 1) != 0;
            break;
        case '$': {
            const int low = next();
            const int high = next();
            // nL + nH * 256 dots, e.g. 0x40 and 0x01 give 320. The empty segment takes its style
            // from the first text placed after it.
            m_segments.append({low + high * 256, m_align, m_bold, QString()});
            break;
        }
        default:
            break;
        }
    }

    void groupSeparator()
    {
        const int command = next();
        if (command == 'V') {
            // The cut mode byte is skipped, and pending text is ended as a line before the cut.
            next();
            if (!m_segments.isEmpty())
                endLine();
            PaperLine cut;
            cut.cut = true;
            m_lines.append(cut);
        } else if (command == '(' && next() == 'k') {
            const int low = next();
            const int high = next();
            // pL + pH * 256 bytes follow; mid stops at the end of the bytes, and m_at advances
            // only by what was taken.
            const QByteArray parameters = m_bytes.mid(m_at, low + high * 256);
            m_at += parameters.size();
            // cn fn m data: the stored data, printed by function Q.
            if (parameters.size() >= 3 && parameters.at(1) == 'P')
                m_qrData = QString::fromLatin1(parameters.sliced(3));
            else if (parameters.size() >= 2 && parameters.at(1) == 'Q') {
                // Prints the data stored last, or an empty string when none was stored.
                PaperLine qr;
                qr.qrData = m_qrData;
                m_lines.append(qr);
            }
        }
    }

    void addText(QChar c)
    {
        if (!m_segments.isEmpty() && m_segments.constLast().text.isEmpty()) {
            // The style sent after a position is the style of the text placed there.
            m_segments.last().align = m_align;
            m_segments.last().bold = m_bold;
        } else if (m_segments.isEmpty() || m_segments.constLast().align != m_align ||
                   m_segments.constLast().bold != m_bold) {
            // Text after a style change goes on where the line's text stands.
            m_segments.append({std::nullopt, m_align, m_bold, QString()});
        }
        m_segments.last().text.append(c);
    }

    void endLine()
    {
        PaperLine line;
        // ESC a alignment applies only to a line of one segment with no position past 0. For
        // example, on 48 characters a centred "TOTAL" starts at (48 - 5) / 2 = 21.
        const bool alone = m_segments.size() == 1 && m_segments.constFirst().dots.value_or(0) == 0;
        int column = 0;
        for (const Segment &segment : std::as_const(m_segments)) {
            const auto length = int(segment.text.size());
            if (alone && segment.align == Align::Center)
                column = (m_paper.characters - length) / 2;
            else if (alone && segment.align == Align::Right)
                column = m_paper.characters - length;
            else if (segment.dots)
                column = int(std::lround(*segment.dots / m_paper.dotsPerCharacter()));
            // Text wider than the paper would centre at a negative column.
            column = std::max(column, 0);
            // Padding reaches to this segment's end; a segment placed over earlier text overwrites
            // it.
            while (line.text.size() < column + length) {
                line.text.append(QLatin1Char(' '));
                line.bold.append(false);
            }
            for (int i = 0; i < length; ++i) {
                line.text[column + i] = segment.text.at(i);
                line.bold[column + i] = segment.bold;
            }
            // The next segment without a position goes on right after this one.
            column += length;
        }
        // Past the paper's width the printer goes on on the next line.
        do {
            PaperLine printed;
            // Each pass takes at most the paper's width, e.g. 50 characters on 48 give 48 and then
            // 2. An empty line still yields one empty PaperLine.
            printed.text =
                line.text.first(std::min<qsizetype>(line.text.size(), m_paper.characters));
            printed.bold = line.bold.first(printed.text.size());
            line.text.remove(0, printed.text.size());
            line.bold.remove(0, printed.text.size());
            m_lines.append(printed);
        } while (!line.text.isEmpty());
        // Alignment and bold carry over to the next line.
        m_segments.clear();
    }

    const QByteArray &m_bytes;
    PaperProfile m_paper;
    qsizetype m_at = 0;
    Align m_align = Align::Left;
    bool m_bold = false;
    QList<Segment> m_segments;
    QString m_qrData;
    QList<PaperLine> m_lines;
};

} // namespace

QList<PaperLine> readPaper(const QByteArray &bytes, PaperProfile paper)
{
    return PaperReader(bytes, paper).read();
}

QString paperText(const QList<PaperLine> &paper, PaperProfile profile)
{
    QStringList lines;
    for (const PaperLine &line : paper) {
        if (line.cut) {
            // Two more than the width, to match the framed lines.
            lines.append(QString(profile.characters + 2, QLatin1Char('=')));
            continue;
        }
        QString text =
            line.qrData ? QStringLiteral("[QR %1 bytes]").arg(line.qrData->size()) : line.text;
        if (line.qrData)
            text = QString((profile.characters - text.size()) / 2, QLatin1Char(' ')) + text;
        qsizetype bold = 0;
        qsizetype printed = 0;
        // Bold is counted over line.text, so a QR line never gets a mark. Blanks are skipped, so
        // padding does not count as non-bold.
        for (qsizetype i = 0; i < line.text.size(); ++i) {
            if (line.text.at(i) == QLatin1Char(' '))
                continue;
            ++printed;
            bold += line.bold.at(i) ? 1 : 0;
        }
        QString shown =
            QLatin1Char('|') + text.leftJustified(profile.characters) + QLatin1Char('|');
        if (bold > 0)
            shown += bold == printed ? QStringLiteral(" B") : QStringLiteral(" b");
        lines.append(shown);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace pdv::print
