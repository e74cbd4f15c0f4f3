/*
 * Exercises runInBlocksOnPool, which splits the index range [0, count) into blocks of at most
 * blockSize and calls the callback once per block with its [begin, end) on the global QThreadPool.
 * The tests check three things: every index is handed out exactly once in aligned blocks; when
 * several blocks throw, the exception from the lowest block wins even if it was thrown later; and
 * a call made from inside the pool's only thread still finishes. init and cleanup save and restore
 * the pool's thread limit, which two tests change.
 */
#include "app/models/blocks_on_pool.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace pdv;

class BlocksOnPoolTest : public QObject
{
    Q_OBJECT

private slots:
    // Records the pool's thread limit before each test so cleanup can put it back after tests that
    // call setMaxThreadCount.
    void init() { m_threads = QThreadPool::globalInstance()->maxThreadCount(); }
    void cleanup()
    {
        // Waits for leftover pool tasks before restoring the limit, so a running task never sees
        // the next test's setting.
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(m_threads);
    }

    void everyItemRunsOnce_data()
    {
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<qsizetype>("blockSize");
        QTest::newRow("nothing") << qsizetype(0) << qsizetype(250);
        QTest::newRow("fewer than a block") << qsizetype(7) << qsizetype(250);
        QTest::newRow("whole blocks") << qsizetype(1000) << qsizetype(250);
        QTest::newRow("a short last block") << qsizetype(1001) << qsizetype(250);
        QTest::newRow("blocks of one") << qsizetype(64) << qsizetype(1);
    }

    void everyItemRunsOnce()
    {
        QFETCH(qsizetype, count);
        QFETCH(qsizetype, blockSize);
        // One atomic counter per index, because blocks may run concurrently; a value above 1 means
        // an index was handed out twice.
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        std::mutex mutex;
        std::vector<std::pair<qsizetype, qsizetype>> blocks;
        runInBlocksOnPool(count, blockSize, [&](qsizetype begin, qsizetype end) {
            for (qsizetype at = begin; at < end; ++at)
                ++runs[std::size_t(at)];
            // The block list is a plain vector shared by all callers, so appends are serialised by
            // the mutex.
            const std::lock_guard lock(mutex);
            blocks.emplace_back(begin, end);
        });
        for (qsizetype at = 0; at < count; ++at)
            QCOMPARE(runs[std::size_t(at)].load(), 1);
        for (const auto &[begin, end] : blocks)
            QVERIFY(end - begin <= blockSize && begin % blockSize == 0);
    }

    void theLowestFailingBlockIsThrownWhateverFailedFirst()
    {
        // The first block fails well after the last one has failed, on another thread.
        QThreadPool::globalInstance()->setMaxThreadCount(4);
        // Set by block 2 just before it throws, so block 0 can wait until that failure has really
        // happened.
        std::atomic<bool> lastFailed = false;
        try {
            runInBlocksOnPool(3, 1, [&](qsizetype begin, qsizetype) {
                if (begin == 2) {
                    lastFailed = true;
                    throw std::runtime_error("the last block");
                }
                if (begin == 0) {
                    QElapsedTimer waited;
                    waited.start();
                    // Block 0 spins until block 2 has failed, for at most 5 s, then sleeps 100 ms
                    // so its own throw is clearly the later one.
                    while (!lastFailed && waited.elapsed() < 5000)
                        std::this_thread::yield();
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    throw std::runtime_error("the first block");
                }
            });
            QFAIL("Nothing was thrown.");
        } catch (const std::runtime_error &error) {
            QVERIFY(lastFailed);
            // Block 0's message must surface even though block 2 failed first.
            QCOMPARE(QByteArray(error.what()), QByteArray("the first block"));
        }
    }

    void runsFromAPoolThreadToo()
    {
        // Called from the pool's only thread: the caller takes every block itself.
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        std::atomic<qsizetype> done = 0;
        // The task takes the single pool thread, so no pool worker can pick up the blocks.
        QThreadPool::globalInstance()->start([&] {
            runInBlocksOnPool(1000, 10,
                              [&](qsizetype begin, qsizetype end) { done += end - begin; });
        });
        // The 5 s limit makes a hang show up as a failure instead of blocking the run.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        QCOMPARE(done.load(), qsizetype(1000));
    }

private:
    // The thread limit saved by init.
    int m_threads = 0;
};

QTEST_GUILESS_MAIN(BlocksOnPoolTest)
#include "tst_blocks_on_pool.moc"
