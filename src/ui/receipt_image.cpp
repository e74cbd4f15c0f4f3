/*
 * Draws receipt paper lines into an image. It measures a fixed-width font, adds up the height of
 * every line to size the image, then paints each line. A cut becomes a dashed grey line, a QR line
 * becomes a framed placeholder box showing its byte count, and text is drawn one character per
 * column.
 */
#include "receipt_image.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

namespace pdv::ui {

namespace {

// The blank border in pixels around the content on every side.
constexpr int margin = 16;
constexpr int qrSide = 132;

} // namespace

QImage receiptImage(const QList<print::PaperLine> &paper, print::PaperProfile profile)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(15);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(font);
    // The font is fixed-width, so the advance of 'M' is the width of every character column.
    const int column = metrics.horizontalAdvance(QLatin1Char('M'));
    const int lineHeight = metrics.height();

    // This loop must give each line the same height the drawing loop advances by: qrSide plus half
    // a line for a QR line, and one line for any other line, including a cut.
    int height = 2 * margin;
    for (const print::PaperLine &line : paper)
        height += line.qrData ? qrSide + lineHeight / 2 : lineHeight;
    // The width fits profile.characters columns plus both margins.
    QImage image(profile.characters * column + 2 * margin, height, QImage::Format_RGB32);
    image.fill(QColor(0xFFFDFDF8));

    QPainter painter(&image);
    painter.setPen(Qt::black);
    int y = margin;
    for (const print::PaperLine &line : paper) {
        if (line.cut) {
            painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
            painter.drawLine(0, y + lineHeight / 2, image.width(), y + lineHeight / 2);
            painter.setPen(Qt::black);
            y += lineHeight;
            continue;
        }
        if (line.qrData) {
            const QRect box((image.width() - qrSide) / 2, y, qrSide, qrSide);
            // This gives a dark square with a 12-pixel frame around a white inner square.
            painter.fillRect(box, QColor(0xFF222222));
            painter.fillRect(box.adjusted(12, 12, -12, -12), Qt::white);
            painter.setFont(font);
            painter.drawText(box, Qt::AlignCenter,
                             QStringLiteral("QR\n%1 bytes").arg(line.qrData->size()));
            y += qrSide + lineHeight / 2;
            continue;
        }
        // line.bold is read at each index of line.text, so it needs an entry for every character.
        for (qsizetype i = 0; i < line.text.size(); ++i) {
            painter.setFont(line.bold.at(i) ? bold : font);
            painter.drawText(margin + int(i) * column, y + metrics.ascent(),
                             QString(line.text.at(i)));
        }
        y += lineHeight;
    }
    return image;
}

} // namespace pdv::ui
