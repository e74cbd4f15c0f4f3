#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace pdv {

// A JSON object written with its keys in the order they are added, as the backend's request
// bodies are given (QJsonObject would sort them).
class OrderedJson
{
public:
    OrderedJson &add(const char *key, const QJsonValue &value);
    // Numbers in full round-trip precision, as plain decimals ("100000", "0.05").
    OrderedJson &add(const char *key, double value);
    OrderedJson &add(const char *key, qint64 value);
    OrderedJson &add(const char *key, int value) { return add(key, qint64(value)); }
    OrderedJson &add(const char *key, const QString &value);
    OrderedJson &add(const char *key, const char *value) = delete;
    OrderedJson &add(const char *key, bool value);
    // Null when empty.
    template <class T> OrderedJson &add(const char *key, const std::optional<T> &value)
    {
        return value ? add(key, *value) : add(key, QJsonValue(QJsonValue::Null));
    }
    // A value already written as JSON text (a nested ordered object or a list of them).
    OrderedJson &addJson(const char *key, const QByteArray &json);

    QByteArray toJson() const { return '{' + m_members + '}'; }

    // A JSON list of already written values.
    static QByteArray list(const QList<QByteArray> &elements);

private:
    QByteArray m_members;
};

} // namespace pdv
