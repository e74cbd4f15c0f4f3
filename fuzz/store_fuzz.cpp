// Reads a store file of any bytes, with the record adapters the program registers and its
// sealing of secrets: the store either refuses it with a StoreError or opens it, answers every
// key, takes a write and closes, and never crashes, hangs or leaks doing so.
#include "fuzz_support.h"
#include "services/storage/store_codec.h"
#include "services/storage/store_error.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

using namespace pdv::storage;
using pdv::fuzzing::folder;

namespace {

const QString storeName = QStringLiteral("fuzz");

// The text keys of the frames that the store read. Store::value asks by text, so the number
// keys a file may hold cannot be asked for.
QStringList textKeys(const QByteArray &bytes, const StoreCodec &codec)
{
    QStringList keys;
    qsizetype offset = 0;
    while (const quint32 length = StoreCodec::checkFrame(bytes, offset)) {
        const StoreCodec::Frame frame =
            codec.decodeFrame(QByteArrayView(bytes).sliced(offset, length));
        if (const QString *key = std::get_if<QString>(&frame.key))
            keys.append(*key);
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

    const QStringList keys = textKeys(bytes, StoreCodec(layer.registry()));
    StoreValue last;
    for (const QString &key : keys) {
        if (!store->contains(key))
            continue; // removed by a later frame
        last = store->value(key);
        last.toJson();
    }
    // Writing a value read from the file back sends it through the encoder, and replacing a
    // key that the file already holds many times over sets off a compaction.
    const QString written = keys.isEmpty() ? storeName : keys.front();
    store->put(written, last);
    store->flush();
    layer.close(storeName);
    return 0;
}
