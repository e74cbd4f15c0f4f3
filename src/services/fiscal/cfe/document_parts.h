#pragma once

#include "app/logic/money.h"
#include "app/models/sale.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// What the CF-e sale document and the order-receipt document build alike.
namespace pdv::documents {

// The version of the CF-e layout both follow, and the amount they write for nothing.
inline const QString layoutVersion = QStringLiteral("0.07");
inline const QString zeroAmount = QStringLiteral("0.00");

QString digitsOf(const QString &text);
// A value, or an absent node (an empty element) when there is none.
QVariant orAbsent(const std::optional<QString> &value);
QVariant orAbsent(const std::optional<qint64> &value);
QVariant digitsOrAbsent(const std::optional<QString> &value);

// An amount exactly as a document writes it, with two decimals.
Money documentAmount(double value);
// What a line comes to as its det states it: qCom times vUnCom rounded once to centavos, less
// vDesc. The backend's subtotal of a line is already net of its discount, so it cannot serve.
// A value too large for centavos throws std::overflow_error.
Money lineTotal(const SaleItem &item);

// The dest element. The buyer is told by the number of digits of the tax id, whatever
// punctuation it was typed with: a CPF or a CNPJ, with the name in capitals; anything else
// makes a counter sale, an empty CPF.
QVariantMap dest(const Sale &sale);

} // namespace pdv::documents
