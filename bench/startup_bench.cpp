// Start of the program to its painted sign-in page, with a store that a sign-in of 10,000
// products left, against an empty Qt Widgets window built alike: each a process of its own,
// started in turns from here, the time taken to the line each writes after its first paint.
//   startup_bench [--runs N]
// Needs a display (Xvfb, or QT_QPA_PLATFORM=offscreen).
#include "bench_support.h"

using namespace pdv::bench;

int main(int argc, char *argv[])
{
    return runBenchmark(argc, argv, [](int runs) {
        ClientHome home;
        signInOnce(home, Catalogue{10000, 300, 60});
        const QString client = QStringLiteral(PDV_CLIENT);
        const QString emptyWindow = QStringLiteral(PDV_EMPTY_WINDOW);
        // One start of each first, so that the runs find the file caches alike.
        startToFirstPaint(home, client);
        startToFirstPaint(home, emptyWindow);
        compareInTurns(
            "start to the painted sign-in page, 10,000 products stored, against an empty window",
            "ms", runs, [&] { return startToFirstPaint(home, client).milliseconds; },
            [&] { return startToFirstPaint(home, emptyWindow).milliseconds; });
    });
}
