#include "receipt_rows.h"

namespace pdv::print {

QByteArray rawAlignment(const EscPosGenerator &out, Align align)
{
    const char code = align == Align::Center ? '1' : align == Align::Right ? '2' : '0';
    return out.rawBytes(QByteArray("\x1b\x61", 2) + code);
}

QByteArray itemHeader(EscPosGenerator &out)
{
    return out.row({{QStringLiteral("DESCRICAO"), 4, boldLeft},
                    {QStringLiteral("QTD"), 1, boldCenter},
                    {QStringLiteral("VLUN"), 2, boldRight},
                    {QStringLiteral("DESC"), 3, boldCenter},
                    {QStringLiteral("VLTOT"), 2, boldRight}});
}

QByteArray itemRow(EscPosGenerator &out, const QString &name, const QString &quantity,
                   const QString &unitPrice, const QString &discount, const QString &total)
{
    return out.row({{name, 4, normalLeft},
                    {receiptQuantity(quantity), 1, normalCenter},
                    {receiptMoney(unitPrice), 2, normalRight},
                    {discount.isEmpty() ? QStringLiteral("R$ 00,00") : receiptMoney(discount), 3,
                     normalCenter},
                    {receiptMoney(total), 2, normalRight}});
}

QByteArray amountRow(EscPosGenerator &out, const QString &label, const QString &amount, bool bold)
{
    return out.row({{label, 6, bold ? boldLeft : normalLeft},
                    {receiptMoney(amount), 6, bold ? boldRight : normalRight}});
}

QByteArray itemCountRow(EscPosGenerator &out, qsizetype items)
{
    return out.row({{QStringLiteral("QTD DE ITENS"), 6, normalLeft},
                    {receiptQuantity(QString::number(items)), 6, normalRight}});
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
