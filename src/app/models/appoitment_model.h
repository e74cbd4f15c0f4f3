#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// An appointment, or one entry of an appointment's change history.
struct AppoitmentModel
{
    std::optional<qint64> id;
    std::optional<qint64> customerId;
    std::optional<qint64> professionalId;
    std::optional<qint64> serviceId;
    std::optional<qint64> createdById;
    std::optional<qint64> updatedById;
    std::optional<QString> note;
    // "SCHEDULED", "CONFIRMED" or "CANCELED".
    std::optional<QString> status;
    // The start, end and deletion times stay the texts the backend sent: the screens parse
    // and shift them themselves.
    std::optional<QString> startedAt;
    std::optional<QString> endedAt;
    std::optional<QString> deletedAt;
    std::optional<QString> customerFederalTaxId;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    std::optional<QString> customerEmail;
    // In a history entry: who made the change and the change as an HTML fragment.
    std::optional<QString> userName;
    std::optional<QString> changesToText;
    // Required from the backend; a stored record may still lack it.
    std::optional<QDateTime> createdAt;

    static AppoitmentModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<AppoitmentModel> appointementsFromJsonArray(const QJsonArray &array);

} // namespace pdv
