/*
 * Builds a register summary from named Values and writes it as JSON. The register rows and payment
 * totals are turned into arrays. createdAt and updatedAt are never set, so they are written as
 * null.
 */
#include "show_cashier.h"

#include "json_reader.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace pdv {

// Each value is moved into its member, so the Values passed in are left emptied.
ShowCashier::ShowCashier(Values values)
    : debits(std::move(values.debits))
    , complements(std::move(values.complements))
    , pickups(std::move(values.pickups))
    , cashier(std::move(values.cashier))
    , payments(std::move(values.payments))
{}

QJsonObject ShowCashier::toJson() const
{
    // Unset QJsonValue members are Null by default, so created_at and updated_at appear as null.
    return {
        {"debits"_L1, json::orNull(debits)},
        {"complements"_L1, json::orNull(complements)},
        {"pickups"_L1, json::orNull(pickups)},
        {"created_at"_L1, createdAt},
        {"updated_at"_L1, updatedAt},
        {"cashier"_L1, json::arrayOf(cashier)},
        {"payments"_L1, json::arrayOf(payments)},
    };
}

} // namespace pdv
