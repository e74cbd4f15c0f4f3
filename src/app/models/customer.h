#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pdv {

// A customer contact as the contact search returns it.
struct Customer
{
    std::optional<qint64> id;
    // The city and state ids; the backend sends each as its object or as the bare id.
    std::optional<qint64> city;
    std::optional<qint64> state;
    std::optional<QString> shortName;
    // Only the first phone number and the first e-mail address are kept: the screens show one
    // of each. The empty text when the backend sends none.
    std::optional<QString> phones;
    std::optional<QString> emails;
    std::optional<QString> zip;
    std::optional<QString> address;
    std::optional<QString> addressNumber;
    // The country's name; sent as its object or as the bare name.
    std::optional<QString> country;
    std::optional<QString> neighborhood;
    std::optional<QString> gender;
    // The birth date as the backend sent it.
    std::optional<QString> birthdate;
    std::optional<QString> complement;
    std::optional<QString> federalTaxId;
    std::optional<QString> channelId;

    static Customer fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

QList<Customer> custumersFromJsonArray(const QJsonArray &array);

} // namespace pdv
