#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// One cash register from its opening to its closing, a row of the register history. The
// amounts stay the backend's decimal texts.
struct Cashier
{
    std::optional<qint64> id;
    std::optional<QDateTime> createdAt;
    // The history shows it as the closing time of a closed register.
    std::optional<QDateTime> updatedAt;
    std::optional<QString> startAmount;
    std::optional<QString> totalAmount;
    std::optional<QString> openedByName;
    // Absent while the register is still open.
    std::optional<QString> closedByName;
    std::optional<QString> endAmount;

    static Cashier fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<Cashier> cashiersFromJsonArray(const QJsonArray &array);

} // namespace pdv
