/*
 * Implements the typed readers every model uses. Each reader first turns an absent or null key
 * into an empty result through present, then checks the JSON kind and throws ModelError through
 * wrongKind on a mismatch. The decimal and time readers build on text, so a value that is not a
 * text fails before any parsing. numberText, orNull and arrayOf serve the writing side.
 */
#include "json_reader.h"

#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace pdv::json {

namespace {

[[noreturn]] void wrongKind(QLatin1StringView key, const char *expected)
{
    throw ModelError(
        QStringLiteral("The key \"%1\" does not hold %2.").arg(key).arg(QLatin1String(expected)));
}

// The value at key, or nothing when the key is absent or null.
std::optional<QJsonValue> present(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<qint64> integer(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    const QVariant number = value->toVariant();
    // A JSON number that Qt holds as integral comes back as LongLong, and one with a fraction such
    // as 5.5 comes back as a double and throws here.
    if (number.typeId() != QMetaType::LongLong)
        wrongKind(key, "an integer");
    return number.toLongLong();
}

std::optional<double> real(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isDouble())
        wrongKind(key, "a number");
    return value->toDouble();
}

std::optional<QString> text(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        wrongKind(key, "a text");
    return value->toString();
}

std::optional<bool> boolean(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isBool())
        wrongKind(key, "a truth value");
    return value->toBool();
}

std::optional<QJsonObject> object(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isObject())
        wrongKind(key, "an object");
    return value->toObject();
}

std::optional<QJsonArray> array(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isArray())
        wrongKind(key, "a list");
    return value->toArray();
}

std::optional<double> realFromText(const QJsonObject &object, QLatin1StringView key,
                                   bool emptyWhenNotNumber)
{
    const std::optional<QString> value = text(object, key);
    if (!value)
        return std::nullopt;
    const std::optional<double> number = decimal(*value);
    // With emptyWhenNotNumber, a text such as "abc" returns decimal's empty result instead of
    // throwing; a missing key returns empty either way.
    if (!number && !emptyWhenNotNumber)
        wrongKind(key, "a decimal number");
    return number;
}

QString anyAsText(const QJsonObject &object, QLatin1StringView key)
{
    const auto value = present(object, key);
    // An absent or null key gives the literal text "null", not an empty string.
    if (!value)
        return QStringLiteral("null");
    switch (value->type()) {
    case QJsonValue::String:
        return value->toString();
    case QJsonValue::Bool:
        return value->toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const QVariant number = value->toVariant();
        // Integral numbers print without a fraction, so 3 gives "3"; 2.5 goes through numberText.
        if (number.typeId() == QMetaType::LongLong)
            return QString::number(number.toLongLong());
        return numberText(value->toDouble());
    }
    default:
        // Arrays and objects come out as compact JSON text, for example [1,2].
        return QString::fromUtf8(QJsonDocument(value->isArray() ? QJsonDocument(value->toArray())
                                                                : QJsonDocument(value->toObject()))
                                     .toJson(QJsonDocument::Compact));
    }
}

std::optional<QDateTime> timestamp(const QJsonObject &object, QLatin1StringView key)
{
    const std::optional<QString> value = text(object, key);
    if (!value)
        return std::nullopt;
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})\\.(\\d{3})"));
    const QRegularExpressionMatch match = pattern.match(*value);
    // The parts are read before the match is checked; after a failed match captured gives empty
    // texts, toInt turns them into 0, and the check below throws anyway.
    const auto part = [&match](int n) {
        return match.captured(n).toInt();
    };
    const QDate day(part(1), part(2), part(3));
    const QTime time(part(4), part(5), part(6), part(7));
    // The pattern is anchored only at the start, so a trailing zone designator is ignored; a day
    // 30 in the second month fits the pattern but QDate rejects it.
    if (!match.hasMatch() || !day.isValid() || !time.isValid())
        wrongKind(key, "a time of the form yyyy-MM-ddTHH:mm:ss.SSS");
    return QDateTime(day, time, Qt::LocalTime);
}

std::optional<QDateTime> isoDateTime(const QJsonObject &object, QLatin1StringView key)
{
    const std::optional<QString> value = text(object, key);
    if (!value)
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(*value, Qt::ISODateWithMs);
    if (!parsed.isValid())
        wrongKind(key, "an ISO 8601 time");
    // A text with a zone designator or offset parses to a non-local spec and is turned into UTC; a
    // text without one stays local wall-clock time.
    if (parsed.timeSpec() != Qt::LocalTime)
        parsed = parsed.toUTC();
    return parsed;
}

std::optional<QDateTime> date(const QJsonObject &object, QLatin1StringView key)
{
    const std::optional<QString> value = text(object, key);
    if (!value)
        return std::nullopt;
    const QDate day = QDate::fromString(*value, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        wrongKind(key, "a date of the form yyyy-MM-dd");
    return day.startOfDay();
}

std::optional<double> decimal(const QString &text)
{
    // "1,250" must not pass for 1250: a comma is never a separator in these texts.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    // Surrounding whitespace is trimmed first, so " 10.50 " reads as 10.5; a text that parses to
    // infinity or NaN returns empty.
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QJsonObject elementObject(const QJsonValue &element)
{
    if (!element.isObject())
        throw ModelError(QStringLiteral("A list element is not an object."));
    return element.toObject();
}

QString numberText(double value)
{
    // Whole values below 1e15 in magnitude keep one decimal, so 7 gives "7.0"; larger or
    // fractional values take the shortest fixed form from to_chars, so 0.1 gives "0.1".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(value, 'f', 1);
    // The fixed form of the smallest subnormal double needs a little over 320 characters, so 400
    // is enough for to_chars in every case.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QJsonValue orNull(const std::optional<QDateTime> &value)
{
    // Times are written in ISO form with milliseconds, which isoDateTime can read back.
    return value ? QJsonValue(value->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
}

QJsonArray arrayOf(const QList<QJsonObject> &maps)
{
    QJsonArray array;
    for (const QJsonObject &map : maps)
        array.append(map);
    return array;
}

} // namespace pdv::json
