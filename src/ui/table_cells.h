#pragma once

#include <QIcon>
#include <QString>

class QToolButton;

namespace pdv::ui {

// The size of the icons in the lists' action cells.
inline constexpr int tableIconSize = 22;

// A flat icon button of a list's action cell, named for tests, with a tip and a hand cursor.
QToolButton *tableIconButton(const QIcon &icon, const QString &name, const QString &tip);

} // namespace pdv::ui
