// The client's resident memory at the home shell after a sign-in of 5,000 products, 300
// services and 60 staff, against an empty Qt Widgets window built alike, each read one second
// after its paint. The runs take turns; the backend runs here.
//   memory_bench [--runs N]
// Needs a display (Xvfb, or QT_QPA_PLATFORM=offscreen).
#include "bench_support.h"

#include <cstdio>

using namespace pdv::bench;

namespace {

constexpr int settledMs = 1000;

} // namespace

int main(int argc, char *argv[])
{
    return runBenchmark(argc, argv, [](int runs) {
        ClientHome home;
        CatalogueBackend backend(Catalogue{5000, 300, 60});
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
