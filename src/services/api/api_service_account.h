#pragma once

#include "api_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace pdv::ApiService {

// The four headers of every request.
QCoro::Task<api::Headers> authHeader();

// Signs in and keeps the signed-in state: the token, the unit and its list of units, the
// operator, the two entry categories, then the product, service and staff lists, one after
// the other, each stored before the next is asked for.
QCoro::Task<bool> signin(QString email, QString password);
// Changes nothing: the store keeps its values until the next sign-in.
QCoro::Task<bool> signout();
QCoro::Task<bool> forgetPassword(QString email);
QCoro::Task<bool> changePassword(QString password, QString newPassword);
// Stores the token the backend gives for the unit.
QCoro::Task<bool> postChangeCompany(qint64 companyId);

} // namespace pdv::ApiService
