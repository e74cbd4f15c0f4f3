#pragma once

#include "esc_pos.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The parts the order receipt and the fiscal receipt lay out alike.
namespace pdv::print {

// ESC a sent raw: the printer's alignment changes, the generator's memory of it does not.
QByteArray rawAlignment(const EscPosGenerator &out, Align align);
// "DESCRICAO" on a line of its own, then "QTD", "VLUN", "DESC", "VLTOT", in bold.
QByteArray itemHeader(EscPosGenerator &out);
// One item under that header: its name across the line, broken at blanks when it is longer,
// then its values under their headings, or, when one of them is too wide for its column, each
// value on a line of its own beside its heading. An empty discount shows "R$ 00,00".
QByteArray itemRow(EscPosGenerator &out, const QString &name, const QString &quantity,
                   const QString &unitPrice, const QString &discount, const QString &total);
// A label on the left half and its amount on the right half.
QByteArray amountRow(EscPosGenerator &out, const QString &label, const QString &amount,
                     bool bold = false);
// "QTD DE ITENS": the number of rows, not of units.
QByteArray itemCountRow(EscPosGenerator &out, qsizetype items);
// "FORMAS DE PAGAMENTO" and "VALOR PAGO", each payment's name and amount, and a rule.
QByteArray paymentRows(EscPosGenerator &out, const QList<std::pair<QString, QString>> &payments);

} // namespace pdv::print
