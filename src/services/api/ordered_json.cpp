#include "ordered_json.h"

#include "services/fiscal/decimal_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace pdv {

namespace {

QByteArray scalarJson(const QJsonValue &value)
{
    // A one-element array is the shortest way to have Qt escape a scalar.
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.sliced(1, text.size() - 2);
}

} // namespace

OrderedJson &OrderedJson::add(const char *key, const QJsonValue &value)
{
    QByteArray json;
    if (value.isObject())
        json = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        json = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else
        json = scalarJson(value);
    return addJson(key, json);
}

OrderedJson &OrderedJson::add(const char *key, double value)
{
    if (!std::isfinite(value))
        return add(key, QJsonValue(QJsonValue::Null));
    // Never in exponent form, which is shorter for round amounts (1e+05 for 100000): an amount
    // goes out in the decimal form the operator typed it in.
    return addJson(key, DecimalText::shortest(value).toLatin1());
}

OrderedJson &OrderedJson::add(const char *key, qint64 value)
{
    return addJson(key, QByteArray::number(value));
}

OrderedJson &OrderedJson::add(const char *key, const QString &value)
{
    return add(key, QJsonValue(value));
}

OrderedJson &OrderedJson::add(const char *key, bool value)
{
    return addJson(key, value ? "true" : "false");
}

OrderedJson &OrderedJson::addJson(const char *key, const QByteArray &json)
{
    if (!m_members.isEmpty())
        m_members += ',';
    m_members += scalarJson(QString::fromUtf8(key)) + ':' + json;
    return *this;
}

QByteArray OrderedJson::list(const QList<QByteArray> &elements)
{
    return '[' + elements.join(',') + ']';
}

} // namespace pdv
