// The store at start-up and under a stream of small writes.
//   store_bench [--runs N] [Google Benchmark options]
// First, in turns: opening the store that a sign-in of 10,000 products left, against reading
// the same file into memory and computing its CRC-32; the medians and their ratio. Then the
// small writes of one key, as a Google Benchmark.
#include "app/models/adapters/record_adapters.h"
#include "bench_support.h"
#include "services/storage/storage_service.h"
#include "services/storage/store_codec.h"
#include "services/storage/store_layer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

using namespace pdv::storage;

namespace {

double openStore(const QString &directory)
{
    StoreLayer layer;
    pdv::registerRecordAdapters(layer);
    const QString name = QString::fromLatin1(pdv::StorageService::storeName);
    QElapsedTimer clock;
    clock.start();
    layer.init(directory);
    Store &store = layer.open(name);
    const double milliseconds = double(clock.nsecsElapsed()) / 1e6;
    if (!store.contains(QStringLiteral("products")))
        throw std::runtime_error("the store holds no products");
    return milliseconds;
}

// What no open can beat: the file's bytes in memory and their checksum.
double readAndChecksum(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the store file cannot be read");
    const QByteArray bytes = file.readAll();
    benchmark::DoNotOptimize(crc32(bytes));
    return double(clock.nsecsElapsed()) / 1e6;
}

// One key written over and over, as the cashier's session state is: every 61st write
// compacts the file.
void smallWritesOfOneKey(benchmark::State &state)
{
    constexpr int writes = 1000;
    QTemporaryDir dir;
    StoreLayer layer;
    layer.init(dir.path());
    Store &store = layer.open(QStringLiteral("session"));
    qint64 compactions = 0;
    for (auto _ : state) {
        for (int i = 0; i < writes; ++i) {
            const qsizetype deletedBefore = store.deletedEntries();
            store.put(QStringLiteral("cashierID"), StoreValue(i));
            store.flush();
            if (store.deletedEntries() < deletedBefore)
                ++compactions;
        }
    }
    state.SetItemsProcessed(state.iterations() * writes);
    state.counters["compactions"] =
        benchmark::Counter(double(compactions), benchmark::Counter::kAvgIterations);
}
BENCHMARK(smallWritesOfOneKey)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const int status = pdv::bench::runBenchmark(argc, argv, [argc, argv](int runs) {
        pdv::bench::ClientHome home;
        pdv::bench::signInOnce(home, pdv::bench::Catalogue{10000, 300, 60});
        const QString path = home.documents() + QStringLiteral("/tarvik_pdv.store");
        std::printf("store file: %lld bytes\n", static_cast<long long>(QFile(path).size()));
        openStore(home.documents());
        readAndChecksum(path);
        pdv::bench::compareInTurns(
            "opening the store of a sign-in of 10,000 products, against reading the file and "
            "its CRC-32",
            "ms", runs, [&] { return openStore(home.documents()); },
            [&] { return readAndChecksum(path); });

        // "--runs N" is ours; Google Benchmark takes the rest. Store::put schedules its write
        // on the event loop of the application the measure runs in.
        std::vector<char *> benchmarkArguments;
        for (int i = 0; i < argc; ++i) {
            if (std::string_view(argv[i]) == "--runs") {
                ++i;
                continue;
            }
            benchmarkArguments.push_back(argv[i]);
        }
        int benchmarkArgc = int(benchmarkArguments.size());
        benchmark::Initialize(&benchmarkArgc, benchmarkArguments.data());
        if (benchmark::ReportUnrecognizedArguments(benchmarkArgc, benchmarkArguments.data()))
            throw std::runtime_error("unknown arguments");
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    });
    return status;
}
