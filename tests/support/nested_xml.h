#pragma once

#include <QString>

namespace pdv::testing {

// Elements each inside the one before, `levels` of them; 300,000 make 2 MB.
inline QString nestedElements(int levels)
{
    return QStringLiteral("<a>").repeated(levels) + QStringLiteral("</a>").repeated(levels);
}

} // namespace pdv::testing
