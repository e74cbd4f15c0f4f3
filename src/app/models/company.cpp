/*
 * Converts a company and its fiscal settings between the backend JSON object and the struct. It
 * handles three integer ids, nine texts and two booleans. Unlike the history models, no field here
 * goes through json::required.
 */
#include "company.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

Company Company::fromJson(const QJsonObject &json)
{
    Company company;
    company.id = json::integer(json, "id"_L1);
    company.envId = json::integer(json, "env_id"_L1);
    company.cscId = json::integer(json, "csc_id"_L1);
    company.name = json::text(json, "name"_L1);
    company.satSignAc = json::text(json, "sat_sign_ac"_L1);
    company.federalTaxId = json::text(json, "federal_tax_id"_L1);
    company.stateTaxId = json::text(json, "state_tax_id"_L1);
    company.printerModel = json::text(json, "printer_model"_L1);
    company.state = json::text(json, "state"_L1);
    company.cscToken = json::text(json, "csc_token"_L1);
    company.satActivationCode = json::text(json, "sat_activation_code"_L1);
    company.satModel = json::text(json, "sat_model"_L1);
    // Both flags are read with json::boolean into optionals, which keeps an absent value apart
    // from a false one.
    company.nfeActivated = json::boolean(json, "nfe_activated"_L1);
    company.autoIssue = json::boolean(json, "auto_issue"_L1);
    return company;
}

QJsonObject Company::toJson() const
{
    // Writes the same fourteen keys that fromJson reads. The CSC token, the activation code and
    // the signature are among them, so any JSON built here carries those three values.
    return {
        {"id"_L1, json::orNull(id)},
        {"name"_L1, json::orNull(name)},
        {"env_id"_L1, json::orNull(envId)},
        {"sat_sign_ac"_L1, json::orNull(satSignAc)},
        {"federal_tax_id"_L1, json::orNull(federalTaxId)},
        {"state_tax_id"_L1, json::orNull(stateTaxId)},
        {"printer_model"_L1, json::orNull(printerModel)},
        {"state"_L1, json::orNull(state)},
        {"csc_id"_L1, json::orNull(cscId)},
        {"csc_token"_L1, json::orNull(cscToken)},
        {"nfe_activated"_L1, json::orNull(nfeActivated)},
        {"auto_issue"_L1, json::orNull(autoIssue)},
        {"sat_activation_code"_L1, json::orNull(satActivationCode)},
        {"sat_model"_L1, json::orNull(satModel)},
    };
}

QList<Company> companiesFromJsonArray(const QJsonArray &array)
{
    return json::listFromJsonArray<Company>(array);
}

} // namespace pdv
