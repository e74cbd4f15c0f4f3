// Writes the seed files of store_fuzz with the real store: small stores that hold every kind
// of value, records, and enough replaced frames for one more write to compact the file.
//   store_fuzz_corpus DIR
#include "services/storage/store_codec.h"
#include "services/storage/store_error.h"
#include "services/storage/store_layer.h"
#include "support/test_records.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace pdv::storage;
using pdv::testing::Pet;

namespace {

// Fills one store with a key for each kind of value written here: null, scalars, text with
// non-ASCII letters, raw bytes, typed lists, date-times and a nested map. The seed then reaches
// each of these branches of the value decoder.
void writeKinds(Store &store)
{
    store.put(QStringLiteral("null"), StoreValue());
    store.put(QStringLiteral("cashierID"), StoreValue(-1));
    store.put(QStringLiteral("double"), StoreValue(3.25));
    store.put(QStringLiteral("bool"), StoreValue(true));
    store.put(QStringLiteral("text"), StoreValue(QStringLiteral("Cartão de Crédito")));
    store.put(QStringLiteral("bytes"), StoreValue(QByteArray("\x00\xff\x10", 3)));
    store.put(QStringLiteral("integers"), StoreValue(QList<qint64>{1, -2, 3}));
    store.put(QStringLiteral("doubles"), StoreValue(QList<double>{0.5, -1.25}));
    store.put(QStringLiteral("bools"), StoreValue(QList<bool>{true, false}));
    store.put(QStringLiteral("texts"), StoreValue(QStringList{QStringLiteral("a"), QString()}));
    // The same instant is written in UTC and in local time, so the seed carries both time specs.
    store.put(QStringLiteral("utc"),
              StoreValue(QDateTime::fromMSecsSinceEpoch(1765000000123, Qt::UTC)));
    store.put(QStringLiteral("local"),
              StoreValue(QDateTime::fromMSecsSinceEpoch(1765000000123, Qt::LocalTime)));
    // The map nests a list that mixes text, a number and a null, and it holds a number key, 7,
    // beside its text keys.
    store.put(QStringLiteral("product"),
              StoreValue(StoreMap{
                  {"id", 1},
                  {"nome", "Café 500 g"},
                  {"precoVenda", "12.90"},
                  {"ativo", true},
                  {"tags", StoreList{StoreValue("mercearia"), StoreValue(2.5), StoreValue()}},
                  {7, StoreMap{{"deep", false}}},
              }));
}

// Puts records at the top level, inside a list beside a null, and as a map value; the last Pet
// leaves both fields as std::nullopt.
void writeRecords(Store &store)
{
    store.put(QStringLiteral("pet"), StoreRecord::of(Pet{5, QStringLiteral("Rex")}));
    store.put(QStringLiteral("pets"),
              StoreList{StoreRecord::of(Pet{1, QStringLiteral("Mimi")}), StoreValue(),
                        StoreRecord::of(Pet{std::nullopt, std::nullopt})});
    store.put(QStringLiteral("petsByName"),
              StoreMap{{"Rex", StoreRecord::of(Pet{2, std::nullopt})}});
}

// Four keys and 60 replacements: the store compacts on the next replacement.
void writeReplacements(Store &store)
{
    const QStringList keys = {"a", "b", "c", "d"};
    for (const QString &key : keys)
        store.put(key, StoreValue(0));
    // The index is i mod 4: i=1 goes to "b", 2 to "c", 3 to "d" and 4 to "a". Each key gets 15
    // replacements after its first write, so 64 frames hold 4 live keys.
    for (int i = 1; i <= 60; ++i)
        store.put(keys[i % 4], StoreValue(i));
}

// Flushes before taking framesPath and closing the layer, so the copied file holds every frame
// written by fill.
void writeStore(const QString &directory, const QString &name, void (*fill)(Store &))
{
    // The work folder is removed when the function returns, after its frames file has been copied
    // out.
    QTemporaryDir work;
    StoreLayer layer;
    // The test adapter is registered before init, so writeRecords can store Pet records.
    layer.registerAdapter(std::make_shared<pdv::testing::PetAdapter>());
    layer.init(work.path());
    Store &store = layer.open(name);
    fill(store);
    store.flush();
    const QString framesPath = store.framesPath();
    layer.close(name);
    const QString target = QDir(directory).filePath(name);
    // QFile::copy does not overwrite an existing file, so a seed from an earlier run is removed
    // first.
    QFile::remove(target);
    // A failed copy becomes a StoreError, so main reports it through its one catch.
    if (!QFile::copy(framesPath, target))
        throw StoreError(QStringLiteral("Could not write %1.").arg(target));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exit code 2 means a usage error, 1 a store failure, and 0 that all three seeds were written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_fuzz_corpus DIR\n");
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    try {
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(directory))
            throw StoreError(QStringLiteral("Could not create %1.").arg(directory));
        writeStore(directory, QStringLiteral("kinds"), writeKinds);
        writeStore(directory, QStringLiteral("records"), writeRecords);
        writeStore(directory, QStringLiteral("replaced"), writeReplacements);
    } catch (const StoreError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
