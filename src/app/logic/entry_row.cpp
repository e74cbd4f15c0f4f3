/*
 * Maps one finance entry to the texts, colour and action of its row. An entry whose payment method
 * is "NDA" counts as manual: it is named by its direction, has no sale, and can be deleted only
 * while it belongs to the open register; any other entry is a sale's and opens its details.
 */
#include "entry_row.h"

#include "money.h"

namespace pdv {

namespace {

// The payment method that marks a manual entry.
const QString manualPaymentMethod = QStringLiteral("NDA");
// The operation codes of money coming in and going out.
const QString moneyInOperation = QStringLiteral("C");
const QString moneyOutOperation = QStringLiteral("D");
const QString dash = QStringLiteral("-");

EntryRow::Colour colourOf(const std::optional<QString> &operation)
{
    // An absent operation equals neither code and takes the default colour.
    if (operation == moneyInOperation)
        return EntryRow::Colour::MoneyIn;
    if (operation == moneyOutOperation)
        return EntryRow::Colour::MoneyOut;
    return EntryRow::Colour::Default;
}

QString relatedText(const Entries &entry, bool manual, bool moneyIn)
{
    // A manual entry that is not money in, whatever its operation, is an expense.
    if (manual)
        return moneyIn ? QStringLiteral("Complemento") : QStringLiteral("Despesa");
    // Example: relatableId 123 gives "VENDA 123"; none gives "VENDA -".
    return QStringLiteral("VENDA ") +
           (entry.relatableId ? QString::number(*entry.relatableId) : dash);
}

EntryRow::Action actionOf(bool manual, bool openRegister)
{
    if (!manual)
        return EntryRow::Action::Details;
    // A sale's entry always offers details, open register or not.
    return openRegister ? EntryRow::Action::Delete : EntryRow::Action::None;
}

} // namespace

EntryRow EntryRow::of(const Entries &entry, std::optional<qint64> openCashierId)
{
    const bool manual = entry.paymentMethodName == manualPaymentMethod;
    EntryRow row;
    row.createdAt =
        entry.createdAt ? entry.createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
    row.moneyIn = entry.operation == moneyInOperation;
    const std::optional<Money> amount =
        entry.amount ? Money::fromNumber(*entry.amount) : std::nullopt;
    // A missing or unreadable amount shows as zero.
    row.amount = QStringLiteral("R$") + amount.value_or(Money()).currencyTextWithoutSymbol();
    row.amountColour = colourOf(entry.operation);
    row.related = relatedText(entry, manual, row.moneyIn);
    // False when no register is open, whatever the entry's cashier.
    row.openRegister = openCashierId && entry.cashierId == openCashierId;
    // "-" when the creator has no text name.
    row.createdBy = entry.createdBy.value(QStringLiteral("name")).toString(dash);
    row.description = entry.description.value_or(dash);
    row.action = actionOf(manual, row.openRegister);
    // A manual entry keeps no sale id, so a tap has nothing to open.
    if (!manual)
        row.saleId = entry.relatableId;
    row.entryId = entry.id;
    return row;
}

} // namespace pdv
