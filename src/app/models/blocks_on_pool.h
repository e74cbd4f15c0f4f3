#pragma once

#include <QtGlobal>

#include <functional>

namespace pdv {

// Runs convert(begin, end) over [0, count) in blocks of at most blockSize items: the pool's
// threads take blocks while the calling thread takes them too, so nothing waits on a busy
// pool. Returns once every block has run. When blocks throw, the exception of the lowest block
// is thrown, the one a run in order would have met first.
void runInBlocksOnPool(qsizetype count, qsizetype blockSize,
                       const std::function<void(qsizetype begin, qsizetype end)> &convert);

} // namespace pdv
