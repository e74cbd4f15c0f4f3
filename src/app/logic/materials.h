#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace pdv {

// The number a quantity field of the new-material form holds: an optional sign followed by
// ASCII digits, nothing else, within the range of a 64-bit integer; nothing for any other text.
std::optional<qint64> wholeNumberOf(QStringView text);

} // namespace pdv
