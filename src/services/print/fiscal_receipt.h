#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::print {

// One line of a fiscal receipt, its values as the document writes them ("2.0000", "35.80").
struct FiscalReceiptItem
{
    QString name;
    QString quantity;
    QString unitPrice;
    // Absent when the document has no vDesc for the line.
    std::optional<QString> discount;
    QString total;
};

struct FiscalReceiptPayment
{
    // The method's name from its code; empty for a code the table does not know.
    QString name;
    QString amount;
};

// What the printed fiscal receipt shows of a CF-e or an NFC-e.
struct FiscalReceipt
{
    // "CFe" or "NFe".
    QString kind;
    std::optional<QString> tradeName;
    QString emitterName;
    QString emitterCnpj;
    QString street;
    QString number;
    // The buyer's CPF or CNPJ; empty without one.
    QString consumerTaxId;
    QString receiptNumber;
    QList<FiscalReceiptItem> items;
    QString subtotal;
    QString discount = QStringLiteral("0.00");
    QString addition = QStringLiteral("0.00");
    QString total = QStringLiteral("0.00");
    // None when the document has no pgto (pag) element.
    std::optional<QList<FiscalReceiptPayment>> payments;
    QString change = QStringLiteral("0.00");
    QString accessKey;
    QString qrText;
    // The document's own emission date and time as written, without any zone conversion;
    // none when it has none.
    std::optional<QDateTime> emittedAt;
};

} // namespace pdv::print
