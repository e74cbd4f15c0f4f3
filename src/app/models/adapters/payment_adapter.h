/*
 * Declares the store adapter for Payment under record type 9, with the overrides that map its two
 * fields.
 */
#pragma once

#include "app/models/payment.h"
#include "services/storage/record_adapter.h"

namespace pdv {

class PaymentAdapter : public storage::TypedRecordAdapter<Payment>
{
public:
    static constexpr int typeId = 9;

    PaymentAdapter()
        : TypedRecordAdapter(typeId)
    {}

protected:
    storage::RecordFields writeRecord(const Payment &payment) const override;
    Payment readRecord(const storage::RecordFieldMap &fields) const override;
};

} // namespace pdv
