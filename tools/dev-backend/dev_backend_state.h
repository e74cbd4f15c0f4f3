#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pdv::devbackend {

// Everything the demo backend knows, as collections of JSON records keyed by "id". Amounts
// are whole centavos, quantities whole thousandths and times milliseconds since the epoch;
// the routes turn them into the client's forms when they answer.
class DevBackendState
{
public:
    QJsonArray records(const QString &collection) const;
    void setRecords(const QString &collection, const QJsonArray &records);

    std::optional<QJsonObject> find(const QString &collection, qint64 id) const;
    // The records for which keep is true, in their order.
    QList<QJsonObject> select(const QString &collection,
                              const std::function<bool(const QJsonObject &)> &keep) const;
    // Replaces the record with the same "id", or appends it.
    void put(const QString &collection, const QJsonObject &record);
    // A new id for the collection, larger than every id it has handed out.
    qint64 nextId(const QString &collection);
    // A new id for a record of one of collections, which share one id space: larger than every
    // id they hold and than every id handed out under counter.
    qint64 nextId(const QString &counter, const QStringList &collections);

    const QJsonObject &json() const { return m_data; }
    void setJson(const QJsonObject &data) { m_data = data; }

    // Reads a state file written by save(); false when it cannot be read.
    bool load(const QString &path);
    // Replaces the file atomically, so a crash in the middle leaves the last good state.
    bool save(const QString &path) const;

private:
    QJsonObject m_data;
};

} // namespace pdv::devbackend
