/*
 * Converts one professional's sales row to and from a numbered storage record: writeRecord puts
 * the six members under the numbers 0 to 5, and readRecord reads them back from the same numbers,
 * so a change to one list must be made in the other.
 */
#include "sales_adapter.h"

#include "record_fields.h"

namespace pdv {

storage::RecordFields SalesAdapter::writeRecord(const SalePerProfessional &row) const
{
    return {
        {0, records::field(row.professionalName)},      {1, records::field(row.salesCount)},
        {2, records::field(row.servicesTotal)},         {3, records::field(row.productsTotal)},
        {4, records::field(row.productsServicesTotal)}, {5, records::field(row.payments)},
    };
}

SalePerProfessional SalesAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    SalePerProfessional row;
    row.professionalName = records::text(fields, 0);
    row.salesCount = records::integerOrText(fields, 1);
    row.servicesTotal = records::real(fields, 2);
    row.productsTotal = records::real(fields, 3);
    row.productsServicesTotal = records::real(fields, 4);
    row.payments = records::list(fields, 5);
    return row;
}

} // namespace pdv
