#pragma once

#include "app/models/sale.h"
#include "services/fiscal/sat/sat_service.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace pdv {

// The fiscal issue of a posted sale: a CF-e through the SAT device for a unit in São Paulo, an
// NFC-e issued by the backend for any other unit. The unit is read from the store at each issue.
class FiscalIssue
{
public:
    // Prints the fiscal receipt of the issued sale; the issue does not wait for it.
    using PrintReceipt = std::function<QCoro::Task<>(Sale)>;

    FiscalIssue() = delete;

    // Issues the receipt of the sale, keeps its fiscal XML in files and, on the SAT road,
    // reports the CF-e to the backend; then prints. Never fails: whatever the operator has to
    // know is shown in a snack bar, the rest goes to the console.
    static QCoro::Task<> emitNfe(qint64 saleId, PrintReceipt printCfe);

    // What the operator is told of a SAT answer without a CF-e to keep (none in its seventh
    // field, or one of 100 characters or fewer); none when the answer holds one.
    static std::optional<QString> satRefusal(const SatAnswer &answer);

    // What the operator is told when the sale has a CF-e kept that cannot be read or is not of
    // this unit: the SAT is not asked for another one.
    static inline const QString unusableHeldCfeMessage = QStringLiteral(
        "Esta venda já tem um CF-e guardado neste computador, mas ele não pôde ser lido. "
        "Nenhum novo CF-e foi emitido.");

    // The CF-e the SAT returned for the sale, byte for byte, kept as soon as it arrives so that
    // a sale whose report failed is reported again later without a second CF-e.
    static QString heldCfeFileName(qint64 saleId);
    // The fiscal XML of the sale: the CF-e sale document sent to the SAT, or the NFC-e
    // authorization XML.
    static QString fiscalXmlFileName(qint64 saleId);
};

} // namespace pdv
