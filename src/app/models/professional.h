#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// A member of the unit's staff (a user of the unit).
struct Professional
{
    std::optional<qint64> id;
    std::optional<QString> name;
    // "PROFESSIONAL" marks those who serve customers.
    std::optional<QString> profile;
    std::optional<QString> avatarUrl;
    std::optional<QString> email;
    std::optional<QString> username;

    static Professional fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<Professional> professionalsFromJsonArray(const QJsonArray &array);

} // namespace pdv
