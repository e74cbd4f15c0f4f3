#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// One row of the sales-per-professional report.
struct SalePerProfessional
{
    std::optional<qint64> salesCount;
    std::optional<double> servicesTotal;
    std::optional<double> productsTotal;
    std::optional<double> productsServicesTotal;
    std::optional<QString> professionalName;
    // The professional's totals by payment method, as the backend sends them.
    QJsonArray payments;

    static SalePerProfessional fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<SalePerProfessional> salesProfissionalFromJsonArray(const QJsonArray &array);

} // namespace pdv
