/*
 * Validates the stock adjustment form's texts and turns them into request values. checkAdjustment
 * relies on adjustmentQuantityOf, so a quantity text passes the check exactly when it converts.
 */
#include "stock_adjustment.h"

#include "text_folding.h"

namespace pdv {

AdjustmentMessages checkAdjustment(const QString &quantity, const QString &reason)
{
    AdjustmentMessages messages;
    if (quantity.isEmpty())
        messages.quantity = QStringLiteral("Digite a quantidade.");
    else if (!adjustmentQuantityOf(quantity))
        messages.quantity = QStringLiteral("A quantidade deve ser um número inteiro.");
    if (reason.isEmpty())
        messages.reason = QStringLiteral("Digite o motivo / razão.");
    return messages;
}

std::optional<qint32> adjustmentQuantityOf(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // The digit scan comes first because QString::toInt alone would also take a sign or
    // surrounding blanks, as in "-5" or " 5".
    for (const QChar character : text) {
        if (!isAsciiDigit(character))
            return std::nullopt;
    }
    bool fits = false;
    const int quantity = text.toInt(&fits, 10);
    return fits ? std::optional<qint32>(quantity) : std::nullopt;
}

QString adjustmentReasonOf(const QString &text)
{
    return text.trimmed();
}

QString adjustmentDirection(bool isEntry)
{
    return isEntry ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace pdv
