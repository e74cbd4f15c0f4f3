#pragma once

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

// The dest element. The buyer is told by the number of digits of the tax id, whatever
// punctuation it was typed with: a CPF or a CNPJ, with the name in capitals; anything else
// makes a counter sale, an empty CPF.
QVariantMap dest(const Sale &sale);

} // namespace pdv::documents
