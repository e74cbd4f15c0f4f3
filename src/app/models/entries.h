#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// One finance entry: a sale's receipt, an expense, a withdrawal or a top-up of a register.
struct Entries
{
    std::optional<qint64> id;
    std::optional<qint64> unitId;
    std::optional<qint64> categoryId;
    std::optional<qint64> createdById;
    // Compared with the open register to tell its entries from those of closed ones.
    std::optional<qint64> cashierId;
    std::optional<qint64> paymentMetodId;
    // The sale, for a sale's entry.
    std::optional<qint64> relatableId;
    // Sent as a decimal text; a text that is not a number leaves it empty.
    std::optional<double> amount;
    std::optional<QString> description;
    std::optional<QString> status;
    std::optional<QString> relatableType;
    // "C" for money in, "D" for money out.
    std::optional<QString> operation;
    // "NDA" marks a manual entry, which has no payment method.
    std::optional<QString> paymentMethodName;
    std::optional<QString> createdByName;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> dueDate;
    std::optional<QDateTime> deletedAt;
    QJsonObject createdBy;

    static Entries fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<Entries> entriesFromJsonArray(const QJsonArray &array);

} // namespace pdv
