#pragma once

#include <QString>

#include <functional>

namespace pdv {

namespace ui {
class Overlay;
} // namespace ui

// "CANCELAR VENDA": asks for the reason of a sale's cancellation. "CONFIRMAR", or Return in the
// field, hands a typed reason to `confirmed` and, without one, shows "Insira um motivo de
// cancelamento." under the field; "CANCELAR" closes the dialog. The dialog stays open after
// `confirmed`: the caller closes it, with every other dialog, when the cancellation went on.
ui::Overlay *showCancelSaleDialog(std::function<void(const QString &reason)> confirmed);

} // namespace pdv
