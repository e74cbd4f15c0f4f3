/*
 * Implements the field rules the adapters share. The writers turn model values into StoreValue,
 * with an empty optional becoming the null value. The readers first look up the index, treating an
 * absent field and a null one alike. They then either accept the exact kind, convert an allowed
 * other kind, or throw StoreError through wrongKind. Sealed secrets go through the ValueSealer
 * singleton on both sides.
 */
#include "record_fields.h"

#include "app/models/json_reader.h"
#include "services/security/value_sealer.h"
#include "services/storage/store_error.h"

namespace pdv::records {

namespace {

using storage::StoreError;
using storage::StoreList;
using storage::StoreMap;

// Builds the message from the field index and the expected kind. For example, index 3 and "a text"
// give "Record field 3 does not hold a text."
[[noreturn]] void wrongKind(quint8 index, const char *expected)
{
    throw StoreError(QStringLiteral("Record field %1 does not hold %2.")
                         .arg(index)
                         .arg(QLatin1String(expected)));
}

// An absent index and a stored null both return nullptr, so no reader can tell them apart.
const StoreValue *at(const RecordFieldMap &fields, quint8 index)
{
    const auto it = fields.find(index);
    return it == fields.end() || it->second.isNull() ? nullptr : &it->second;
}

// Accepts only the exact kind T with no conversion. For example, the integer 3 read with T as
// double throws rather than giving 3.0.
template <class T>
std::optional<T> plain(const RecordFieldMap &fields, quint8 index, const char *expected)
{
    const StoreValue *value = at(fields, index);
    if (!value)
        return std::nullopt;
    const T *typed = value->get<T>();
    if (!typed)
        wrongKind(index, expected);
    return *typed;
}

// Every key must be a text. Each value is turned into JSON through StoreValue::toJson.
QJsonObject mapWithTextKeys(const StoreValue &value, quint8 index)
{
    const StoreMap *map = value.get<StoreMap>();
    if (!map)
        wrongKind(index, "a list of maps");
    QJsonObject result;
    for (const storage::StoreMapEntry &entry : *map) {
        const QString *key = entry.key.get<QString>();
        if (!key)
            wrongKind(index, "a list of maps with text keys");
        result.insert(*key, entry.value.toJson());
    }
    return result;
}

} // namespace

// An empty optional becomes the null StoreValue, which every reader treats as an empty field.
StoreValue field(const std::optional<qint64> &value)
{
    return value ? StoreValue(*value) : StoreValue();
}

StoreValue field(const std::optional<double> &value)
{
    return value ? StoreValue(*value) : StoreValue();
}

StoreValue field(const std::optional<QString> &value)
{
    return value ? StoreValue(*value) : StoreValue();
}

// Always stores a text value, never null, so the reader's fallback to the model default applies
// only to records missing this field.
StoreValue textField(const QString &value)
{
    return StoreValue(value);
}

StoreValue field(const std::optional<bool> &value)
{
    return value ? StoreValue(*value) : StoreValue();
}

StoreValue field(const std::optional<QDateTime> &value)
{
    return value ? StoreValue(*value) : StoreValue();
}

// Each map is converted separately, so an empty model list is stored as an empty list rather than
// null.
StoreValue field(const QList<QJsonObject> &maps)
{
    StoreList list;
    for (const QJsonObject &map : maps)
        list.push_back(StoreValue::fromJson(map));
    return list;
}

StoreValue field(const QJsonArray &list)
{
    return StoreValue::fromJson(list);
}

// Only a filled value is sealed. An empty one is stored as null and read back as empty.
StoreValue sealedField(const std::optional<QString> &value)
{
    return value ? StoreValue(security::ValueSealer::instance().seal(*value)) : StoreValue();
}

// A byte list is opened; anything else goes through the text rule, so a text in clear is accepted
// and other kinds throw.
std::optional<QString> sealedText(const RecordFieldMap &fields, quint8 index)
{
    const StoreValue *value = at(fields, index);
    if (!value)
        return std::nullopt;
    if (const QByteArray *sealed = value->get<QByteArray>())
        return security::ValueSealer::instance().open(*sealed);
    return text(fields, index);
}

std::optional<qint64> integer(const RecordFieldMap &fields, quint8 index)
{
    return plain<qint64>(fields, index, "an integer");
}

// The integer kind is tried first, then text. Any other non-null kind throws.
std::optional<qint64> integerOrText(const RecordFieldMap &fields, quint8 index)
{
    const StoreValue *value = at(fields, index);
    if (!value)
        return std::nullopt;
    if (const qint64 *number = value->get<qint64>())
        return *number;
    const QString *text = value->get<QString>();
    if (!text)
        wrongKind(index, "an integer or a text");
    bool ok = false;
    // Surrounding spaces are trimmed before converting. For example, " 12 " gives 12, while
    // "12abc" gives an empty result rather than throwing.
    const qint64 number = text->trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<double> real(const RecordFieldMap &fields, quint8 index)
{
    return plain<double>(fields, index, "a real number");
}

// The real kind is checked before the integer kind, so a stored real is never truncated.
std::optional<double> realIntegerOrText(const RecordFieldMap &fields, quint8 index)
{
    const StoreValue *value = at(fields, index);
    if (!value)
        return std::nullopt;
    if (const double *number = value->get<double>())
        return *number;
    if (const qint64 *number = value->get<qint64>())
        return double(*number);
    const QString *text = value->get<QString>();
    if (!text)
        wrongKind(index, "a number or a text");
    return json::decimal(*text);
}

std::optional<QString> text(const RecordFieldMap &fields, quint8 index)
{
    return plain<QString>(fields, index, "a text");
}

std::optional<bool> boolean(const RecordFieldMap &fields, quint8 index)
{
    return plain<bool>(fields, index, "a truth value");
}

// Unlike boolean, this rule also accepts a text, compared case-sensitively with "true".
std::optional<bool> booleanOrText(const RecordFieldMap &fields, quint8 index)
{
    const StoreValue *value = at(fields, index);
    if (!value)
        return std::nullopt;
    if (const bool *flag = value->get<bool>())
        return *flag;
    const QString *text = value->get<QString>();
    if (!text)
        wrongKind(index, "a truth value or a text");
    return *text == QLatin1String("true");
}

std::optional<QDateTime> dateTime(const RecordFieldMap &fields, quint8 index)
{
    return plain<QDateTime>(fields, index, "a date-time");
}

// Fails on null or absent, because at gives nullptr for both. An element that is not a map with
// text keys also throws.
QList<QJsonObject> listOfMaps(const RecordFieldMap &fields, quint8 index)
{
    const StoreValue *value = at(fields, index);
    const StoreList *elements = value ? value->get<StoreList>() : nullptr;
    if (!elements)
        wrongKind(index, "a list of maps");
    QList<QJsonObject> result;
    for (const StoreValue &element : *elements)
        result.append(mapWithTextKeys(element, index));
    return result;
}

// The whole value is converted through toJson, so nested maps and lists come back as JSON. Only an
// array result is accepted.
QJsonArray list(const RecordFieldMap &fields, quint8 index)
{
    const StoreValue *value = at(fields, index);
    if (!value || value->isNull())
        wrongKind(index, "a list");
    const QJsonValue json = value->toJson();
    if (!json.isArray())
        wrongKind(index, "a list");
    return json.toArray();
}

} // namespace pdv::records
