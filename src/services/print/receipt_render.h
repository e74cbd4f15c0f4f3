#pragma once

#include "esc_pos.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::print {

// One line of paper as a printer would put it out, read back from the receipt's bytes.
struct PaperLine
{
    // The characters at their columns; what runs past the paper's width is on the next line,
    // as the printer puts it.
    QString text;
    // Which of them are bold.
    QList<bool> bold;
    // The data of a QR code printed here; the line holds no text then.
    std::optional<QString> qrData;
    // The paper is cut here.
    bool cut = false;
};

// Reads ESC/POS bytes the way a receipt printer prints them, for people to look at: the
// commands our receipts use (ESC @, ESC a, ESC E, ESC $, FS ., GS V, GS ( k and line feeds)
// are applied; text bytes are Latin-1; any other control byte shows as "?".
QList<PaperLine> readPaper(const QByteArray &bytes, PaperProfile paper = {});

// The paper as text: each line between bars, 48 columns, followed by " B" when all of its
// text is bold and " b" when part of it is; a QR code shows as "[QR n bytes]", a cut as a
// line of "=".
QString paperText(const QList<PaperLine> &paper, PaperProfile profile = {});

} // namespace pdv::print
