#pragma once

#include <QByteArray>
#include <QString>

namespace pdv::devbackend {

// A small square PNG: a colour taken from the seed, with the initials of the name in white.
// Drawn pixel by pixel from a built-in font, so no font files and no display are needed.
QByteArray initialsPicture(const QString &name, quint32 colourSeed);

} // namespace pdv::devbackend
