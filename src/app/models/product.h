#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// A product of the unit's catalogue, as the backend lists it.
struct Product
{
    std::optional<qint64> id;
    // The goods' fiscal origin code (the CF-e item's "Orig").
    std::optional<qint64> originId;
    // The stock quantity; the backend sends it as a text, an integer or a real number.
    std::optional<double> available;
    // Set when the quantity is weighed on the scale at the counter.
    std::optional<bool> captureWeightOnScale;
    std::optional<QString> name;
    // The unit price as the backend's decimal text with a point.
    std::optional<QString> amount;
    std::optional<QString> photos;
    std::optional<QString> cfop;
    std::optional<QString> ncmId;
    std::optional<QString> csosnId;
    std::optional<QString> pisId;
    std::optional<QString> cofinsId;
    // The commercial unit (the CF-e item's "uCom").
    std::optional<QString> unitId;

    static Product fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<Product> productsFromJsonArray(const QJsonArray &array);

} // namespace pdv
