/*
 * Renders an avatar PNG from a name and a seed. initialsOf picks up to two capital Latin initials,
 * and drawLetter paints each one from the 5x7 bitmap table as scale-sized white squares.
 * initialsPicture fills a 160-pixel square with a hue from the seed, centres the letters and
 * encodes the image as PNG in memory.
 */
#include "picture.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <array>

namespace pdv::devbackend {

namespace {

// A 5x7 font for A-Z: one row per byte, the leftmost pixel in the bit of value 16.
constexpr std::array<std::array<quint8, 7>, 26> letters{{
    {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
    {30, 17, 17, 17, 17, 17, 30}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
    {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
    {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
    {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
    {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
    {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
    {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
    {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31},
}};

QString initialsOf(const QString &name)
{
    QString initials;
    for (const QString &word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Decomposing first turns an accented initial into its base letter, so "Érica" counts as
        // E. Words starting with anything outside A-Z add nothing, and a name with no such word
        // gives "P".
        const QChar first = word.normalized(QString::NormalizationForm_D).at(0).toUpper();
        if (first >= QLatin1Char('A') && first <= QLatin1Char('Z'))
            initials.append(first);
        if (initials.size() == 2)
            break;
    }
    return initials.isEmpty() ? QStringLiteral("P") : initials;
}

void drawLetter(QPainter &painter, QChar letter, int left, int top, int scale)
{
    // letter must lie in A-Z, as initialsOf ensures. Column 0 tests bit 16 and column 4 tests bit
    // 1.
    const auto &rows = letters.at(std::size_t(letter.unicode() - u'A'));
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 5; ++column) {
            if (rows.at(std::size_t(row)) & (16 >> column))
                painter.fillRect(left + column * scale, top + row * scale, scale, scale, Qt::white);
        }
    }
}

} // namespace

QByteArray initialsPicture(const QString &name, quint32 colourSeed)
{
    constexpr int size = 160;
    constexpr int scale = 8;
    QImage image(size, size, QImage::Format_RGB32);
    // The hue is seed·47 mod 360, in 32-bit unsigned arithmetic; seed 3 gives hue 141.
    image.fill(QColor::fromHsv(int(colourSeed * 47 % 360), 150, 190));
    {
        // The painter lives in its own block, so it ends and finishes its drawing before the image
        // is saved.
        QPainter painter(&image);
        const QString initials = initialsOf(name);
        // Each letter takes 5 squares plus 1 of gap, less the trailing gap. Two letters span 2·48
        // − 8 = 88 pixels and start at x = 36; every letter starts at y = (160 − 56) / 2 = 52.
        const int width = int(initials.size()) * 6 * scale - scale;
        int left = (size - width) / 2;
        for (const QChar letter : initials) {
            drawLetter(painter, letter, left, (size - 7 * scale) / 2, scale);
            left += 6 * scale;
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace pdv::devbackend
