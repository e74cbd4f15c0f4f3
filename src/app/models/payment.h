#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace pdv {

// A payment method the unit accepts.
struct Payment
{
    std::optional<qint64> id;
    std::optional<QString> name;

    static Payment fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

// Completes at once; a conversion failure is thrown where the task is awaited.
QCoro::Task<QList<Payment>> paymentFromJsonArray(QJsonArray array);

} // namespace pdv
