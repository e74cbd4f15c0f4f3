#pragma once

#include "app/models/mymaterial.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace pdv {

// The rules of the materials screen that are not widgets.

// The materials, in the list's order, whose name contains text, capitals set aside (accents
// are not); the empty text matches every
// material, and a material without a name matches nothing else.
QList<Mymaterial> materialsMatching(const QList<Mymaterial> &materials, const QString &text);

// The number a quantity field of the new-material form holds: an optional sign followed by
// ASCII digits, nothing else, within the range of a 64-bit integer; nothing for any other text.
std::optional<qint64> wholeNumberOf(QStringView text);

} // namespace pdv
