#pragma once

#include "app/models/entries.h"

#include <QString>

#include <optional>

namespace pdv {

// What one row of the finance entries page shows of an entry, and what it offers.
struct EntryRow
{
    enum class Colour
    {
        MoneyIn,  // "C"
        MoneyOut, // "D"
        Default,
    };

    enum class Action
    {
        None,
        Delete,  // a manual entry of the open register
        Details, // a sale's entry
    };

    QString createdAt; // "dd/MM/yyyy HH:mm"
    bool moneyIn = false;
    QString amount; // "R$" and the pt-BR money form
    Colour amountColour = Colour::Default;
    QString related; // "Complemento", "Despesa" or "VENDA 123"
    bool openRegister = false;
    QString createdBy;
    QString description;
    Action action = Action::None;
    // The sale a tap on "Relacionado" or the details icon opens; none for a manual entry.
    std::optional<qint64> saleId;
    std::optional<qint64> entryId;

    // The register whose manual entries can be deleted is the one open at this counter,
    // `openCashierId`; none when no register is open.
    static EntryRow of(const Entries &entry, std::optional<qint64> openCashierId);
};

} // namespace pdv
