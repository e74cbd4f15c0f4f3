#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// A service of the unit's catalogue, as the backend lists it.
struct Service
{
    std::optional<qint64> id;
    std::optional<qint64> available;
    std::optional<qint64> courtesyId;
    std::optional<QString> name;
    std::optional<QString> amount;
    // A text here, while a product's origin is an integer: the backend sends them so.
    std::optional<QString> originId;
    std::optional<QString> photoUrl;
    std::optional<QString> cfop;
    std::optional<QString> ncm;
    std::optional<QString> csosnId;
    std::optional<QString> pisId;
    std::optional<QString> cofinsId;
    std::optional<QString> measurementId;

    static Service fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<Service> servicesFromJsonArray(const QJsonArray &array);

} // namespace pdv
