#pragma once

#include <QDate>

#include <functional>

namespace pdv {

// The date picker of the date filters: a card with a calendar from `first` to `last`, opened
// at `initial`. "OK", or a double click or Enter on a day, hands the chosen day over and closes
// the card; "CANCELAR" or a tap beside the card closes it and hands nothing over.
void pickDate(QDate initial, QDate first, QDate last, std::function<void(QDate)> onPicked);

} // namespace pdv
