#pragma once

#include <QString>

#include <functional>

namespace pdv {

namespace ui {
class Overlay;
} // namespace ui

// The new-sale screen's short dialogs, drawn over the window with a sign above their title.

// A red sign, the title, the message when there is one, and "OK", which closes it.
ui::Overlay *showRefusal(const QString &title, const QString &message = QString());

// "Remover Item", width wide: "OK" runs onConfirmed and closes it, "CANCELAR" only closes it.
ui::Overlay *showRemoveItem(const QString &itemName, int width, std::function<void()> onConfirmed);

} // namespace pdv
