#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// A city, for a customer's address.
struct City
{
    std::optional<qint64> id;
    std::optional<QString> name;

    static City fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<City> citiesFromJsonArray(const QJsonArray &array);

} // namespace pdv
