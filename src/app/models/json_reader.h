#pragma once

#include "blocks_on_pool.h"
#include "model_error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The kind tests every model applies to the keys it reads. An absent key or a JSON null gives
// an empty field; a value of another kind throws ModelError.
namespace pdv::json {

// A JSON number with an integral value (Qt reads 5.0 as an integer too; 5.5 fails).
std::optional<qint64> integer(const QJsonObject &object, QLatin1StringView key);
// Any JSON number.
std::optional<double> real(const QJsonObject &object, QLatin1StringView key);
std::optional<QString> text(const QJsonObject &object, QLatin1StringView key);
std::optional<bool> boolean(const QJsonObject &object, QLatin1StringView key);
std::optional<QJsonObject> object(const QJsonObject &object, QLatin1StringView key);
std::optional<QJsonArray> array(const QJsonObject &object, QLatin1StringView key);

// A text holding a decimal number with a point ("10.50"); a JSON number fails. With
// emptyWhenNotNumber a text that is not a number gives an empty field, otherwise it fails.
std::optional<double> realFromText(const QJsonObject &object, QLatin1StringView key,
                                   bool emptyWhenNotNumber);

// A decimal number with a point and no grouping ("10.50"), or nothing.
std::optional<double> decimal(const QString &text);

// An amount that arrives as a decimal text: 0 when absent or null, a failure when it is not a
// text holding a number.
inline double amountOrZero(const QJsonObject &object, QLatin1StringView key)
{
    return realFromText(object, key, false).value_or(0.0);
}

// Whatever the key holds, as text: a text as it is, a number as its shortest decimal text,
// a truth value as "true" or "false", an absent or null value as "null".
QString anyAsText(const QJsonObject &object, QLatin1StringView key);

// The backend's timestamp "yyyy-MM-ddTHH:mm:ss.SSS" followed by anything (a zone designator
// is not applied): the date and time are read as local wall-clock time. Not a text, or a text
// that does not fit, fails.
std::optional<QDateTime> timestamp(const QJsonObject &object, QLatin1StringView key);
// An ISO 8601 text: with a zone designator or offset the instant in UTC, without one local
// time. A text the parse rejects fails.
std::optional<QDateTime> isoDateTime(const QJsonObject &object, QLatin1StringView key);
// A date "yyyy-MM-dd" as local midnight.
std::optional<QDateTime> date(const QJsonObject &object, QLatin1StringView key);

// Throws ModelError naming the key when a required field came out empty.
template <class T> T required(std::optional<T> value, QLatin1StringView key)
{
    if (!value)
        throw ModelError(QStringLiteral("The key \"%1\" is missing.").arg(key));
    return *std::move(value);
}

// The element as a JSON object; anything else fails.
QJsonObject elementObject(const QJsonValue &element);

// Converts every element of a JSON array of objects with Model::fromJson, in order.
template <class Model> QList<Model> listFromJsonArray(const QJsonArray &array)
{
    QList<Model> result;
    result.reserve(array.size());
    for (const QJsonValue &element : array)
        result.append(Model::fromJson(elementObject(element)));
    return result;
}

// As listFromJsonArray, with blocks of elements converted on the pool's threads as well: for
// the lists of thousands that a sign-in loads. The list is the same, and so is its failure,
// that of the first element in order that fails. Model::fromJson must read nothing but the
// object it is given.
template <class Model> QList<Model> listFromJsonArrayInBlocks(const QJsonArray &array)
{
    constexpr qsizetype blockSize = 250;
    QList<Model> result(array.size());
    Model *models = result.data();
    runInBlocksOnPool(array.size(), blockSize, [&](qsizetype begin, qsizetype end) {
        for (qsizetype at = begin; at < end; ++at)
            models[at] = Model::fromJson(elementObject(array.at(at)));
    });
    return result;
}

// The shortest decimal text that reads back as the same double, never with an exponent.
QString numberText(double value);

// Writing side of toJson: an empty field becomes JSON null.
template <class T> QJsonValue orNull(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
QJsonValue orNull(const std::optional<QDateTime> &value);
// A list of maps as the JSON array of its elements.
QJsonArray arrayOf(const QList<QJsonObject> &maps);

} // namespace pdv::json
