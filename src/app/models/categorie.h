/*
 * Declares the finance category struct, its JSON conversions, and the helper that turns a JSON
 * array into a list of categories.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// A category of finance entries.
struct Categorie
{
    std::optional<qint64> id;
    std::optional<QString> name;

    static Categorie fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<Categorie> categoriesFromJsonArray(const QJsonArray &array);

} // namespace pdv
