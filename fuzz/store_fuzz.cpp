// Reads a store file of any bytes, with the record adapters the program registers and its
// sealing of secrets: the store either refuses it with a StoreError or opens it, answers every
// key with the value its last frame holds, takes a write and closes, and never crashes, hangs or
// leaks doing so. The target writes the checksum of every whole frame of the input before the
// store reads it, so that the fuzzer's frames reach the value decoder; a wrong checksum is a
// case of the codec's own tests.
#include "fuzz_support.h"
#include "services/storage/store_codec.h"
#include "services/storage/store_error.h"

#include <QFile>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <sodium.h>

using namespace pdv::storage;
using pdv::fuzzing::folder;

namespace {

const QString storeName = QStringLiteral("fuzz");

// libsodium's random source for the run: a counter that starts again before every encoding.
// A secret is sealed with a fresh nonce each time it is written, so two writes of one value
// differ; with the same nonces they are the same bytes exactly when the values are the same.
quint64 nonceCounter = 0;

void counterBytes(void *const buffer, const size_t size)
{
    auto *bytes = static_cast<unsigned char *>(buffer);
    for (size_t i = 0; i < size; ++i) {
        const quint64 word = nonceCounter++;
        bytes[i] = static_cast<unsigned char>(word ^ (word >> 8));
    }
}

uint32_t counterWord()
{
    uint32_t word = 0;
    counterBytes(&word, sizeof word);
    return word;
}

const char *counterName()
{
    return "fuzz counter";
}

randombytes_implementation counterSource = {counterName, counterWord,  nullptr,
                                            nullptr,     counterBytes, nullptr};

// The frame the value is written as, or the error that refuses it.
QByteArray written(const StoreCodec &codec, const QString &key, const StoreValue &value)
{
    nonceCounter = 0;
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

// The bytes with the checksum of each whole frame written over its last four bytes; a tail that
// is no whole frame stays as it is.
QByteArray withChecksums(QByteArray bytes)
{
    qsizetype offset = 0;
    while (bytes.size() - offset >= 4) {
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + offset);
        if (length < StoreCodec::minFrameLength || qint64(length) > bytes.size() - offset)
            break;
        const quint32 sum = crc32(QByteArrayView(bytes).sliced(offset, length - 4));
        qToLittleEndian(sum, bytes.data() + offset + length - 4);
        offset += length;
    }
    return bytes;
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
    // Before the sealer starts libsodium, which takes its random source once.
    randombytes_set_implementation(&counterSource);
    pdv::fuzzing::makeApplication();
    pdv::fuzzing::setSealingKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        withChecksums(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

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

    // Every key reads back as decoding its last frame reads it: the same value, so the same
    // bytes when both are written with the same nonces. A list of records the store left in
    // its frame at open is included.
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
