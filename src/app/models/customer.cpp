/*
 * Reads a customer from the contact search's JSON, accepting more than one shape for nested
 * values. innerOrItself handles city, state and country whether they arrive as an object or as a
 * bare value. firstOf keeps only one entry from each of the phone and e-mail arrays. toJson writes
 * every member back as a single flat value under its key.
 */
#include "customer.h"

#include "json_reader.h"

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

// The inner key of the object under key, or the value under key itself when it is no object.
template <class Read>
auto innerOrItself(const QJsonObject &json, QLatin1StringView key, QLatin1StringView innerKey,
                   Read read)
{
    const QJsonValue value = json.value(key);
    // With "city": {"id": 7}, read is applied to the inner object under "id" and gives 7. With
    // "city": 7, read is applied to the outer object under "city". One reader therefore serves
    // both shapes.
    return value.isObject() ? read(value.toObject(), innerKey) : read(json, key);
}

std::optional<QString> firstOf(const QJsonObject &json, QLatin1StringView key,
                               QLatin1StringView innerKey)
{
    const QJsonValue value = json.value(key);
    // A missing key, a value that is not an array and an empty array all give the empty text, not
    // an empty optional. From "phones": [{"number": "123"}, {"number": "456"}] only "123" is kept.
    if (!value.isArray() || value.toArray().isEmpty())
        return QString();
    return json::text(json::elementObject(value.toArray().first()), innerKey);
}

} // namespace

Customer Customer::fromJson(const QJsonObject &json)
{
    Customer customer;
    customer.id = json::integer(json, "id"_L1);
    // json::integer and json::text are passed in as the reader, so innerOrItself returns whatever
    // type that reader returns.
    customer.city = innerOrItself(json, "city"_L1, "id"_L1, json::integer);
    customer.state = innerOrItself(json, "state"_L1, "id"_L1, json::integer);
    customer.shortName = json::text(json, "short_name"_L1);
    customer.phones = firstOf(json, "phones"_L1, "number"_L1);
    customer.emails = firstOf(json, "emails"_L1, "address"_L1);
    customer.zip = json::text(json, "zip"_L1);
    customer.address = json::text(json, "address"_L1);
    customer.addressNumber = json::text(json, "address_number"_L1);
    customer.country = innerOrItself(json, "country"_L1, "name"_L1, json::text);
    customer.neighborhood = json::text(json, "neighborhood"_L1);
    customer.gender = json::text(json, "gender"_L1);
    customer.birthdate = json::text(json, "birthdate"_L1);
    customer.complement = json::text(json, "complement"_L1);
    customer.federalTaxId = json::text(json, "federal_tax_id"_L1);
    customer.channelId = json::text(json, "channel_id"_L1);
    return customer;
}

QJsonObject Customer::toJson() const
{
    return {
        {"id"_L1, json::orNull(id)},
        {"short_name"_L1, json::orNull(shortName)},
        {"phones"_L1, json::orNull(phones)},
        {"emails"_L1, json::orNull(emails)},
        {"zip"_L1, json::orNull(zip)},
        {"address"_L1, json::orNull(address)},
        {"address_number"_L1, json::orNull(addressNumber)},
        {"city"_L1, json::orNull(city)},
        {"country"_L1, json::orNull(country)},
        {"state"_L1, json::orNull(state)},
        {"neighborhood"_L1, json::orNull(neighborhood)},
        {"gender"_L1, json::orNull(gender)},
        {"birthdate"_L1, json::orNull(birthdate)},
        {"complement"_L1, json::orNull(complement)},
        {"federal_tax_id"_L1, json::orNull(federalTaxId)},
        {"channel_id"_L1, json::orNull(channelId)},
    };
}

QList<Customer> custumersFromJsonArray(const QJsonArray &array)
{
    return json::listFromJsonArray<Customer>(array);
}

} // namespace pdv
