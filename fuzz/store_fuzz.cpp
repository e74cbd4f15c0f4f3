// Reads a store file of any bytes, with the record adapters the program registers and its
// sealing of secrets: the store either refuses it with a StoreError or opens it, answers every
// key, takes a write and closes, and never crashes, hangs or leaks doing so.
#include "fuzz_support.h"
#include "services/storage/store_codec.h"
#include "services/storage/store_error.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

using namespace pdv::storage;
using pdv::fuzzing::folder;

namespace {

const QString storeName = QStringLiteral("fuzz");

// The frame the value is written as, or the error that refuses it.
QByteArray written(const StoreCodec &codec, const QString &key, const StoreValue &value)
{
    try {
        return codec.encodeFrame(key, value);
    } catch (const StoreError &error) {
        return error.message().toUtf8();
    }
}

// The text keys of the frames that the store read, each with the bytes of its value as the
// frames give it, decoded one by one: absent for a key a frame removed. Store::value asks by
// text, so the number keys a file may hold cannot be asked for.
std::map<QString, std::optional<QByteArray>> textKeys(const QByteArray &bytes,
                                                      const StoreCodec &codec)
{
    std::map<QString, std::optional<QByteArray>> keys;
    qsizetype offset = 0;
    while (const quint32 length = StoreCodec::checkFrame(bytes, offset)) {
        const StoreCodec::Frame frame =
            codec.decodeFrame(QByteArrayView(bytes).sliced(offset, length));
        if (const QString *key = std::get_if<QString>(&frame.key)) {
            keys[*key] =
                frame.value ? std::optional(written(codec, *key, *frame.value)) : std::nullopt;
        }
        offset += length;
    }
    return keys;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("Cannot write %s", qPrintable(path));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    pdv::fuzzing::makeApplication();
    pdv::fuzzing::setSealingKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    StoreLayer layer;
    pdv::registerRecordAdapters(layer);
    layer.init(folder().path());
    const QString framesPath = folder().filePath(storeName + QStringLiteral(".store"));
    QFile::remove(folder().filePath(storeName + QStringLiteral(".compact")));
    writeFile(framesPath, bytes);

    Store *store = nullptr;
    try {
        store = &layer.open(storeName);
    } catch (const StoreError &) {
        return 0; // a file the store refuses
    }

    // A list of records the store left in its frame at open reads back as decoding the frame
    // reads it.
    const StoreCodec codec(layer.registry());
    const std::map<QString, std::optional<QByteArray>> keys = textKeys(bytes, codec);
    StoreValue last;
    for (const auto &[key, encoded] : keys) {
        if (store->contains(key) != encoded.has_value())
            __builtin_trap();
        if (!encoded)
            continue; // removed by a later frame
        last = store->value(key);
        if (written(codec, key, last) != *encoded)
            __builtin_trap();
        last.toJson();
    }
    // Writing a value read from the file back sends it through the encoder, and replacing a
    // key that the file already holds many times over sets off a compaction.
    store->put(keys.empty() ? storeName : keys.begin()->first, last);
    store->flush();
    layer.close(storeName);
    return 0;
}
