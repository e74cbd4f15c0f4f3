#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace pdv {

// A channel through which a customer came; only its record form exists.
struct Channel
{
    std::optional<qint64> id;
    std::optional<QString> name;

    QJsonObject toJson() const;
};

} // namespace pdv
