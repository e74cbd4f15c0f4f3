#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <functional>

class QPainter;

namespace pdv::ui {

// The program's icons, drawn in code so they look the same on every platform and under the
// offscreen tests, where no icon theme or icon font can be counted on.
enum class Glyph
{
    Add,
    ShoppingCart,
    People,
    Money,
    Storage,
    Person,
    Lock,
    Exit,
    Minimise,
    Close,
    Menu,
    Wifi,
    WifiOff,
    CheckCircle,
    ArrowBack,
    ExpandMore,
    ExpandLess,
    Reply,
    Calendar,
};

// The glyph at 16, 24, 32, 48 and 64 px, in the given colour and, for the Disabled mode, at
// 38% of its opacity.
QIcon icon(Glyph glyph, QColor color);

// The glyph alone on a transparent square of size × size px.
QPixmap pixmap(Glyph glyph, QColor color, int size);

// A glyph of a screen's own: `draw` paints on a 24 × 24 grid, scaled to a transparent square of
// size × size px, antialiased.
QPixmap drawnPixmap(int size, const std::function<void(QPainter &)> &draw);

enum class Logo
{
    Blue,  // on light backgrounds
    White, // on the primary colour (the app bar)
};

// The wordmark scaled smoothly to the given height, its proportions kept.
QPixmap logo(Logo which, int height);
// The wordmark at its file's size, read once and kept in the form a pixmap holds; any thread
// may ask for it.
const QImage &logoImage(Logo which);

} // namespace pdv::ui
