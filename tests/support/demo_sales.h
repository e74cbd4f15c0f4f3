#pragma once

#include "dev_backend_state.h"
#include "sale_records.h"

#include <QDateTime>
#include <QJsonObject>

namespace pdv::testing {

// A "Corte Feminino" of 90,00 paid in cash, booked straight into the demo backend's state at a
// moment of the test's choosing, which a sale posted through the client cannot have. Returns the
// sale's id.
inline qint64 recordHaircutAt(devbackend::DevBackendState &state, qint64 unitId, qint64 cashierId,
                              qint64 salesmanId, const QDateTime &at)
{
    using namespace Qt::Literals::StringLiterals;
    constexpr qint64 haircutId = 1;
    constexpr qint64 price = 9000;
    devbackend::SaleDraft draft;
    draft.unitId = unitId;
    draft.cashierId = cashierId;
    draft.createdById = salesmanId;
    draft.salesmanId = salesmanId;
    draft.total = price;
    draft.subtotal = price;
    draft.lines.append({u"Service"_s, haircutId, price, 1000, 0, price});
    draft.payments.append({1, price, 0, std::nullopt});
    draft.createdAt = at.toMSecsSinceEpoch();
    return devbackend::recordSale(state, draft).value("id"_L1).toInteger();
}

} // namespace pdv::testing
