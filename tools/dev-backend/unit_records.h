#pragma once

#include "dev_backend_state.h"

#include <QJsonObject>
#include <QString>

namespace pdv::devbackend {

// A unit as the client reads it: every key of its unit record, and the two entry categories
// the register's withdrawals and top-ups are booked under.
QJsonObject renderCompany(const QJsonObject &company);

// The address of a picture the backend serves itself.
QString pictureUrl(const QString &baseUrl, const QString &kind, qint64 id);

} // namespace pdv::devbackend
