/*
 * Lays out a fiscal receipt as one ESC/POS byte job for the printer's paper profile: the emitter
 * heading, the document kind, the consumer and the number, the item rows, the totals, the
 * payments, the access key and the QR code, then a cut and a reset. The EscPosGenerator and the
 * receipt_rows helpers each return bytes that are appended in turn, so the order of the statements
 * is the order on paper. Alignment is switched with rawAlignment between the blocks.
 */
#include "custom_printer.h"

#include "services/fiscal/decimal_text.h"
#include "services/print/receipt_rows.h"

#include <QStringList>

#include <algorithm>

namespace pdv {

using namespace print;

namespace {

// "0.00", or any other text of zero: the row is left out.
bool isZero(const QString &amount)
{
    // Compared as a whole number of hundredths after trimming, so spaces around the amount do not
    // keep a zero row on the receipt.
    return DecimalText::units(amount.trimmed(), 2) == 0;
}

// The access key in groups of four, on the fewest lines the paper takes: a group broken by the
// printer at the paper's edge reads as two. The groups are spread evenly, so that no line is
// left holding one or two.
QStringList accessKeyLines(const QString &key, int characters)
{
    // Four characters per group, with only the last group possibly shorter: a 44-character key
    // gives 11 groups.
    QStringList groups;
    for (qsizetype at = 0; at < key.size(); at += 4)
        groups.append(key.mid(at, 4));
    // n groups and the blanks between them take 5n - 1 characters.
    const qsizetype perLine = std::max(1, (characters + 1) / 5);
    // Lines needed, rounded up: 11 groups at 9 per line need 2. At least 1, so an empty key still
    // yields one empty line and the modulo below never divides by zero.
    const qsizetype lineCount = std::max<qsizetype>(1, (groups.size() + perLine - 1) / perLine);
    QStringList lines;
    qsizetype at = 0;
    for (qsizetype line = 0; line < lineCount; ++line) {
        // The first lines take one extra group each while the remainder lasts: 11 groups on 2
        // lines give 6 and 5 rather than 9 and 2.
        const qsizetype count =
            groups.size() / lineCount + (line < groups.size() % lineCount ? 1 : 0);
        lines.append(groups.mid(at, count).join(QLatin1Char(' ')));
        at += count;
    }
    return lines;
}

} // namespace

QByteArray CustomPrinter::bufferDanfe(const FiscalReceipt &receipt, QDateTime printedAt) const
{
    EscPosGenerator out(m_paper);
    QByteArray job;
    job += rawAlignment(out, Align::Center);
    // The trade name heads the receipt when present; otherwise the emitter's name takes its place.
    job += out.text(receipt.tradeName.value_or(receipt.emitterName), boldCenter);
    job += out.text(receipt.emitterCnpj, normalCenter);
    job += out.text(receipt.street + QStringLiteral(", ") + receipt.number, normalCenter);
    job += rawAlignment(out, Align::Left);
    job += out.hr();
    job += rawAlignment(out, Align::Center);
    // Only the kind "CFe" gets the SAT title; any other kind prints the NFC-E title.
    job += out.text(receipt.kind == QStringLiteral("CFe")
                        ? QStringLiteral("Nota Fiscal Eletronica - SAT ")
                        : QStringLiteral("Nota Fiscal Eletronica - NFC-E "),
                    boldCenter);
    job += rawAlignment(out, Align::Left);
    job += out.text(QStringLiteral("CPF/CNPJ do consumidor: ") + receipt.consumerTaxId, normalLeft);
    job += out.text(QStringLiteral("Nota: ") + receipt.receiptNumber, normalLeft);
    job += out.text(QStringLiteral("Data: ") + receipt.emittedAt.value_or(printedAt).toString(
                                                   QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                    normalCenter);
    job += out.hr();
    job += itemHeader(out);
    // An item without a discount passes an empty text as its discount.
    for (const FiscalReceiptItem &item : receipt.items)
        job += itemRow(out, item.name, item.quantity, item.unitPrice,
                       item.discount.value_or(QString()), item.total);
    job += out.hr();
    job += itemCountRow(out, receipt.items.size());
    job += amountRow(out, QStringLiteral("SUBTOTAL"), receipt.subtotal, true);
    job += amountRow(out, QStringLiteral("DESCONTO"), receipt.discount);
    // Addition and change are printed only when not zero, while the discount row is always
    // printed.
    if (!isZero(receipt.addition))
        job += amountRow(out, QStringLiteral("ACRESCIMO"), receipt.addition);
    if (!isZero(receipt.change))
        job += amountRow(out, QStringLiteral("TROCO"), receipt.change);
    job += amountRow(out, QStringLiteral("TOTAL"), receipt.total, true);
    job += out.hr();
    // With no payments list at all the payment block is left out; an empty list still goes through
    // paymentRows.
    if (receipt.payments) {
        QList<std::pair<QString, QString>> payments;
        for (const FiscalReceiptPayment &payment : *receipt.payments)
            payments.append({payment.name, payment.amount});
        job += paymentRows(out, payments);
    }
    job += rawAlignment(out, Align::Center);
    job += out.text(QStringLiteral("CHAVE DE ACESSO DA NOTA FISCAL"), normalCenter);
    // The key is split to fit the paper's character width, one bold centred line per group line.
    for (const QString &line : accessKeyLines(receipt.accessKey, m_paper.characters))
        job += out.text(line, boldCenter);
    job += rawAlignment(out, Align::Center);
    job += out.qrcode(receipt.qrText);
    job += rawAlignment(out, Align::Left);
    // The cut comes before the reset, ending the job.
    job += out.cut();
    job += out.reset();
    return job;
}

} // namespace pdv
