#include "receipt_rows.h"

#include <array>

namespace pdv::print {

namespace {

// The values of an item, on the line under its name: their headings, the twelfths each takes
// and how heading and value align. On 80 mm paper they hold seven characters of a quantity,
// "R$ 9.999,99" for a price or a discount and "R$ 9.999.999,99" for a total.
struct ValueColumn
{
    const char *heading;
    int width;
    Align align;
};

constexpr std::array<ValueColumn, 4> valueColumns{{
    {"QTD", 2, Align::Center},
    {"VLUN", 3, Align::Right},
    {"DESC", 3, Align::Center},
    {"VLTOT", 4, Align::Right},
}};

QByteArray labelRow(EscPosGenerator &out, const QString &label, const QString &value,
                    bool bold = false)
{
    return out.row(
        {{label, 6, bold ? boldLeft : normalLeft}, {value, 6, bold ? boldRight : normalRight}});
}

bool fitsItsColumns(const EscPosGenerator &out, const QList<Column> &columns)
{
    int start = 0;
    for (const Column &column : columns) {
        if (column.text.size() > out.capacity(start, column.width))
            return false;
        start += column.width;
    }
    return true;
}

} // namespace

QByteArray rawAlignment(const EscPosGenerator &out, Align align)
{
    const char code = align == Align::Center ? '1' : align == Align::Right ? '2' : '0';
    return out.rawBytes(QByteArray("\x1b\x61", 2) + code);
}

QByteArray itemHeader(EscPosGenerator &out)
{
    QList<Column> headings;
    for (const ValueColumn &column : valueColumns)
        headings.append({QString::fromLatin1(column.heading), column.width, {true, column.align}});
    // One row after the other: the generator remembers the style each one leaves.
    QByteArray rows = out.row({{QStringLiteral("DESCRICAO"), 12, boldLeft}});
    return rows + out.row(headings);
}

QByteArray itemRow(EscPosGenerator &out, const QString &name, const QString &quantity,
                   const QString &unitPrice, const QString &discount, const QString &total)
{
    const std::array<QString, 4> values{receiptQuantity(quantity), receiptMoney(unitPrice),
                                        discount.isEmpty() ? QStringLiteral("R$ 00,00")
                                                           : receiptMoney(discount),
                                        receiptMoney(total)};
    QList<Column> row;
    for (std::size_t i = 0; i < values.size(); ++i)
        row.append({values.at(i), valueColumns.at(i).width, {false, valueColumns.at(i).align}});

    QByteArray rows = out.text(name, normalLeft);
    if (fitsItsColumns(out, row))
        return rows + out.row(row);
    // A value split over two lines reads as two other numbers: when one is too wide for its
    // column, each goes on a line of its own, beside its heading.
    for (std::size_t i = 0; i < values.size(); ++i)
        rows += labelRow(out, QString::fromLatin1(valueColumns.at(i).heading), values.at(i));
    return rows;
}

QByteArray amountRow(EscPosGenerator &out, const QString &label, const QString &amount, bool bold)
{
    return labelRow(out, label, receiptMoney(amount), bold);
}

QByteArray itemCountRow(EscPosGenerator &out, qsizetype items)
{
    return labelRow(out, QStringLiteral("QTD DE ITENS"), receiptQuantity(QString::number(items)));
}

QByteArray paymentRows(EscPosGenerator &out, const QList<std::pair<QString, QString>> &payments)
{
    QByteArray rows = out.row({{QStringLiteral("FORMAS DE PAGAMENTO"), 6, boldLeft},
                               {QStringLiteral("VALOR PAGO"), 6, boldRight}});
    for (const auto &[name, amount] : payments)
        rows += amountRow(out, name, amount);
    return rows + out.hr();
}

} // namespace pdv::print
