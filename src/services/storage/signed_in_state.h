#pragma once

#include "app/models/company.h"
#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/service.h"

#include <QFuture>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace pdv {

// The keys of the local store, each with the kind of value it holds. A get sees the last put
// at once; a put never waits for the disk. A key never written, or written as empty, reads as
// empty.
//
// Each put returns its disk write. A write that the disk does not take puts the key's value
// from before back in memory; it is told through DiskWriteFailures, and a caller that must not
// go on with the value from before awaits onDisk.
//
// The sign-in token, and the SAT activation code, the SAT signature and the CSC token of every
// unit (whatever JSON kind the backend sent them in), are sealed on their way to the store file
// and opened when read; a sealed value that can no longer be opened (its key was lost) reads as
// absent.
class SignedInState
{
public:
    // Waits until the write is on the disk; throws its StoreError when it is not.
    static QCoro::Task<> onDisk(QFuture<void> write);
    // Waits until each of the writes is on the disk; throws the StoreError of the first that is
    // not.
    static QCoro::Task<> onDisk(QList<QFuture<void>> writes);

    static std::optional<QString> authToken();
    static QFuture<void> setAuthToken(const QString &token);

    static std::optional<qint64> companyId();
    static QFuture<void> setCompanyId(std::optional<qint64> id);

    static std::optional<Company> company();
    static QFuture<void> setCompany(const Company &company);

    // Every unit of the user as the backend sent it, unconverted.
    static std::optional<QJsonArray> companies();
    static QFuture<void> setCompanies(const std::optional<QJsonArray> &companies);

    static std::optional<qint64> operatorId();
    static QFuture<void> setOperatorId(std::optional<qint64> id);
    static std::optional<QString> operatorName();
    static QFuture<void> setOperatorName(const std::optional<QString> &name);
    static std::optional<QString> operatorPhoto();
    static QFuture<void> setOperatorPhoto(const std::optional<QString> &url);

    // The finance-entry categories of withdrawals and of top-ups.
    static std::optional<qint64> pickupID();
    static QFuture<void> setPickupID(std::optional<qint64> id);
    static std::optional<qint64> complementID();
    static QFuture<void> setComplementID(std::optional<qint64> id);

    // The lists of records are read from the store file at each call; a caller keeps what it
    // needs of them.
    static std::optional<QList<Product>> products();
    static QFuture<void> setProducts(QList<Product> products);
    static std::optional<QList<Service>> services();
    static QFuture<void> setServices(QList<Service> services);
    static std::optional<QList<Professional>> professionals();
    static QFuture<void> setProfessionals(QList<Professional> professionals);

    // The open cash register, -1 when none is open.
    static std::optional<qint64> cashierID();
    static QFuture<void> setCashierID(qint64 id);

    // The sale just posted.
    static std::optional<qint64> idXML();
    static QFuture<void> setIdXML(qint64 id);
};

} // namespace pdv
