#include "sale_adapter.h"

#include "record_fields.h"
#include "services/storage/store_error.h"

namespace pdv {

namespace {

constexpr quint8 paymentsIndex = 4;

// No record type exists for a sale payment, so a payment has no stored form. Dropping the
// payments would store a sale that reads back as unpaid; refusing the write keeps that from
// happening silently.
storage::StoreValue paymentsField(const QList<SalePayment> &payments)
{
    if (!payments.isEmpty())
        throw storage::StoreError(
            QStringLiteral("A sale with payments cannot be stored: sale payments have no "
                           "record type."));
    return storage::StoreList();
}

QList<SalePayment> readPayments(const storage::RecordFieldMap &fields)
{
    if (!records::list(fields, paymentsIndex).isEmpty())
        throw storage::StoreError(
            QStringLiteral("Record field %1 holds sale payments, which have no record type.")
                .arg(paymentsIndex));
    return {};
}

} // namespace

storage::RecordFields SaleAdapter::writeRecord(const Sale &sale) const
{
    return {
        {0, records::field(sale.id)},
        {1, records::field(sale.customer)},
        {2, records::field(sale.createdAt)},
        {3, sale.total},
        {paymentsIndex, paymentsField(sale.salePayments)},
        {5, sale.discount},
        {6, records::field(sale.professionalName)},
    };
}

Sale SaleAdapter::readRecord(const storage::RecordFieldMap &fields) const
{
    Sale sale;
    sale.id = records::integerOrText(fields, 0);
    sale.customer = records::text(fields, 1);
    sale.createdAt = records::dateTime(fields, 2);
    sale.total = records::real(fields, 3).value_or(0.0);
    sale.salePayments = readPayments(fields);
    sale.discount = records::real(fields, 5).value_or(0.0);
    sale.professionalName = records::text(fields, 6);
    return sale;
}

} // namespace pdv
