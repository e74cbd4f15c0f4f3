#pragma once

#include <QString>

#include <optional>

namespace pdv {

// The rules of the stock adjustment form that are not widgets: what it refuses and how its
// texts become the request's values.

// What the form tells the user about each field; an empty message: the field passes.
struct AdjustmentMessages
{
    QString quantity;
    QString reason;

    bool passes() const { return quantity.isEmpty() && reason.isEmpty(); }
};

// Checks the two typed texts. A quantity passes when it is written in the digits 0 to 9 alone
// and fits a 32-bit integer: a decimal separator is refused, never cut off. A reason passes
// when it is not empty, blanks alone included.
AdjustmentMessages checkAdjustment(const QString &quantity, const QString &reason);

// The quantity a passing text stands for; nothing for a text that does not pass.
std::optional<qint32> adjustmentQuantityOf(const QString &text);

// The reason as it is sent: without the blanks at both ends.
QString adjustmentReasonOf(const QString &text);

// The direction as it is sent: "true" for an entry into stock, "false" for an exit.
QString adjustmentDirection(bool isEntry);

} // namespace pdv
