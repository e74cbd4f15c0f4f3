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

// One typed value of the store. The alternative held decides the value's byte form. A list is
// written in the form of the element kind it was declared with, so an empty list keeps that
// form too: QByteArray is type 5, QList<qint64> 6, QList<double> 7, QList<bool> 8, QStringList 9,
// and a StoreList (whose kind is not declared, like a JSON array's) is type 10, also when it
// is empty or holds a null.
class StoreValue
{
public:
    using Variant = std::variant<std::monostate, qint64, double, bool, QString, QByteArray,
                                 QList<qint64>, QList<double>, QList<bool>, QStringList, StoreList,
                                 StoreMap, QDateTime, StoreRecord>;

    StoreValue() = default;
    StoreValue(std::nullptr_t);
    StoreValue(int value);
    StoreValue(qint64 value);
    StoreValue(double value);
    StoreValue(bool value);
    StoreValue(const char *text);
    StoreValue(QString text);
    StoreValue(QByteArray bytes);
    StoreValue(QList<qint64> list);
    StoreValue(QList<double> list);
    StoreValue(QList<bool> list);
    StoreValue(QStringList list);
    StoreValue(StoreList list);
    StoreValue(StoreMap map);
    StoreValue(QDateTime dateTime);
    StoreValue(StoreRecord record);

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

// The constructors are defined here, where StoreMapEntry is complete: a constructor may have to
// destroy the variant, and clang instantiates that destructor, std::vector<StoreMapEntry>'s
// among them, where the constructor is defined.
inline StoreValue::StoreValue(std::nullptr_t) {}
inline StoreValue::StoreValue(int value)
    : m_value(qint64(value))
{}
inline StoreValue::StoreValue(qint64 value)
    : m_value(value)
{}
inline StoreValue::StoreValue(double value)
    : m_value(value)
{}
inline StoreValue::StoreValue(bool value)
    : m_value(value)
{}
inline StoreValue::StoreValue(const char *text)
    : m_value(QString::fromUtf8(text))
{}
inline StoreValue::StoreValue(QString text)
    : m_value(std::move(text))
{}
inline StoreValue::StoreValue(QByteArray bytes)
    : m_value(std::move(bytes))
{}
inline StoreValue::StoreValue(QList<qint64> list)
    : m_value(std::move(list))
{}
inline StoreValue::StoreValue(QList<double> list)
    : m_value(std::move(list))
{}
inline StoreValue::StoreValue(QList<bool> list)
    : m_value(std::move(list))
{}
inline StoreValue::StoreValue(QStringList list)
    : m_value(std::move(list))
{}
inline StoreValue::StoreValue(QDateTime dateTime)
    : m_value(std::move(dateTime))
{}
inline StoreValue::StoreValue(StoreRecord record)
    : m_value(std::move(record))
{}

} // namespace pdv::storage
