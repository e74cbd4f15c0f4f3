#pragma once

#include <QtGlobal>
#include <qcoro/qcorotask.h>

namespace pdv {

// A change of business unit moves more than the token: the unit's fiscal identity and SAT
// credentials, its finance-entry categories and its catalogue all belong to the unit. Until
// they are replaced, a sale of the chosen unit would be issued under the tax identity of the
// unit before it.
//
// Asks the backend to change to the unit, then loads the chosen unit's products, services and
// staff and only when all three arrived replaces the stored unit, its categories and the
// lists. An ApiError fails the call: a refused change, a unit missing from the stored list of
// units, or a list that does not load; in each case the stored unit, categories and lists are
// those of before. A StoreError fails it when the disk does not take one of its writes. The
// unit id is the caller's to store, and to see on the disk, before the call.
QCoro::Task<> changeUnit(qint64 companyId);

} // namespace pdv
