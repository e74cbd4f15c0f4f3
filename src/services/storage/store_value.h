#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <any>
#include <memory>
#include <variant>
#include <vector>

namespace pdv::storage {

class StoreValue;
struct StoreMapEntry;

using StoreList = std::vector<StoreValue>;
// Entries keep the order they were written in; keys are typed values like any other.
using StoreMap = std::vector<StoreMapEntry>;

// A model record kept in the store. The record adapter registered for the C++ type of the
// held object writes and reads its bytes.
class StoreRecord
{
public:
    template <class T> static StoreRecord of(T record)
    {
        return StoreRecord(std::make_shared<const std::any>(std::move(record)));
    }

    explicit StoreRecord(std::shared_ptr<const std::any> data)
        : m_data(std::move(data))
    {}

    const std::any &data() const { return *m_data; }

    template <class T> const T *as() const { return std::any_cast<T>(m_data.get()); }

    bool operator==(const StoreRecord &other) const { return m_data == other.m_data; }

private:
    std::shared_ptr<const std::any> m_data;
};

// One typed value of the store. The alternative held decides the value's byte form; the typed
// lists keep their element kind even when empty.
class StoreValue
{
public:
    using Variant = std::variant<std::monostate, qint64, double, bool, QString, QByteArray,
                                 QList<qint64>, QList<double>, QList<bool>, QStringList, StoreList,
                                 StoreMap, QDateTime, StoreRecord>;

    StoreValue() = default;
    StoreValue(std::nullptr_t) {}
    StoreValue(int value)
        : m_value(qint64(value))
    {}
    StoreValue(qint64 value)
        : m_value(value)
    {}
    StoreValue(double value)
        : m_value(value)
    {}
    StoreValue(bool value)
        : m_value(value)
    {}
    StoreValue(const char *text)
        : m_value(QString::fromUtf8(text))
    {}
    StoreValue(QString text)
        : m_value(std::move(text))
    {}
    StoreValue(QByteArray bytes)
        : m_value(std::move(bytes))
    {}
    StoreValue(QList<qint64> list)
        : m_value(std::move(list))
    {}
    StoreValue(QList<double> list)
        : m_value(std::move(list))
    {}
    StoreValue(QList<bool> list)
        : m_value(std::move(list))
    {}
    StoreValue(QStringList list)
        : m_value(std::move(list))
    {}
    StoreValue(StoreList list);
    StoreValue(StoreMap map);
    StoreValue(QDateTime dateTime)
        : m_value(std::move(dateTime))
    {}
    StoreValue(StoreRecord record)
        : m_value(std::move(record))
    {}

    // JSON arrays become StoreList and objects StoreMap with text keys, in the object's order.
    static StoreValue fromJson(const QJsonValue &json);
    // The inverse of fromJson for JSON-like values; anything else (records, byte lists, dates)
    // has no JSON form and gives null.
    QJsonValue toJson() const;

    const Variant &variant() const { return m_value; }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }

    template <class T> bool is() const { return std::holds_alternative<T>(m_value); }

    template <class T> const T *get() const { return std::get_if<T>(&m_value); }

    bool operator==(const StoreValue &other) const;

private:
    Variant m_value;
};

struct StoreMapEntry
{
    StoreValue key;
    StoreValue value;

    bool operator==(const StoreMapEntry &other) const = default;
};

} // namespace pdv::storage
