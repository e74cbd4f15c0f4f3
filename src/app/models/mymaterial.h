#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// A material, a supply the business keeps in stock.
struct Mymaterial
{
    std::optional<qint64> id;
    std::optional<qint64> available;
    std::optional<qint64> minimumQuantity;
    std::optional<QString> name;

    static Mymaterial fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<Mymaterial> mymaterialsFromJsonArray(const QJsonArray &array);

} // namespace pdv
