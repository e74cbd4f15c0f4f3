// A second program on a store, for the tests of locking and of crashes.
//   store_child hold DIR        opens the store, says "open" and keeps it until stdin closes
//   store_child write DIR FIRST writes key k(i mod 4) = i for i = FIRST, FIRST+1, ... and
//                               prints i once that write is on file
#include "services/storage/store_error.h"
#include "services/storage/store_layer.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

using namespace pdv::storage;

namespace {

int hold(Store &)
{
    std::printf("open\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

int write(Store &store, qint64 first)
{
    // A filler value makes the frames large enough for compactions to copy many blocks.
    const QString filler(2000, QLatin1Char('x'));
    for (qint64 i = first;; ++i) {
        QFuture<void> written = store.put(QStringLiteral("k%1").arg(i % 4), StoreValue(i));
        store.put(QStringLiteral("filler"), StoreValue(filler + QString::number(i)));
        store.flush();
        try {
            written.waitForFinished();
        } catch (const StoreError &) {
            continue;
        }
        std::printf("%lld\n", static_cast<long long>(i));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    StoreLayer layer;
    try {
        layer.init(arguments.at(2));
        Store &store = layer.open(QStringLiteral("child"));
        if (arguments.at(1) == QLatin1String("hold"))
            return hold(store);
        return write(store, arguments.value(3).toLongLong());
    } catch (const StoreError &error) {
        std::printf("refused: %s\n", qPrintable(error.message()));
        return 3;
    }
}
