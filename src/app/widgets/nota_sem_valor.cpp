/*
 * Lays out the non-fiscal order receipt from a nested QVariantMap: the Cupom document, its infCFe,
 * the emitter, the items under det, the totals and the payment methods under pgto. Values are read
 * by key path with textAt and elementsAt, and the same receipt_rows helpers as the fiscal receipt
 * turn them into ESC/POS bytes appended in printing order. No access key or QR code is printed,
 * and the date is always the print time.
 */
#include "nota_sem_valor.h"

#include "services/print/receipt_map.h"
#include "services/print/receipt_rows.h"

namespace pdv {

using namespace print;

namespace {

// A company buyer's dest holds a CNPJ where a person's holds the CPF.
QString consumerTaxId(const QVariantMap &info)
{
    // The CPF is preferred; only an empty CPF falls back to the CNPJ.
    const QString cpf = textAt(info, {QStringLiteral("dest"), QStringLiteral("CPF")});
    return cpf.isEmpty() ? textAt(info, {QStringLiteral("dest"), QStringLiteral("CNPJ")}) : cpf;
}

} // namespace

QByteArray CupomPrinter::bufferDanfe(const QVariantMap &receipt, QDateTime printedAt) const
{
    // toMap() of a missing key yields an empty map, so a missing level does not stop the layout
    // here.
    const QVariantMap document = receipt.value(QStringLiteral("Cupom")).toMap();
    const QVariantMap info = document.value(QStringLiteral("infCFe")).toMap();
    const QVariantMap totals = info.value(QStringLiteral("total")).toMap();
    const QVariantList items = elementsAt(info, QStringLiteral("det"));

    EscPosGenerator out(m_paper);
    QByteArray job;
    job += rawAlignment(out, Align::Center);
    job += out.text(textAt(info, {QStringLiteral("emit"), QStringLiteral("company")}), boldCenter);
    job += out.text(textAt(info, {QStringLiteral("emit"), QStringLiteral("CNPJ")}), normalCenter);
    job += rawAlignment(out, Align::Left);
    job += out.hr();
    job += rawAlignment(out, Align::Center);
    job += out.text(QStringLiteral("CUPOM SEM VALOR FISCAL"), boldCenter);
    job += rawAlignment(out, Align::Left);
    job += out.text(QStringLiteral("CPF/CNPJ do consumidor: ") + consumerTaxId(info), normalLeft);
    // The date is printedAt; no emission time is read from the document.
    job += out.text(QStringLiteral("Data: ") +
                        printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                    normalLeft);
    job += out.hr();
    job += itemHeader(out);
    for (const QVariant &item : items) {
        // Each det entry's prod map gives name, quantity, unit price, discount and item total.
        const QVariantMap product = item.toMap().value(QStringLiteral("prod")).toMap();
        job += itemRow(
            out, textAt(product, {QStringLiteral("xProd")}),
            textAt(product, {QStringLiteral("qCom")}), textAt(product, {QStringLiteral("vUnCom")}),
            textAt(product, {QStringLiteral("vDesc")}), textAt(product, {QStringLiteral("vItem")}));
    }
    job += out.hr();
    job += itemCountRow(out, items.size());
    // Subtotal and total are bold; no addition or change rows are printed on this receipt.
    job +=
        amountRow(out, QStringLiteral("SUBTOTAL"), textAt(totals, {QStringLiteral("vProd")}), true);
    job += amountRow(out, QStringLiteral("DESCONTO"), textAt(totals, {QStringLiteral("vDesc")}));
    job += amountRow(out, QStringLiteral("TOTAL"), textAt(totals, {QStringLiteral("vNF")}), true);
    job += out.hr();
    // A sale posted without payments still writes its pgto, empty, which reads as an empty text
    // rather than a map: only the methods in it say whether there were payments.
    const QVariantList methods =
        elementsAt(info.value(QStringLiteral("pgto")).toMap(), QStringLiteral("MP"));
    // Each row shows the method code cMP as it stands, with its amount vMP.
    if (!methods.isEmpty()) {
        QList<std::pair<QString, QString>> payments;
        for (const QVariant &payment : methods) {
            const QVariantMap method = payment.toMap();
            payments.append(
                {textAt(method, {QStringLiteral("cMP")}), textAt(method, {QStringLiteral("vMP")})});
        }
        job += paymentRows(out, payments);
    }
    // The alignment is set back to centre before the cut and the reset.
    job += rawAlignment(out, Align::Center);
    job += out.cut();
    job += out.reset();
    return job;
}

} // namespace pdv
