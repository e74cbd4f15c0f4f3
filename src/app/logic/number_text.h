#pragma once

#include <QString>
#include <QStringView>

namespace pdv {

// An amount as the operator types it ("1500,00", ",12") or the backend sends it ("35.80"),
// made ready for DecimalText::units: the comma becomes the point and white space around it,
// the no-break space of a currency text included, goes.
QString typedNumberText(QStringView text);

// The form in which the cart and the pickers write a number: the shortest decimal text with at
// least one decimal, "1.0", "0.355", "25.0", "4.49".
QString floatingPointText(double value);

} // namespace pdv
