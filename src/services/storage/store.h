#pragma once

#include "platform/file_lock.h"
#include "store_codec.h"
#include "store_value.h"

#include <QFile>
#include <QFuture>
#include <QObject>
#include <QPromise>

#include <deque>
#include <map>
#include <optional>

namespace pdv::storage {

// A key's value as an open store holds it: in memory, or, for a list of records, only in the
// key's frame on file. A catalogue of tens of thousands of records takes many times its bytes on
// file once decoded, and is read seldom: each read decodes it from the frame anew.
class HeldValue
{
public:
    HeldValue() = default;
    HeldValue(StoreValue value)
        : m_value(std::move(value))
    {}
    static HeldValue inFrame();

    bool isInFrame() const { return m_inFrame; }
    const StoreValue &value() const { return m_value; }

private:
    StoreValue m_value;
    bool m_inFrame = false;
};

// One open store: an append-only file of frames, read whole at open. A read is
// answered from memory, except that a list of records is read from its frame on file; a write
// sets memory at once and appends its frame in the background, one write at a time in the order
// asked, and a list of records leaves memory once its frame is on file.
class Store : public QObject
{
    Q_OBJECT

public:
    static constexpr int compactionMinimum = 60;
    static constexpr double compactionRatio = 0.15;

    ~Store() override;

    QString name() const { return m_name; }
    QString framesPath() const;
    QString compactionPath() const;
    QString lockPath() const;

    // The value last written under key, or null when it was never written.
    StoreValue value(const QString &key) const;
    bool contains(const QString &key) const;

    // The returned future finishes when the frame is on file, or holds the StoreError that
    // failed the write (a StoreFileError when the file did not take it); memory then holds the
    // key's value from before again, unless a later write of the key replaced it meanwhile.
    QFuture<void> put(const QString &key, StoreValue value);

    // Runs the queued writes now.
    void flush();
    // Flushes, then closes the files and releases the lock. Only tests and the end of the
    // process close a store.
    void close();
    bool isOpen() const { return m_file.isOpen(); }

    qsizetype liveKeys() const;
    qsizetype deletedEntries() const { return m_deleted; }

private:
    friend class StoreLayer;

    struct Entry
    {
        HeldValue value;
        quint64 writeNumber = 0; // of the last put of this key
        int pendingWrites = 0;
        // While writes of the key are pending: what the file holds for it, for a revert.
        std::optional<HeldValue> fileValue;
        // The frame on file that holds the key.
        bool onFile = false;
        qint64 offset = 0;
        qint64 length = 0;
    };

    struct PendingWrite
    {
        StoreKey key;
        StoreValue value;
        QByteArray frame;
        quint64 writeNumber;
        QPromise<void> promise;
    };

    Store(const QString &directory, const QString &name, const RecordRegistry &registry);

    void open();
    void restoreFiles();
    void read();
    // The end of the good frames.
    qint64 parse(QByteArrayView bytes);
    void apply(StoreCodec::Frame frame, qint64 offset, qint64 length);
    StoreValue readFrameValue(const Entry &entry) const;

    void scheduleDrain();
    void drain();
    void append(PendingWrite &write);
    bool cutTornTail();
    void revert(const PendingWrite &write);
    bool wantsCompaction() const;
    void compact();
    void copyLiveFrames(QFile &target, std::map<StoreKey, qint64> &newOffsets);

    QString m_directory;
    QString m_name;
    StoreCodec m_codec;
    platform::FileLock m_lock;
    // Reads of values still in their frames read it too, in reads of the store that are const.
    mutable QFile m_file;
    qint64 m_appendPosition = 0;
    // A failed write may have left bytes past the append position that are not yet cut off.
    bool m_tornTail = false;
    std::map<StoreKey, Entry> m_entries;
    qsizetype m_deleted = 0;
    quint64 m_lastWriteNumber = 0;
    std::deque<PendingWrite> m_queue;
    bool m_drainScheduled = false;
};

} // namespace pdv::storage
