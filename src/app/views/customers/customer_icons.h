#pragma once

#include <QColor>
#include <QPixmap>

namespace pdv {

// The pictures in front of a customer's contact texts, drawn in code like the kit's glyphs.
enum class CustomerGlyph
{
    IdentityCard,
    Email,
    Phone,
};

QPixmap customerPixmap(CustomerGlyph glyph, QColor color, int size);

} // namespace pdv
