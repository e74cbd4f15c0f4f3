/*
 * Keeps an append-only file of key-value frames and an in-memory map from each key to its value
 * and the place of its last frame. open takes a lock file, deals with any left-over compaction
 * file, then parses every frame, cuts off a damaged tail and counts superseded frames as deleted.
 * put changes memory at once and queues the encoded frame. A zero-delay timer, flush or close
 * drains the queue, appending each frame and finishing its promise, or else reverting memory and
 * failing the promise. When deleted frames outweigh live keys, compact copies the live frames to a
 * new file and renames it over the old one.
 */
#include "store.h"

#include "platform/disk_sync.h"
#include "store_error.h"

#include <QDir>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace pdv::storage {

namespace {

constexpr qint64 copyBlockSize = 64000;

void consoleLine(const char *text)
{
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

template <class Exception>
QFuture<void> failedWrite(QPromise<void> &promise, const Exception &error)
{
    QFuture<void> future = promise.future();
    // The future exists before start, so the failed future returned already holds the exception,
    // and put can refuse a write through the same QFuture as a real one.
    promise.start();
    promise.setException(std::make_exception_ptr(error));
    promise.finish();
    return future;
}

// The values that are read from their frames rather than held: lists of records and nulls.
bool isListOfRecords(const StoreValue &value)
{
    const StoreList *list = value.get<StoreList>();
    if (!list)
        return false;
    // A list counts only if it holds at least one record and otherwise only nulls. An empty list
    // or a list of nulls stays in memory.
    bool hasRecord = false;
    for (const StoreValue &element : *list) {
        if (element.is<StoreRecord>())
            hasRecord = true;
        else if (!element.isNull())
            return false;
    }
    return hasRecord;
}

bool moveReplacing(const QString &from, const QString &to)
{
    std::error_code error;
    // std::filesystem::rename replaces an existing target, which QFile::rename does not. The
    // error_code form reports failure instead of throwing.
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), error);
    return !error;
}

} // namespace

HeldValue HeldValue::inFrame()
{
    HeldValue held;
    held.m_inFrame = true;
    return held;
}

Store::Store(const QString &directory, const QString &name, const RecordRegistry &registry)
    : m_directory(directory)
    , m_name(name.toLower())
    , m_codec(registry)
{}

Store::~Store()
{
    // close appends any queued writes before the file shuts.
    close();
}

QString Store::framesPath() const
{
    return QDir(m_directory).filePath(m_name + QStringLiteral(".store"));
}

QString Store::compactionPath() const
{
    return QDir(m_directory).filePath(m_name + QStringLiteral(".compact"));
}

QString Store::lockPath() const
{
    return QDir(m_directory).filePath(m_name + QStringLiteral(".lock"));
}

void Store::open()
{
    // The lock comes first: the clean-up of a left-over compaction file below must never
    // touch the files of a store that another program has open.
    switch (m_lock.lock(lockPath())) {
    case platform::FileLock::Result::Locked:
        break;
    case platform::FileLock::Result::HeldElsewhere:
        throw StoreError(
            QStringLiteral("The store file %1 is in use by another program.").arg(framesPath()));
    case platform::FileLock::Result::Failed:
        throw StoreError(QStringLiteral("Could not lock the store file %1: %2.")
                             .arg(framesPath(), m_lock.errorString()));
    }
    restoreFiles();
    m_file.setFileName(framesPath());
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        const QString reason = m_file.errorString();
        // Every failure path releases the lock, so a later open can try again.
        m_lock.unlock();
        throw StoreError(
            QStringLiteral("Could not open the store file %1: %2.").arg(framesPath(), reason));
    }
    try {
        read();
    } catch (const StoreError &error) {
        m_file.close();
        m_lock.unlock();
        throw StoreError(QStringLiteral("Could not read the store file %1: %2")
                             .arg(framesPath(), error.message()));
    }
}

void Store::restoreFiles()
{
    const bool framesExist = QFile::exists(framesPath());
    const bool compactionExists = QFile::exists(compactionPath());
    if (framesExist && compactionExists) {
        // A compaction that never reached its rename: the frames file is whole.
        QFile::remove(compactionPath());
    } else if (compactionExists) {
        // Only the compaction file is there. It was synced before its rename began, so it becomes
        // the frames file, and the directory sync keeps that rename.
        consoleLine("Restoring compacted file.");
        if (!moveReplacing(compactionPath(), framesPath()))
            throw StoreError(
                QStringLiteral("Could not restore the store file %1.").arg(framesPath()));
        platform::syncDirectory(m_directory);
    }
}

void Store::read()
{
    // Mapped rather than read into memory: copying the file costs a fault of a fresh page for
    // every 4 KiB, and at a program's start that is most of what the open takes. The mapping
    // is gone before the file is changed.
    const qint64 size = m_file.size();
    // An empty file is not mapped. If mapping fails, the whole file is read instead.
    uchar *mapped = size > 0 ? m_file.map(0, size) : nullptr;
    const QByteArray copy = size > 0 && !mapped ? m_file.readAll() : QByteArray();
    const QByteArrayView bytes = mapped
                                     // A mapping that succeeded fits in the address space.
                                     ? QByteArrayView(reinterpret_cast<const char *>(mapped),
                                                      static_cast<qsizetype>(size))
                                     : QByteArrayView(copy);
    qint64 good = 0;
    {
        // The guard unmaps even when parse throws, and always before resize below changes the
        // file.
        const auto unmap = qScopeGuard([&] {
            if (mapped)
                m_file.unmap(mapped);
        });
        good = parse(bytes);
    }
    // With frames ending at 900 in a 1000-byte file, good is 900 and the last 100 bytes are cut,
    // so the next append starts on a frame boundary.
    if (good < bytes.size()) {
        consoleLine("Recovering corrupted store.");
        if (!m_file.resize(good)) {
            throw StoreError(
                QStringLiteral("the damaged end cannot be cut off (%1)").arg(m_file.errorString()));
        }
    }
    m_appendPosition = good;
}

qint64 Store::parse(QByteArrayView bytes)
{
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        // A frame that checks lies inside the bytes, so its length fits their size type.
        const auto length = qsizetype(StoreCodec::checkFrame(bytes, offset));
        // checkFrame returns 0 for an incomplete or damaged frame. Parsing stops there, and
        // everything after it counts as damaged, whole frames included.
        if (length == 0)
            break;
        // checkValueOfFrame can throw StoreError, which open reports as an unreadable file.
        apply(m_codec.checkValueOfFrame(bytes.sliced(offset, length)), offset, length);
        offset += length;
    }
    return offset;
}

void Store::apply(StoreCodec::Frame frame, qint64 offset, qint64 length)
{
    // One search of the keys per frame: at open this runs for every frame of the file.
    auto it = m_entries.lower_bound(frame.key);
    const bool known = it != m_entries.end() && it->first == frame.key;
    // The key's earlier frame is superseded, so it counts as deleted.
    if (known)
        ++m_deleted;
    // A frame with neither a value nor an undecoded mark removes the key from memory. The removal
    // frame itself is not counted as deleted.
    if (!frame.value && !frame.undecoded) {
        if (known)
            m_entries.erase(it);
        return;
    }
    if (!known)
        it = m_entries.emplace_hint(it, std::move(frame.key), Entry());
    Entry &entry = it->second;
    // An undecoded frame keeps only its place, and value reads it back from the file when asked.
    entry.value = frame.undecoded ? HeldValue::inFrame() : HeldValue(std::move(*frame.value));
    entry.onFile = true;
    entry.offset = offset;
    entry.length = length;
}

StoreValue Store::value(const QString &key) const
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return {};
    const Entry &entry = it->second;
    return entry.value.isInFrame() ? readFrameValue(entry) : entry.value.value();
}

StoreValue Store::readFrameValue(const Entry &entry) const
{
    // The frame was whole and its value good at open; only a change of the file by another
    // program since would show here.
    const auto unreadable = [&](const QString &reason) {
        std::fprintf(stderr, "The stored value at %lld of %s cannot be read: %s\n",
                     static_cast<long long>(entry.offset), qPrintable(framesPath()),
                     qPrintable(reason));
        std::fflush(stderr);
        return StoreValue();
    };
    const QByteArray frame = m_file.seek(entry.offset) ? m_file.read(entry.length) : QByteArray();
    // The read must return the whole length, and those bytes must still check as one frame of
    // exactly that length.
    if (frame.size() != entry.length || StoreCodec::checkFrame(frame, 0) != entry.length)
        return unreadable(QStringLiteral("the frame is no longer on file"));
    try {
        return m_codec.decodeFrame(frame).value.value_or(StoreValue());
    } catch (const StoreError &error) {
        return unreadable(error.message());
    }
}

bool Store::contains(const QString &key) const
{
    return m_entries.contains(key);
}

qsizetype Store::liveKeys() const
{
    // Only entries with a frame on file count. A key that was put but not yet appended is not
    // live.
    return std::count_if(m_entries.begin(), m_entries.end(),
                         [](const auto &item) { return item.second.onFile; });
}

QFuture<void> Store::put(const QString &key, StoreValue value)
{
    QPromise<void> promise;
    if (!isOpen())
        return failedWrite(promise,
                           StoreError(QStringLiteral("The store %1 is closed.").arg(m_name)));
    QByteArray frame;
    try {
        frame = m_codec.encodeFrame(key, value);
    } catch (const StoreError &error) {
        // A value the store cannot write never shows in memory either.
        return failedWrite(promise, error);
    }
    Entry &entry = m_entries[key];
    // Before the first pending write of a key, its value on file is saved in fileValue for a
    // failed write to restore. Puts made while writes are pending leave it as it is.
    if (entry.pendingWrites++ == 0 && entry.onFile)
        entry.fileValue = std::move(entry.value);
    // The value is copied because the original moves into the queue below.
    entry.value = value;
    // The number marks the newest put of the key, so that revert can tell whether a failing write
    // is the last one.
    entry.writeNumber = ++m_lastWriteNumber;
    QFuture<void> future = promise.future();
    promise.start();
    m_queue.push_back(
        {key, std::move(value), std::move(frame), entry.writeNumber, std::move(promise)});
    scheduleDrain();
    return future;
}

void Store::scheduleDrain()
{
    if (m_drainScheduled)
        return;
    m_drainScheduled = true;
    QTimer::singleShot(0, this, &Store::drain);
}

void Store::flush()
{
    drain();
}

void Store::drain()
{
    // Clearing the flag first lets any later put schedule another drain.
    m_drainScheduled = false;
    while (!m_queue.empty()) {
        PendingWrite write = std::move(m_queue.front());
        m_queue.pop_front();
        append(write);
    }
}

void Store::append(PendingWrite &write)
{
    const auto fail = [&](const QString &reason) {
        revert(write);
        write.promise.setException(std::make_exception_ptr(
            StoreFileError(QStringLiteral("Could not write %1 to the store file %2: %3")
                               .arg(keyText(write.key), framesPath(), reason))));
        write.promise.finish();
    };
    if (!isOpen())
        return fail(QStringLiteral("the file is not open"));
    // A tail left by an earlier short write is cut before this frame goes on. While it cannot be
    // cut, every append fails.
    if (!cutTornTail())
        return fail(m_file.errorString());
    const qint64 written = m_file.seek(m_appendPosition) ? m_file.write(write.frame) : -1;
    if (written != write.frame.size()) {
        const QString reason = m_file.errorString();
        // A 40-byte frame of which only 25 bytes were written leaves 25 stray bytes past
        // m_appendPosition. The flag makes them be cut now, or else before the next append.
        m_tornTail = true;
        cutTornTail();
        return fail(reason);
    }

    Entry &entry = m_entries[write.key];
    // The key's earlier frame on file is superseded, so it counts as deleted.
    if (entry.onFile)
        ++m_deleted;
    entry.onFile = true;
    // Another put of this key is still queued, and memory already holds its newer value, so the
    // value just written becomes the one to fall back to.
    if (--entry.pendingWrites > 0) {
        entry.fileValue = std::move(write.value);
    } else {
        entry.fileValue.reset();
        // With nothing pending, a list of records leaves memory and is read from its frame when
        // asked for.
        if (isListOfRecords(entry.value.value()))
            entry.value = HeldValue::inFrame();
    }
    entry.offset = m_appendPosition;
    entry.length = write.frame.size();
    m_appendPosition += write.frame.size();
    write.promise.finish();

    // Compaction runs inside the drain, after this frame's offset is recorded, so the offset moves
    // with the other live frames.
    if (wantsCompaction())
        compact();
}

bool Store::cutTornTail()
{
    // The file is cut back to the last good end. The flag stays set when resize fails.
    if (m_tornTail && m_file.resize(m_appendPosition))
        m_tornTail = false;
    return !m_tornTail;
}

void Store::revert(const PendingWrite &write)
{
    const auto it = m_entries.find(write.key);
    // put created this entry, and only a revert of the key's last write erases it.
    Entry &entry = it->second;
    --entry.pendingWrites;
    if (entry.writeNumber != write.writeNumber)
        return; // a later write of the key holds the newer value
    // The last write of the key: none is pending any more, and memory goes back to the file.
    if (!entry.onFile) {
        // A key that never reached the file goes away again, for example a new key whose only
        // append failed.
        m_entries.erase(it);
        return;
    }
    // fileValue holds what put saved before the first pending write of the key.
    entry.value = std::move(*entry.fileValue);
    entry.fileValue.reset();
}

bool Store::wantsCompaction() const
{
    // Compaction never runs at or below the minimum count of deleted frames. Above it, no live
    // keys at all is enough to trigger it.
    if (m_deleted <= compactionMinimum)
        return false;
    const qsizetype live = liveKeys();
    // For example, 30 deleted frames over 10 live keys give a ratio of 3, which is compared with
    // compactionRatio.
    return live == 0 || double(m_deleted) / double(live) > compactionRatio;
}

void Store::compact()
{
    QFile target(compactionPath());
    std::map<StoreKey, qint64> newOffsets;
    try {
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw StoreError(target.errorString());
        copyLiveFrames(target, newOffsets);
        // The new file must be on disk before it replaces the old one, or a power cut could
        // leave less than was there.
        if (!platform::syncFile(target))
            throw StoreError(target.errorString());
        target.close();
        // The frames file is closed before the rename replaces it. If the rename fails, it is
        // reopened so that appends go on against the old file.
        m_file.close();
        if (!moveReplacing(compactionPath(), framesPath())) {
            if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
                consoleLine("Could not reopen the store file.");
            throw StoreError(QStringLiteral("the compacted file cannot replace the frames file"));
        }
    } catch (const StoreError &error) {
        // On any failure the old frames file stays and the partial copy is removed. The offsets
        // and the deleted count are unchanged, so the next append tries again.
        target.close();
        QFile::remove(compactionPath());
        std::fprintf(stderr, "Could not compact store: %s\n", qPrintable(error.message()));
        std::fflush(stderr);
        return;
    }
    // The directory sync makes the rename itself survive a power cut.
    platform::syncDirectory(m_directory);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        std::fprintf(stderr, "Could not reopen the store file %s: %s\n", qPrintable(framesPath()),
                     qPrintable(m_file.errorString()));
        std::fflush(stderr);
    }
    // copyLiveFrames gave an offset to every key with a frame on file, so at() finds each one.
    for (auto &[key, entry] : m_entries) {
        if (entry.onFile)
            entry.offset = newOffsets.at(key);
    }
    // If the reopen failed, the append position is 0, and later appends fail with "the file is not
    // open".
    m_appendPosition = m_file.isOpen() ? m_file.size() : 0;
    m_deleted = 0;
}

void Store::copyLiveFrames(QFile &target, std::map<StoreKey, qint64> &newOffsets)
{
    // Sorted by offset, so the old file is read front to back in large blocks.
    std::vector<std::pair<qint64, const std::pair<const StoreKey, Entry> *>> live;
    for (const auto &item : m_entries) {
        if (item.second.onFile)
            live.emplace_back(item.second.offset, &item);
    }
    std::sort(live.begin(), live.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });

    QByteArray block;
    qint64 blockStart = 0;
    QByteArray output;
    output.reserve(copyBlockSize);
    qint64 written = 0;
    for (const auto &[offset, item] : live) {
        const qint64 length = item->second.length;
        // A new block is read only when the frame does not lie wholly inside the current one. A
        // frame longer than copyBlockSize gets a block of its own length. With a 64000-byte block
        // from 0, a 50-byte frame at 63990 overruns it, so reading starts again at 63990.
        if (offset < blockStart || offset + length > blockStart + block.size()) {
            if (!m_file.seek(offset))
                throw StoreError(m_file.errorString());
            block = m_file.read(std::max(copyBlockSize, length));
            blockStart = offset;
            if (block.size() < length)
                throw StoreError(QStringLiteral("Unexpected EOF."));
        }
        // The frame's new offset is the bytes already written plus those buffered.
        newOffsets.emplace(item->first, written + output.size());
        // The frame lies inside the block read, so its place there fits the block's size type.
        output.append(
            QByteArrayView(block).sliced(qsizetype(offset - blockStart), qsizetype(length)));
        if (output.size() >= copyBlockSize) {
            if (target.write(output) != output.size())
                throw StoreError(target.errorString());
            written += output.size();
            output.clear();
        }
    }
    // Whatever is left in the buffer, less than a block, is written last.
    if (!output.isEmpty() && target.write(output) != output.size())
        throw StoreError(target.errorString());
}

void Store::close()
{
    // Queued writes are appended before the file closes, so no queued put is dropped.
    if (isOpen())
        flush();
    m_file.close();
    m_lock.unlock();
}

} // namespace pdv::storage
