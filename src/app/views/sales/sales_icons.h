#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace pdv {

// The new-sale screen's own pictures, drawn in code like the kit's glyphs so that they look the
// same everywhere, offscreen tests included.
enum class SalesGlyph
{
    Search,
    Coin,      // courtesy
    MoneySign, // discount
    CashNote,  // points
    Bin,       // removal
    Help,      // the removal question
    Computer,  // a counter sale
    Minus,
    Plus,
    CloseCircle, // the red sign of a refusal
};

QPixmap salesPixmap(SalesGlyph glyph, QColor color, int size);
QIcon salesIcon(SalesGlyph glyph, QColor color, int size);

} // namespace pdv
