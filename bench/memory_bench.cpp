// The client's resident memory at the home shell after a sign-in of 5,000 products (or the
// count given), 300 services and 60 staff, against an empty Qt Widgets window built alike, each
// read one second after its paint. The runs take turns; the backend runs here.
//   memory_bench [--runs N] [--products N]
// Needs a display (Xvfb, or QT_QPA_PLATFORM=offscreen).
#include "bench_support.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

using namespace pdv::bench;

namespace {

constexpr int settledMs = 1000;
constexpr int defaultProducts = 5000;

int productCount()
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--products"));
    if (at < 0 || at + 1 >= arguments.size())
        return defaultProducts;
    return std::max(0, arguments.at(at + 1).toInt());
}

} // namespace

int main(int argc, char *argv[])
{
    return runBenchmark(argc, argv, [](int runs) {
        ClientHome home;
        CatalogueBackend backend(Catalogue{productCount(), 300, 60});
        runSignInClient(home, backend.url(), QStringLiteral("sign-in"));
        const QString emptyWindow = QStringLiteral(PDV_EMPTY_WINDOW);
        const Medians medians = compareInTurns(
            "resident memory at the home shell after the sign-in, against an empty window", "MiB",
            runs,
            [&] {
                return runSignInClient(home, backend.url(), QStringLiteral("sign-in"), settledMs)
                    .residentMiB;
            },
            [&] { return startToFirstPaint(home, emptyWindow, settledMs).residentMiB; });
        std::printf("  figure - floor: %.1f MiB\n", medians.figure - medians.floor);
    });
}
