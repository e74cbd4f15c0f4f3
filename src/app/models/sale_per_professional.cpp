/*
 * Converts one row of the sales-per-professional report between JSON and a SalePerProfessional.
 * The three totals are read as numbers rather than texts. The per-method payments are kept as the
 * raw array. toJson writes the same keys it reads.
 */
#include "sale_per_professional.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

SalePerProfessional SalePerProfessional::fromJson(const QJsonObject &json)
{
    SalePerProfessional row;
    // The count stays empty when the backend sends none, and toJson then writes null.
    row.salesCount = json::integer(json, "sales_count"_L1);
    // A total without a fraction arrives as a JSON whole number; it is still a total.
    row.servicesTotal = json::real(json, "services_total"_L1);
    row.productsTotal = json::real(json, "products_total"_L1);
    row.productsServicesTotal = json::real(json, "products_services_total"_L1);
    row.professionalName = json::text(json, "professional_name"_L1);
    // An absent "payments" becomes an empty array. It is written back unchanged, never as null.
    row.payments = json::array(json, "payments"_L1).value_or(QJsonArray());
    return row;
}

QJsonObject SalePerProfessional::toJson() const
{
    // Writes the same six keys fromJson reads, so a row parsed and written again keeps its fields.
    return {
        {"professional_name"_L1, json::orNull(professionalName)},
        {"sales_count"_L1, json::orNull(salesCount)},
        {"services_total"_L1, json::orNull(servicesTotal)},
        {"products_total"_L1, json::orNull(productsTotal)},
        {"products_services_total"_L1, json::orNull(productsServicesTotal)},
        {"payments"_L1, payments},
    };
}

QList<SalePerProfessional> salesProfissionalFromJsonArray(const QJsonArray &array)
{
    // Each element is read through SalePerProfessional::fromJson.
    return json::listFromJsonArray<SalePerProfessional>(array);
}

} // namespace pdv
