/*
 * Splits [0, count) into fixed-size blocks. The calling thread and the global QThreadPool's
 * threads take block indices from one atomic counter. All state the threads share sits in a Blocks
 * held by shared_ptr, so a helper task that starts late still finds valid memory. The caller waits
 * on the condition variable until every block has run, then rethrows the first stored failure in
 * block order.
 */
#include "blocks_on_pool.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace pdv {

namespace {

// Shared with the pool's tasks, which may start after the caller has returned: such a task
// finds no block left and touches nothing else.
struct Blocks
{
    qsizetype count = 0;
    qsizetype blockSize = 0;
    qsizetype blockCount = 0;
    const std::function<void(qsizetype, qsizetype)> *convert = nullptr;
    std::atomic<qsizetype> next{0};
    std::vector<std::exception_ptr> failures;
    std::mutex mutex;
    std::condition_variable allRun;
    qsizetype run = 0;

    // Takes and runs blocks until none is left.
    void takeAll()
    {
        // next++ hands each index to exactly one thread. Once the index reaches blockCount the
        // loop ends, and a task that starts after the caller has returned meets only that case.
        for (qsizetype block = next++; block < blockCount; block = next++) {
            const qsizetype begin = block * blockSize;
            std::exception_ptr failure;
            try {
                (*convert)(begin, std::min(count, begin + blockSize));
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            failures[std::size_t(block)] = failure;
            if (++run == blockCount)
                allRun.notify_all();
        }
    }
};

} // namespace

void runInBlocksOnPool(qsizetype count, qsizetype blockSize,
                       const std::function<void(qsizetype begin, qsizetype end)> &convert)
{
    if (count <= 0)
        return;
    auto blocks = std::make_shared<Blocks>();
    blocks->count = count;
    blocks->blockSize = std::max<qsizetype>(1, blockSize);
    // Rounds up. For example, count 10 with blockSize 4 gives 3 blocks: [0,4), [4,8) and [8,10),
    // where the last is clipped by std::min in takeAll.
    blocks->blockCount = (count + blocks->blockSize - 1) / blocks->blockSize;
    // Points at the caller's function. This stays valid because the caller does not return until
    // every block has run.
    blocks->convert = &convert;
    blocks->failures.resize(std::size_t(blocks->blockCount));

    QThreadPool *pool = QThreadPool::globalInstance();
    // One less than the smaller of the block count and the pool size, because the calling thread
    // works too; a single block starts no helper.
    const qsizetype helpers = std::min<qsizetype>(blocks->blockCount, pool->maxThreadCount()) - 1;
    for (qsizetype helper = 0; helper < helpers; ++helper)
        pool->start([blocks] { blocks->takeAll(); });
    blocks->takeAll();

    std::unique_lock lock(blocks->mutex);
    blocks->allRun.wait(lock, [&] { return blocks->run == blocks->blockCount; });
    for (const std::exception_ptr &failure : blocks->failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace pdv
