/*
 * Converts store values to and from JSON and compares them. fromJson builds a value recursively
 * from any JSON value; toJson walks the variant with JsonVisitor, which recurses into StoreList
 * and StoreMap by calling toJson on each element. The two round-trip only for JSON-like kinds:
 * bytes, dates and records come out as null.
 */
#include "store_value.h"

#include <QJsonArray>
#include <QJsonObject>

namespace pdv::storage {

namespace {

struct JsonVisitor
{
    QJsonValue operator()(std::monostate) const { return QJsonValue::Null; }
    QJsonValue operator()(qint64 value) const { return value; }
    QJsonValue operator()(double value) const { return value; }
    QJsonValue operator()(bool value) const { return value; }
    QJsonValue operator()(const QString &value) const { return value; }
    QJsonValue operator()(const QList<qint64> &list) const { return array(list); }
    QJsonValue operator()(const QList<double> &list) const { return array(list); }
    QJsonValue operator()(const QList<bool> &list) const { return array(list); }
    QJsonValue operator()(const QStringList &list) const { return array(list); }
    QJsonValue operator()(const StoreList &list) const
    {
        QJsonArray result;
        for (const StoreValue &element : list)
            result.append(element.toJson());
        return result;
    }
    // Only entries with a text key are written: an entry keyed by an integer, say, is left out,
    // since a JSON object has only text keys.
    QJsonValue operator()(const StoreMap &map) const
    {
        QJsonObject result;
        for (const StoreMapEntry &entry : map) {
            if (const QString *key = entry.key.get<QString>())
                result.insert(*key, entry.value.toJson());
        }
        return result;
    }
    QJsonValue operator()(const QByteArray &) const { return QJsonValue::Null; }
    QJsonValue operator()(const QDateTime &) const { return QJsonValue::Null; }
    QJsonValue operator()(const StoreRecord &) const { return QJsonValue::Null; }

    // Serves the four typed lists; each element converts to a QJsonValue as it is appended.
    template <class List> static QJsonValue array(const List &list)
    {
        QJsonArray result;
        for (const auto &element : list)
            result.append(element);
        return result;
    }
};

} // namespace

StoreValue::StoreValue(StoreList list)
    : m_value(std::move(list))
{}

StoreValue::StoreValue(StoreMap map)
    : m_value(std::move(map))
{}

StoreValue StoreValue::fromJson(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double: {
        // Qt reads every integral JSON number as an integer; keep that kind.
        const QVariant number = json.toVariant();
        // A JSON 3 becomes qint64 3 and 3.5 becomes double 3.5, so an integer read from JSON
        // equals the same integer built in code.
        if (number.typeId() == QMetaType::LongLong)
            return number.toLongLong();
        return json.toDouble();
    }
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Array: {
        StoreList list;
        for (const QJsonValue &element : json.toArray())
            list.push_back(fromJson(element));
        return list;
    }
    case QJsonValue::Object: {
        StoreMap map;
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            map.push_back({it.key(), fromJson(it.value())});
        return map;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    // Null and undefined both give the default value, which holds std::monostate.
    return {};
}

QJsonValue StoreValue::toJson() const
{
    return std::visit(JsonVisitor{}, m_value);
}

bool StoreValue::operator==(const StoreValue &other) const
{
    // Equal only when both hold the same alternative with equal contents: qint64 1 and double 1.0
    // differ, and two records match only when they share one held object.
    return m_value == other.m_value;
}

} // namespace pdv::storage
