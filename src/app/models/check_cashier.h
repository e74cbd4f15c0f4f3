#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace pdv {

// The answer of the open-register check.
struct CheckCashier
{
    // -1 when no register is open: the check request reads {"id": -1} in place of an empty
    // answer.
    std::optional<qint64> id;
    std::optional<QDateTime> createdAt;
    std::optional<QString> startAmount;

    static CheckCashier fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

} // namespace pdv
