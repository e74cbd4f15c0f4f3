#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// A business unit of the user, with the fiscal and SAT settings its sales are issued with.
struct Company
{
    std::optional<qint64> id;
    // 1 issues with the production values, any other value with the SAT test values.
    std::optional<qint64> envId;
    std::optional<qint64> cscId;
    std::optional<QString> name;
    // The software house's signature, and below the CSC token and the SAT activation code: the
    // store keeps these three sealed.
    std::optional<QString> satSignAc;
    std::optional<QString> federalTaxId;
    std::optional<QString> stateTaxId;
    std::optional<QString> printerModel;
    // "SP" issues the fiscal receipt through the SAT device.
    std::optional<QString> state;
    std::optional<QString> cscToken;
    std::optional<QString> satActivationCode;
    // Names the SAT library file to load.
    std::optional<QString> satModel;
    std::optional<bool> nfeActivated;
    // True issues the fiscal receipt as soon as a sale is posted, false offers the issue; an
    // empty flag does neither, so it must stay distinct from false.
    std::optional<bool> autoIssue;

    static Company fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<Company> companiesFromJsonArray(const QJsonArray &array);

} // namespace pdv
