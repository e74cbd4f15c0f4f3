/*
 * Holds the backend's data as one JSON object of named collections, each an array of records
 * identified by "id", plus a "counters" object. Reads copy a collection's array out, and writes
 * put the whole array back. nextId keeps counters ahead of the ids already stored. load and save
 * move the object to and from a file, and save goes through QSaveFile.
 */
#include "dev_backend_state.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace pdv::devbackend {

namespace {

using namespace Qt::Literals::StringLiterals;

qint64 idOf(const QJsonObject &record)
{
    // A missing or non-integer id reads as 0.
    return record.value("id"_L1).toInteger();
}

} // namespace

QJsonArray DevBackendState::records(const QString &collection) const
{
    return m_data.value(collection).toArray();
}

void DevBackendState::setRecords(const QString &collection, const QJsonArray &records)
{
    m_data.insert(collection, records);
}

std::optional<QJsonObject> DevBackendState::find(const QString &collection, qint64 id) const
{
    // The scan is linear, and the first record with the id wins when ids repeat.
    for (const QJsonValue &record : records(collection)) {
        if (idOf(record.toObject()) == id)
            return record.toObject();
    }
    return std::nullopt;
}

QList<QJsonObject>
DevBackendState::select(const QString &collection,
                        const std::function<bool(const QJsonObject &)> &keep) const
{
    QList<QJsonObject> kept;
    for (const QJsonValue &record : records(collection)) {
        if (keep(record.toObject()))
            kept.append(record.toObject());
    }
    return kept;
}

void DevBackendState::put(const QString &collection, const QJsonObject &record)
{
    // The first record with the same id is replaced, otherwise the record is appended; two records
    // without an id both match id 0.
    QJsonArray list = records(collection);
    for (qsizetype index = 0; index < list.size(); ++index) {
        if (idOf(list.at(index).toObject()) == idOf(record)) {
            list.replace(index, record);
            setRecords(collection, list);
            return;
        }
    }
    list.append(record);
    setRecords(collection, list);
}

qint64 DevBackendState::nextId(const QString &collection)
{
    // The collection's own name serves as its counter key.
    return nextId(collection, {collection});
}

qint64 DevBackendState::nextId(const QString &counter, const QStringList &collections)
{
    QJsonObject counters = m_data.value("counters"_L1).toObject();
    // The counter starts at 1 and is raised past the highest id in each listed collection. For
    // example, with a stored counter of 5 and a top id of 9, the call returns 10 and stores 11.
    qint64 next = counters.value(counter).toInteger(1);
    for (const QString &collection : collections) {
        for (const QJsonValue &record : records(collection))
            next = std::max(next, idOf(record.toObject()) + 1);
    }
    counters.insert(counter, next + 1);
    m_data.insert("counters"_L1, counters);
    return next;
}

bool DevBackendState::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // An invalid parse or a non-object top level returns false before m_data is touched.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    m_data = document.object();
    return true;
}

bool DevBackendState::save(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(m_data).toJson(QJsonDocument::Indented));
    // The target file is replaced only when commit succeeds; otherwise the previous file stays.
    return file.commit();
}

} // namespace pdv::devbackend
