#pragma once

#include "app/models/cashier.h"
#include "app/models/categorie.h"
#include "app/models/check_cashier.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"
#include "app/models/position_cashier.h"
#include "app/models/sale.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

namespace pdv::ApiService {

// Always one element; its id is -1 when no register is open. Any failure answer gives the
// same message, whatever the backend said.
QCoro::Task<QList<CheckCashier>> checkCashier();
QCoro::Task<bool> postNewCashier(double startAmount);
QCoro::Task<bool> postCloseCashier(double deposit, double endAmount);
QCoro::Task<bool> postNewStartAmount(qint64 cashierId, double startAmount);
// The backend decides which register it reopens.
QCoro::Task<bool> postReopenCashier();
QCoro::Task<QList<Cashier>> getCashiers();
// The one position of the register, as a list of one.
QCoro::Task<QList<PositionCashier>> getCashierPosition(qint64 cashierId);
QCoro::Task<QList<Sale>> getSaleByCashier(qint64 cashierId);
QCoro::Task<QList<EntriesCashier>> getEntries(qint64 cashierId);

// The unit's finance entries from the start date on.
QCoro::Task<QList<Entries>> getEntriesIndex(QDateTime startDate);
QCoro::Task<bool> postEntries(qint64 categoryId, QString description, double amount);
// Fails with the value false whatever the backend answered.
QCoro::Task<bool> cancelEntry(qint64 entryId);
QCoro::Task<QList<Categorie>> getCategories();

} // namespace pdv::ApiService
