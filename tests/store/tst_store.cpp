/*
 * Exercises the store beneath the app. A store has a frames file that gains a frame for each
 * write, a lock file, and a compaction file used while the frames are rewritten. Each test opens
 * its own StoreLayer over a fresh temporary folder, with the test Pet adapter registered, and
 * reopen destroys the layer so that the next openStore reads only what reached the file. put
 * returns a future, and its value is readable at once. The future finishes when the write is on
 * file, or throws StoreError when it fails, and putNow and succeeded turn that into a bool. The
 * lock and crash tests run store_child as a second program, and FileSizeLimit makes writes past a
 * set size fail.
 */
#include "services/storage/store_codec.h"
#include "services/storage/store_error.h"
#include "services/storage/store_layer.h"
#include "support/file_size_limit.h"
#include "support/test_records.h"
#include "support/wait.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <limits>

using namespace pdv::storage;
using pdv::testing::FileSizeLimit;

Q_DECLARE_METATYPE(pdv::storage::StoreValue)

namespace {

// Whether a finished write reached the file.
bool succeeded(QFuture<void> write)
{
    try {
        // waitForFinished rethrows the StoreError that the failed write stored in its future.
        write.waitForFinished();
        return true;
    } catch (const StoreError &) {
        return false;
    }
}

bool putNow(Store &store, const QString &key, const StoreValue &value)
{
    const QFuture<void> write = store.put(key, value);
    // Flushing pushes the pending write to file now, so the wait below does not hang on a write
    // still queued.
    store.flush();
    return succeeded(write);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

qint64 integerAt(const Store &store, const QString &key)
{
    const StoreValue value = store.value(key);
    const qint64 *integer = value.get<qint64>();
    // -1 marks a key that is absent or holds no integer, and the tests use it as "none".
    return integer ? *integer : -1;
}

// The pets of a list as "id name", "null" for an element that is no pet.
QStringList petsIn(const StoreValue &value)
{
    QStringList pets;
    const StoreList *list = value.get<StoreList>();
    // A value that is not a list gives an empty result. A record of another type, or a null
    // element, reads as "null".
    for (const StoreValue &element : list ? *list : StoreList()) {
        const StoreRecord *record = element.get<StoreRecord>();
        const pdv::testing::Pet *pet = record ? record->as<pdv::testing::Pet>() : nullptr;
        pets.append(pet ? QStringLiteral("%1 %2")
                              .arg(pet->id.value_or(-1))
                              .arg(pet->name.value_or(QString()))
                        : QStringLiteral("null"));
    }
    return pets;
}

} // namespace

class StoreTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Destroying the layer closes its stores and releases their locks, which is what reopen relies
    // on.
    std::unique_ptr<StoreLayer> m_layer;

    Store &openStore()
    {
        // The assignment destroys the previous layer before init runs, so its lock on the folder
        // is already gone.
        m_layer = std::make_unique<StoreLayer>();
        m_layer->registerAdapter(std::make_shared<pdv::testing::PetAdapter>());
        m_layer->init(m_dir->path());
        // Opened as "Test", the store's file is test.store, and open("test") later returns the
        // same store.
        return m_layer->open(QStringLiteral("Test"));
    }

    void reopen() { m_layer.reset(); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void cleanup()
    {
        m_layer.reset();
        m_dir.reset();
    }

    void firstRunOpensEmpty()
    {
        Store &store = openStore();
        QVERIFY(store.value(QStringLiteral("authToken")).isNull());
        // Opening makes both files at once, before any write.
        QVERIFY(QFile::exists(store.framesPath()));
        QVERIFY(QFile::exists(store.lockPath()));
        QCOMPARE(QFileInfo(store.framesPath()).fileName(), QStringLiteral("test.store"));
    }

    void createsTheFolderWithItsParents()
    {
        StoreLayer layer;
        const QString nested = m_dir->filePath(QStringLiteral("a/b/c"));
        // init makes the whole chain a/b/c, parents included.
        layer.init(nested);
        Store &store = layer.open(QStringLiteral("x"));
        QVERIFY(store.framesPath().startsWith(nested));
    }

    void readsAWriteAtOnceAndAfterReopen()
    {
        Store &store = openStore();
        const QFuture<void> written = store.put(QStringLiteral("cashierID"), StoreValue(-1));
        // The value is readable at once, before the write reaches the file.
        QCOMPARE(integerAt(store, QStringLiteral("cashierID")), -1);
        // No flush has been asked for yet, so the write is still pending.
        QVERIFY(!written.isFinished());
        store.put(
            QStringLiteral("products"),
            StoreList{StoreRecord::of(pdv::testing::Pet{3, QStringLiteral("Mimi")}), StoreValue()});
        // The write finishes without a flush; QTRY_VERIFY spins the event loop until it does.
        QTRY_VERIFY(written.isFinished());
        reopen();
        Store &again = openStore();
        QCOMPARE(integerAt(again, QStringLiteral("cashierID")), -1);
        const StoreList products = *again.value(QStringLiteral("products")).get<StoreList>();
        QCOMPARE(products.front().get<StoreRecord>()->as<pdv::testing::Pet>()->name,
                 QStringLiteral("Mimi"));
        QVERIFY(products.back().isNull());
    }

    void givesTheStoreAlreadyOpen()
    {
        Store &store = openStore();
        QCOMPARE(&m_layer->open(QStringLiteral("test")), &store);
    }

    void recoversDamagedFiles_data()
    {
        QTest::addColumn<QString>("damage");
        // The expected values of a, b and c; -1 means the key did not survive.
        QTest::addColumn<QList<qint64>>("expected"); // values of a, b, c; -1 for none
        // frameCut tells whether the damaged bytes are written back over the frames file.
        QTest::addColumn<bool>("frameCut");
        QTest::newRow("last frame lacks its final byte")
            << "drop last byte" << QList<qint64>{1, 2, -1} << true;
        QTest::newRow("checksum flipped in the middle")
            << "flip b" << QList<qint64>{1, -1, -1} << true;
        QTest::newRow("one stray byte") << "stray 1" << QList<qint64>{1, 2, 3} << true;
        QTest::newRow("three stray bytes") << "stray 3" << QList<qint64>{1, 2, 3} << true;
        QTest::newRow("only a compaction file")
            << "compaction only" << QList<qint64>{1, 2, 3} << false;
        QTest::newRow("both files") << "both" << QList<qint64>{1, 2, 3} << false;
    }

    void recoversDamagedFiles()
    {
        QFETCH(QString, damage);
        QFETCH(QList<qint64>, expected);
        QFETCH(bool, frameCut);
        Store &store = openStore();
        const QString frames = store.framesPath();
        const QString compaction = store.compactionPath();
        store.put(QStringLiteral("a"), StoreValue(1));
        store.put(QStringLiteral("b"), StoreValue(2));
        store.put(QStringLiteral("c"), StoreValue(3));
        reopen();
        QByteArray bytes = readFile(frames);
        // The three integer frames are the same size, so a third of the file is one frame.
        const qsizetype frameSize = bytes.size() / 3;

        if (damage == "drop last byte") {
            // c's frame is now incomplete, so only a and b survive.
            bytes.chop(1);
        } else if (damage == "flip b") {
            // The last byte of b's frame is flipped. Recovery stops at the first bad frame, so c
            // is lost as well even though its bytes are whole.
            bytes[2 * frameSize - 1] = char(bytes[2 * frameSize - 1] ^ 0x01);
        } else if (damage.startsWith("stray")) {
            // The stray 0x07 bytes after c are not a frame; all three values are kept and the
            // strays are cut off.
            bytes += QByteArray(damage.right(1).toInt(), '\x07');
        } else if (damage == "compaction only") {
            // The frames file is gone and only the compaction file holds the data; the store must
            // take its values from there.
            QVERIFY(QFile::rename(frames, compaction));
        } else if (damage == "both") {
            // A partial compaction file next to whole frames is thrown away, and the frames are
            // read as they are.
            writeFile(compaction, QByteArray("half a compaction"));
        }
        if (frameCut)
            writeFile(frames, bytes);
        // For example, "flip b" expects {1, -1, -1}, which keeps one frame, so the file must
        // shrink to frameSize bytes.
        const qsizetype goodBytes = frameSize * std::count_if(expected.begin(), expected.end(),
                                                              [](qint64 v) { return v >= 0; });

        Store &recovered = openStore();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(integerAt(recovered, QString(QChar(u'a' + i))), expected[i]);
        QCOMPARE(QFileInfo(frames).size(), goodBytes);
        QVERIFY(!QFile::exists(compaction));
        // Writes after a recovery land right after the good frames.
        QVERIFY(putNow(recovered, QStringLiteral("d"), StoreValue(4)));
        reopen();
        QCOMPARE(integerAt(openStore(), QStringLiteral("d")), 4);
    }

    void compactsOnThe61stReplacement()
    {
        Store &store = openStore();
        const QStringList keys = {"a", "b", "c", "d"};
        for (const QString &key : keys)
            store.put(key, StoreValue(0));
        // Four first writes plus 60 replacements give 64 frames, of which 60 are dead.
        for (int i = 1; i <= 60; ++i)
            store.put(keys[i % 4], StoreValue(i));
        store.flush();
        QCOMPARE(store.deletedEntries(), 60);
        // Each frame holds a one-letter key and an integer, so all 64 are the same size.
        const qint64 frameSize = QFileInfo(store.framesPath()).size() / 64;
        QCOMPARE(QFileInfo(store.framesPath()).size(), 64 * frameSize);

        // The 61st replacement triggers compaction, which leaves the four live frames and no dead
        // ones.
        QVERIFY(putNow(store, QStringLiteral("a"), StoreValue(61)));
        QCOMPARE(store.deletedEntries(), 0);
        QCOMPARE(QFileInfo(store.framesPath()).size(), 4 * frameSize);
        QVERIFY(!QFile::exists(store.compactionPath()));

        // The store goes on appending after the compacted frames.
        QVERIFY(putNow(store, QStringLiteral("b"), StoreValue(62)));
        reopen();
        Store &again = openStore();
        QCOMPARE(integerAt(again, "a"), 61);
        QCOMPARE(integerAt(again, "b"), 62);
        // keys[i % 4] last wrote c at i = 58 and d at i = 59. a holds 61 and b holds 62 from the
        // writes after compaction.
        QCOMPARE(integerAt(again, "c"), 58);
        QCOMPARE(integerAt(again, "d"), 59);
        // The write of b=62 after compaction replaced one frame, so one entry is dead.
        QCOMPARE(again.deletedEntries(), 1);
    }

    // A list of records is checked at open and read from its frame when it is first asked for.
    void readsAListOfRecordsFromItsFrameWhenAskedFor()
    {
        PDV_NEEDS_FILE_SIZE_LIMIT();
        using pdv::testing::Pet;
        const StoreList pets{StoreRecord::of(Pet{1, QStringLiteral("Rex")}), StoreValue(),
                             StoreRecord::of(Pet{2, std::nullopt})};
        const QStringList written = {QStringLiteral("1 Rex"), QStringLiteral("null"),
                                     QStringLiteral("2 ")};
        Store &store = openStore();
        QVERIFY(putNow(store, QStringLiteral("pets"), pets));
        QVERIFY(putNow(store, QStringLiteral("k"), StoreValue(0)));
        const QByteArray file = readFile(store.framesPath());
        reopen();

        Store &again = openStore();
        // A write that fails gives back the list that is still only in its frame.
        const qint64 size = QFileInfo(again.framesPath()).size();
        {
            // Ten bytes over the current size are too few for the frame the write needs. The block
            // ends the limit before the next writes.
            const FileSizeLimit limit(FileSizeLimit::Bytes(size + 10));
            QVERIFY(!putNow(again, QStringLiteral("pets"), StoreValue(StoreList{})));
        }
        // The failed write left no bytes behind; the file is the same as it was before reopening.
        QCOMPARE(readFile(again.framesPath()), file);
        // Compacting the file moves the frame; the list is read from its new place.
        for (int i = 1; i <= Store::compactionMinimum + 1; ++i)
            QVERIFY(putNow(again, QStringLiteral("k"), StoreValue(i)));
        QCOMPARE(again.deletedEntries(), 0);
        // The file is under twice its first size, which shows that the dead frames were dropped.
        QVERIFY(QFileInfo(again.framesPath()).size() < file.size() * 2);
        QCOMPARE(petsIn(again.value(QStringLiteral("pets"))), written);
        QCOMPARE(integerAt(again, "k"), Store::compactionMinimum + 1);
    }

    // A list of records leaves memory once its frame is on file: each read after that decodes
    // it from the frame, wherever a compaction moved it; a write still on its way reads as
    // written, and one that fails gives back the list on file.
    void readsAListOfRecordsWrittenInThisRunFromItsFrame()
    {
        PDV_NEEDS_FILE_SIZE_LIMIT();
        using pdv::testing::Pet;
        Store &store = openStore();
        const QFuture<void> first =
            store.put(QStringLiteral("pets"),
                      StoreList{StoreRecord::of(Pet{1, QStringLiteral("Rex & Tom \"o gato\"")}),
                                StoreValue(), StoreRecord::of(Pet{2, QStringLiteral("Açaí")})});
        const QStringList written = {QStringLiteral("1 Rex & Tom \"o gato\""),
                                     QStringLiteral("null"), QStringLiteral("2 Açaí")};
        QCOMPARE(petsIn(store.value(QStringLiteral("pets"))), written);
        store.flush();
        QVERIFY(succeeded(first));
        QCOMPARE(petsIn(store.value(QStringLiteral("pets"))), written);
        // Each read is a list of its own, which its reader may keep.
        const StoreValue kept = store.value(QStringLiteral("pets"));
        // The two reads compare unequal, which this test takes as showing that each read decodes a
        // new list.
        QVERIFY(!(kept == store.value(QStringLiteral("pets"))));
        QCOMPARE(petsIn(kept), written);

        {
            const FileSizeLimit limit(
                FileSizeLimit::Bytes(QFileInfo(store.framesPath()).size() + 10));
            // This write fails, and the next read must give back the list on file, not the list
            // that was refused.
            QVERIFY(!putNow(store, QStringLiteral("pets"),
                            StoreList{StoreRecord::of(Pet{3, QStringLiteral("Mimi")})}));
        }
        QCOMPARE(petsIn(store.value(QStringLiteral("pets"))), written);

        // The first write of the key replaces nothing.
        for (int i = 0; i <= Store::compactionMinimum + 1; ++i)
            QVERIFY(putNow(store, QStringLiteral("k"), StoreValue(i)));
        QCOMPARE(store.deletedEntries(), 0);
        QCOMPARE(petsIn(store.value(QStringLiteral("pets"))), written);
        const QByteArray file = readFile(store.framesPath());
        reopen();
        Store &again = openStore();
        // Opening the store does not rewrite it: the file is the same byte for byte.
        QCOMPARE(readFile(again.framesPath()), file);
        QCOMPARE(petsIn(again.value(QStringLiteral("pets"))), written);
    }

    void refusesAListWithARecordItCannotRead()
    {
        using pdv::testing::Pet;
        Store &store = openStore();
        QVERIFY(putNow(store, QStringLiteral("pets"),
                       StoreList{StoreRecord::of(Pet{1, QStringLiteral("Rex")}),
                                 StoreRecord::of(Pet{2, QStringLiteral("Tom")})}));
        const QString frames = store.framesPath();
        reopen();
        // The second pet's id becomes the text "2ab3": nine bytes, as the integer's type byte
        // and double are.
        QByteArray bytes = readFile(frames);
        // The last byte equal to 32 + petTypeId is taken as the start of the second pet's record.
        // Three bytes on is its id's type byte, expected to be 1.
        const qsizetype second = bytes.lastIndexOf(char(32 + pdv::testing::PetAdapter::petTypeId));
        QVERIFY(second > 0);
        QCOMPARE(bytes[second + 3], char(1));
        // Nine bytes are replaced with nine, so the frame's length is unchanged.
        bytes.replace(second + 3, 9,
                      QByteArray("\x04\x04\0\0\0"
                                 "2ab3",
                                 9));
        // The old four-byte checksum is cut off and a crc32 of the rest is appended in
        // little-endian order. The frame then passes its checksum and only the record's content is
        // wrong.
        bytes.chop(4);
        char crc[4];
        qToLittleEndian(crc32(bytes), crc);
        writeFile(frames, bytes + QByteArray(crc, 4));
        try {
            openStore();
            QFAIL("A store whose list holds a record of the wrong kind was opened.");
        } catch (const StoreError &error) {
            // Opening fails with the adapter's own message for the bad field.
            QVERIFY2(error.message().contains(QStringLiteral("Pet id is not an integer.")),
                     qPrintable(error.message()));
        }
    }

    void refusesAValueItCannotWrite()
    {
        // No adapter is registered for this type, so the store cannot encode it.
        struct Unregistered
        {
        };
        Store &store = openStore();
        store.put(QStringLiteral("k"), StoreValue(1));
        QVERIFY(!putNow(store, QStringLiteral("k"), StoreRecord::of(Unregistered{})));
        // The refused put leaves the earlier value in memory.
        QCOMPARE(integerAt(store, "k"), 1);
    }

    // Integers travel as doubles: near 2^63 they round up to a number no integer can hold.
    void refusesIntegersItCouldNotReadBack_data()
    {
        QTest::addColumn<StoreValue>("written");
        // Null: refused at put.
        QTest::addColumn<StoreValue>("readBack");
        // Doubles between 2^62 and 2^63 are 1024 apart. 2^63-513 rounds down to 2^63-1024, while
        // 2^63-512, halfway between, rounds to even, which is 2^63. -2^63 is a power of two and
        // exact.
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        QTest::newRow("2^63-513 rounds down to 2^63-1024")
            << StoreValue(max - 512) << StoreValue(max - 1023);
        QTest::newRow("2^63-512 would round up to 2^63") << StoreValue(max - 511) << StoreValue();
        QTest::newRow("2^63-1") << StoreValue(max) << StoreValue();
        QTest::newRow("-2^63 is exact") << StoreValue(min) << StoreValue(min);
        QTest::newRow("-2^63+1 rounds to -2^63") << StoreValue(min + 1) << StoreValue(min);
        QTest::newRow("integer list holding 2^63-1")
            << StoreValue(QList<qint64>{1, max}) << StoreValue();
        QTest::newRow("date-time at 2^63-1 ms")
            << StoreValue(QDateTime::fromMSecsSinceEpoch(max, Qt::UTC)) << StoreValue();
    }

    void refusesIntegersItCouldNotReadBack()
    {
        QFETCH(StoreValue, written);
        QFETCH(StoreValue, readBack);
        // A null readBack marks a row whose put must be refused.
        const bool refused = readBack.isNull();
        Store &store = openStore();
        store.put(QStringLiteral("k"), StoreValue(1));
        QCOMPARE(putNow(store, QStringLiteral("k"), written), !refused);
        // An accepted value stays exactly as written in memory. Only after the reopen does it read
        // back rounded, as readBack.
        QCOMPARE(store.value(QStringLiteral("k")), refused ? StoreValue(1) : written);
        reopen();
        Store &again = openStore();
        QCOMPARE(again.value(QStringLiteral("k")), refused ? StoreValue(1) : readBack);
    }

    void revertsAFailedWriteAndCutsItsBytes_data()
    {
        QTest::addColumn<bool>("laterWriteFits");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("a later write of the key stands") << true << qint64(3);
        QTest::newRow("both fail: the value on file comes back") << false << qint64(1);
    }

    void revertsAFailedWriteAndCutsItsBytes()
    {
        PDV_NEEDS_FILE_SIZE_LIMIT();
        QFETCH(bool, laterWriteFits);
        QFETCH(qint64, expected);
        Store &store = openStore();
        QVERIFY(putNow(store, QStringLiteral("k"), StoreValue(1)));
        const qint64 goodSize = QFileInfo(store.framesPath()).size();
        QFuture<void> tooLarge;
        QFuture<void> later;
        {
            // Both limits are too small for the 500-character text. The extra 40 bytes leave room
            // for the later integer frame, while the extra 10 bytes do not.
            const FileSizeLimit limit(FileSizeLimit::Bytes(goodSize + (laterWriteFits ? 40 : 10)));
            tooLarge = store.put(QStringLiteral("k"), StoreValue(QString(500, QLatin1Char('x'))));
            later = store.put(QStringLiteral("k"), StoreValue(3));
            // The later put is already the value that reads, before either write is tried.
            QCOMPARE(integerAt(store, "k"), 3);
            store.flush();
        }
        QVERIFY(!succeeded(tooLarge));
        QCOMPARE(succeeded(later), laterWriteFits);
        // When both writes fail, the value on file, 1, comes back.
        QCOMPARE(integerAt(store, "k"), expected);
        reopen();
        Store &again = openStore();
        QCOMPARE(integerAt(again, "k"), expected);
        // No torn bytes: the file is nothing but good frames.
        QCOMPARE(QFileInfo(again.framesPath()).size(), goodSize * (laterWriteFits ? 2 : 1));
    }

    void refusesASecondProgram()
    {
        StoreLayer layer;
        layer.init(m_dir->path());
        QProcess holder;
        // The child opens the store named child and prints "open" while it holds it.
        holder.start(QStringLiteral(STORE_CHILD_PATH), {QStringLiteral("hold"), m_dir->path()});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("open"));
        try {
            // The store is held by the child process, so this open must fail with a StoreError
            // that names child.store.
            layer.open(QStringLiteral("child"));
            QFAIL("A store held by another program was opened.");
        } catch (const StoreError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("child.store")),
                     qPrintable(error.message()));
            QVERIFY(error.message().contains(QStringLiteral("another program")));
        }
        // Closing the child's stdin ends its read loop, so it exits and releases the lock.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        // Released when that program ends.
        layer.open(QStringLiteral("child"));
        QProcess second;
        second.start(QStringLiteral(STORE_CHILD_PATH), {QStringLiteral("hold"), m_dir->path()});
        QVERIFY(second.waitForFinished(10000));
        QVERIFY(second.readAll().startsWith("refused: "));
        QCOMPARE(second.exitCode(), 3);
    }

    // Read on a pool thread, the store is the one open() gives, and no one sees it before it
    // is whole; a store that cannot be opened fails as open() fails.
    void opensInTheBackgroundAsAtOnce()
    {
        Store &store = openStore();
        store.put(QStringLiteral("operatorId"), StoreValue(12));
        store.put(QStringLiteral("products"),
                  StoreList{StoreRecord::of(pdv::testing::Pet{3, QStringLiteral("Mimi")})});
        store.flush();
        reopen();

        StoreLayer layer;
        layer.registerAdapter(std::make_shared<pdv::testing::PetAdapter>());
        layer.init(m_dir->path());
        QCoro::Task<> opening = layer.openInBackground(QStringLiteral("Test"));
        // Until the task finishes, find() sees no store, so no one reads a store that is only
        // partly open.
        QVERIFY(!layer.find(QStringLiteral("test")));
        QCOMPARE(pdv::testing::failureOf(std::move(opening)), QString());
        Store *opened = layer.find(QStringLiteral("test"));
        QVERIFY(opened);
        QCOMPARE(integerAt(*opened, QStringLiteral("operatorId")), 12);
        const StoreList products = *opened->value(QStringLiteral("products")).get<StoreList>();
        QCOMPARE(products.front().get<StoreRecord>()->as<pdv::testing::Pet>()->name,
                 QStringLiteral("Mimi"));
        // A later open() returns the store that was opened in the background.
        QCOMPARE(&layer.open(QStringLiteral("test")), opened);

        // A second layer in this process meets the lock that the first holds, and its background
        // open fails in the same way.
        StoreLayer second;
        second.init(m_dir->path());
        const QString failure =
            pdv::testing::failureOf(second.openInBackground(QStringLiteral("Test")));
        QVERIFY2(failure.contains(QStringLiteral("in use by another program")),
                 qPrintable(failure));
        QVERIFY(!second.find(QStringLiteral("test")));
    }

    void survivesBeingKilledAtAnyMoment()
    {
        // A fixed seed makes the kill moments repeat from run to run.
        QRandomGenerator random(20261216);
        // The first i that the next writer writes. It is kept above every value seen, so the
        // values for each key only grow.
        qint64 next = 0;
        // The last value that each key k0 to k3 was reported to hold on file.
        QList<qint64> lastReported = {-1, -1, -1, -1};
        for (int trial = 0; trial < 30; ++trial) {
            QProcess writer;
            writer.start(QStringLiteral(STORE_CHILD_PATH),
                         {QStringLiteral("write"), m_dir->path(), QString::number(next)});
            QVERIFY(writer.waitForStarted(10000));
            // The kill falls at a random moment of the writing, however slowly the writer
            // started on a loaded machine.
            QVERIFY(writer.waitForReadyRead(10000));
            // Waits between 20 and 249 ms.
            QTest::qWait(int(random.bounded(20, 250)));
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            // Lines that do not parse, such as the empty tail after the last newline, are skipped.
            for (const QByteArray &line : writer.readAllStandardOutput().split('\n')) {
                bool ok = false;
                const qint64 i = line.toLongLong(&ok);
                if (ok) {
                    // i was written to key k(i mod 4), so this updates that key's last reported
                    // value.
                    lastReported[int(i % 4)] = i;
                    next = std::max(next, i + 1);
                }
            }
            StoreLayer layer;
            layer.init(m_dir->path());
            Store &store = layer.open(QStringLiteral("child"));
            for (int k = 0; k < 4; ++k) {
                const qint64 held = integerAt(store, QStringLiteral("k%1").arg(k));
                // Every value that the writer reported as on file must survive the kill. A newer
                // value is allowed, since a write can reach the file before its line is printed.
                QVERIFY2(held >= lastReported[k],
                         qPrintable(QStringLiteral("trial %1: k%2 holds %3, reported %4")
                                        .arg(trial)
                                        .arg(k)
                                        .arg(held)
                                        .arg(lastReported[k])));
                // The next writer starts above anything already on file, so later checks still see
                // values that grow.
                next = std::max(next, held + 1);
            }
        }
        // Unless more than 200 values were written across the 30 trials, the kills prove too
        // little.
        QVERIFY2(next > 200, "The writer made too little progress to test anything.");
    }
};

QTEST_GUILESS_MAIN(StoreTest)
#include "tst_store.moc"
