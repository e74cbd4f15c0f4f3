// The store at start-up and under a stream of small writes.
//   store_bench [Google Benchmark options]
// After the run it prints how many times the floor (reading the file and checking its
// checksum) opening the store takes.
#include "services/storage/store_codec.h"
#include "services/storage/store_layer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace pdv::storage;

namespace {

constexpr int productCount = 10000;
const QString productStore = QStringLiteral("products");

QString price(int centavos)
{
    return QString::number(centavos / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// Shaped like a product as the backend sends it and the sales screen keeps it.
StoreValue product(int id)
{
    return StoreMap{
        {"id", id},
        {"idEmpresa", 12},
        {"idCategoria", 100 + id % 40},
        {"codigo", QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'))},
        {"codigoBarras", QStringLiteral("789%1").arg(id, 10, 10, QLatin1Char('0'))},
        {"nome", QStringLiteral("Produto de mercearia número %1, pacote 500 g").arg(id)},
        {"unidade", "UN"},
        {"ncm", "21069090"},
        {"precoVenda", price(199 + id % 5000)},
        {"precoCusto", price(120 + id % 3000)},
        {"estoque", QStringLiteral("%1.000").arg(id % 250)},
        {"ativo", true},
        {"controlaEstoque", id % 3 != 0},
        {"fracionado", id % 7 == 0},
        {"tags", StoreList{StoreValue("mercearia"), StoreValue(id % 5)}},
    };
}

// A folder holding the product store, written once for the whole run.
class ProductFolder
{
public:
    ProductFolder()
    {
        StoreLayer layer;
        layer.init(m_dir.path());
        Store &store = layer.open(productStore);
        for (int id = 1; id <= productCount; ++id)
            store.put(QStringLiteral("product:%1").arg(id), product(id));
        store.flush();
        m_framesPath = store.framesPath();
    }

    QString path() const { return m_dir.path(); }
    QString framesPath() const { return m_framesPath; }

private:
    QTemporaryDir m_dir;
    QString m_framesPath;
};

const ProductFolder &productFolder()
{
    static const ProductFolder folder;
    return folder;
}

void openProductStore(benchmark::State &state)
{
    const ProductFolder &folder = productFolder();
    for (auto _ : state) {
        StoreLayer layer;
        layer.init(folder.path());
        Store &store = layer.open(productStore);
        benchmark::DoNotOptimize(store.isOpen());
        layer.close(productStore);
    }
    state.SetBytesProcessed(state.iterations() * QFile(folder.framesPath()).size());
}
BENCHMARK(openProductStore)->Unit(benchmark::kMillisecond);

// What no open can beat: the file's bytes in memory and their checksum.
void readAndChecksumProductFile(benchmark::State &state)
{
    const ProductFolder &folder = productFolder();
    for (auto _ : state) {
        QFile file(folder.framesPath());
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the product store file");
            break;
        }
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(crc32(bytes));
    }
    state.SetBytesProcessed(state.iterations() * QFile(folder.framesPath()).size());
}
BENCHMARK(readAndChecksumProductFile)->Unit(benchmark::kMillisecond);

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

// Keeps the time of each benchmark to print the open/floor ratio after the table: the median
// when the run has repetitions, else the last run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printOpenOverFloor() const
    {
        const auto open = m_times.find("openProductStore");
        const auto floor = m_times.find("readAndChecksumProductFile");
        if (open != m_times.end() && floor != m_times.end() && floor->second > 0)
            std::printf("open / floor: %.2f\n", open->second / floor->second);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Store::put schedules its write on the event loop.
    QCoreApplication app(argc, argv);
    RatioReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printOpenOverFloor();
    benchmark::Shutdown();
    return 0;
}
