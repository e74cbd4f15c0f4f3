#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace pdv {

// A card brand offered when a payment is taken by credit card.
struct Credit
{
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> imageUrl;

    static Credit fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

// Completes at once; a conversion failure is thrown where the task is awaited.
QCoro::Task<QList<Credit>> creditFromJsonArray(QJsonArray array);

} // namespace pdv
