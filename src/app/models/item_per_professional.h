#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace pdv {

// A report record that only its stored-record form builds; the backend sends none.
struct ItemPerProfessional
{
    std::optional<qint64> total;
    QJsonArray professionals;
    QJsonArray items;
    QJsonArray professionalsTotal;

    QJsonObject toJson() const;
};

} // namespace pdv
