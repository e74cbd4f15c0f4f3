#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace pdv {

namespace ui {
class Overlay;
} // namespace ui

// "CANCELAR VENDA": asks for the reason of a sale's cancellation. "CONFIRMAR", or Return in the
// field, hands a typed reason to `confirmed` and, without one, shows "Insira um motivo de
// cancelamento." under the field; "CANCELAR" closes the dialog. "CONFIRMAR" stays disabled
// until the task `confirmed` gave has ended, so that one cancellation is under way at a time.
// The dialog stays open after it: the caller closes it, with every other dialog, when the
// cancellation went on.
ui::Overlay *showCancelSaleDialog(std::function<QCoro::Task<>(const QString &reason)> confirmed);

} // namespace pdv
