// "Entrar" pressed to the home shell painted, against a backend on 127.0.0.1 serving 5,000
// products, 300 services and 60 staff, against the client's own request code downloading the
// same three lists and reading them as JSON. Each run is a fresh client process, started in
// turns from here, that finds the store one earlier sign-in left; the backend runs here.
//   sign_in_bench [--runs N]
// Needs a display (Xvfb, or QT_QPA_PLATFORM=offscreen).
#include "bench_support.h"

#include <QFile>

#include <stdexcept>

using namespace pdv::bench;

int main(int argc, char *argv[])
{
    return runBenchmark(argc, argv, [](int runs) {
        ClientHome home;
        CatalogueBackend backend(Catalogue{5000, 300, 60});
        // The first sign-in leaves the store every measured one starts from.
        runSignInClient(home, backend.url(), QStringLiteral("sign-in"));
        const QString store = home.documents() + QStringLiteral("/tarvik_pdv.store");
        const QString kept = home.path() + QStringLiteral("/signed-in.store");
        if (!QFile::copy(store, kept))
            throw std::runtime_error("the store of the first sign-in cannot be kept");
        const auto fromKeptStore = [&](const QString &mode) {
            QFile::remove(store);
            QFile::copy(kept, store);
            return runSignInClient(home, backend.url(), mode).milliseconds;
        };
        fromKeptStore(QStringLiteral("download"));
        compareInTurns(
            "sign-in pressed to the painted home shell (5,000 products, 300 services, "
            "60 staff), against downloading and reading the three lists",
            "ms", runs, [&] { return fromKeptStore(QStringLiteral("sign-in")); },
            [&] { return fromKeptStore(QStringLiteral("download")); });
    });
}
