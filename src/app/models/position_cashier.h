#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// The position of one register: its amounts by kind, its totals by payment method and its
// times, all as the backend's texts.
struct PositionCashier
{
    std::optional<qint64> id;
    // Expenses.
    std::optional<QString> outgoing;
    // Withdrawals.
    QString pickup = QStringLiteral("0.0");
    // Top-ups.
    std::optional<QString> complement;
    std::optional<QString> startAmount;
    // The name of the user who opened the register.
    std::optional<QString> openedBy;
    // The sales total; the backend has sent it both as a number and as a text.
    QString total = QStringLiteral("null");
    // The closing amount as the register details show it.
    QString endAmount = QStringLiteral("0.0");
    QString deposit = QStringLiteral("0.0");
    std::optional<QString> note;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> closedAt;
    // The closing amount as the position dialog shows it and hands to the closing.
    QString closing = QStringLiteral("0.0");
    // One map per payment method ("name", "total").
    QList<QJsonObject> payments;

    static PositionCashier fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

// The position request wraps its single payload object in a one-element array.
QList<PositionCashier> positionFromJsonArray(const QJsonArray &array);

} // namespace pdv
