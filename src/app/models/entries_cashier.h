#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// One line of the open register's entries: a booking or a sale.
struct EntriesCashier
{
    std::optional<qint64> id;
    // The sale, for a sale's line.
    std::optional<qint64> saleId;
    // "-" for a line without category.
    std::optional<QString> category;
    // "-" for a line without payment method.
    std::optional<QString> paymentMethod;
    // The name of the user who made the line.
    std::optional<QString> charged;
    QString description = QStringLiteral("-");
    std::optional<QString> operation;
    // Shown exactly as the backend sent it.
    QString amount = QStringLiteral("0.0");
    // The backend sends both flags as the texts "true" and "false".
    std::optional<bool> isSale;
    std::optional<bool> canDelete;
    std::optional<QDateTime> createdAt;

    static EntriesCashier fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<EntriesCashier> entriesCashierFromJsonArray(const QJsonArray &array);

} // namespace pdv
