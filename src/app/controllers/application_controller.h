#pragma once

#include "app/models/company.h"
#include "app/models/professional.h"
#include "ui/container.h"

#include <QFuture>
#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace pdv {

// The signed-in state as the screens need it, and the change of unit. Each value is read from
// the store at its first use and kept for the life of the object, so a fresh controller sees
// the store's current values.
class ApplicationController : public ui::Controller
{
    Q_OBJECT

public:
    using ui::Controller::Controller;

    // Throws when the store holds no list of units.
    QList<Company> getCompanies();
    // Throws when the store holds no staff list.
    QList<Professional> getOperators();
    std::optional<qint64> getCompanyId();
    // Returns the write of the id to the store's disk.
    QFuture<void> setCompanyId(qint64 id);
    std::optional<qint64> getOperatorId();

    // Asks the backend for a token of the unit and moves the signed-in state to it; returns at
    // once. The home shell opens when the backend has accepted, an error dialog shows if not.
    // Nothing is asked before idStored, the write of the id that setCompanyId began, is on the
    // disk: a failed one puts the unit from before back.
    void changeCompany(qint64 id, QFuture<void> idStored);

private:
    QCoro::Task<> runChangeCompany(qint64 id, QFuture<void> idStored);

    std::optional<QList<Company>> m_companies;
    std::optional<QList<Professional>> m_operators;
    std::optional<std::optional<qint64>> m_companyId;
    std::optional<std::optional<qint64>> m_operatorId;
};

} // namespace pdv
