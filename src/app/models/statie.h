#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// A state of Brazil, for a customer's address.
struct Statie
{
    std::optional<qint64> id;
    std::optional<QString> shortName;
    std::optional<QString> fullName;

    static Statie fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<Statie> statesFromJsonArray(const QJsonArray &array);

} // namespace pdv
