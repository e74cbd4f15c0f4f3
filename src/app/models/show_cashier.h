#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// A register summary. Nothing reads it from the backend: only its record adapter builds it.
struct ShowCashier
{
    // The values the summary is built from, named so that the three amounts cannot be
    // swapped by position.
    struct Values
    {
        QList<QJsonObject> cashier;
        std::optional<QString> complements;
        std::optional<QString> debits;
        QList<QJsonObject> payments;
        std::optional<QString> pickups;
    };

    explicit ShowCashier(Values values);

    std::optional<QString> debits;
    // Top-ups.
    std::optional<QString> complements;
    // Withdrawals.
    std::optional<QString> pickups;
    // Never set: neither a backend answer nor a stored record carries them.
    QJsonValue createdAt;
    QJsonValue updatedAt;
    // Register rows.
    QList<QJsonObject> cashier;
    // Totals by payment method.
    QList<QJsonObject> payments;

    QJsonObject toJson() const;
};

} // namespace pdv
