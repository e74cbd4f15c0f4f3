// How the readers of outside XML grow with the number of repeated elements: reading a document
// of 2n siblings, against reading two of n. A reader whose work grows with the count gives a
// ratio near 1; one that grows with its square (a list copied for every sibling), near 2.
//   xml_bench [--runs N]
#include "bench_support.h"
#include "services/fiscal/xml/parker_json.h"
#include "services/print/fiscal_receipt_reader.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// An order receipt of `lines` empty lines, the shape of the 585 KB document of 100,000 lines
// that once took 90 s.
QString orderReceipt(int lines)
{
    return u"<Cupom><infCFe><total><vNF>45.0</vNF></total>"_s + u"<det/>"_s.repeated(lines) +
           u"</infCFe></Cupom>"_s;
}

// An NFC-e with `siblings` empty elements beside its QR code, the shape of a 4 MB one of
// 1,000,000.
QString nfce(int siblings)
{
    return u"<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe"
           "31261211222333000181650010000004211000048214\"><ide><nNF>421</nNF></ide>"
           "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total></infNFe><infNFeSupl>"
           "<qrCode>https://nfce.fazenda.mg.gov.br/qrcode</qrCode>"_s +
           u"<a/>"_s.repeated(siblings) + u"</infNFeSupl></NFe></nfeProc>"_s;
}

double millisecondsToRead(const std::function<void(const QString &)> &read, const QString &xml)
{
    QElapsedTimer clock;
    clock.start();
    read(xml);
    return double(clock.nsecsElapsed()) / 1e6;
}

void compareGrowth(const char *name, int runs, const std::function<QString(int)> &document,
                   int count, const std::function<void(const QString &)> &read)
{
    const QString twice = document(2 * count);
    const QString once = document(count);
    std::printf("%s: %lld characters, against two of %lld\n", name,
                static_cast<long long>(twice.size()), static_cast<long long>(once.size()));
    pdv::bench::compareInTurns(
        name, "ms", runs, [&] { return millisecondsToRead(read, twice); },
        [&] { return millisecondsToRead(read, once) + millisecondsToRead(read, once); });
}

} // namespace

int main(int argc, char *argv[])
{
    return pdv::bench::runBenchmark(argc, argv, [](int runs) {
        compareGrowth("the order receipt's map of 200,000 lines", runs, orderReceipt, 100'000,
                      [](const QString &xml) {
                          const QVariantMap map = pdv::parkerMap(xml);
                          if (map.isEmpty())
                              throw std::runtime_error("the order receipt gave no map");
                      });
        compareGrowth("the fiscal receipt of an NFC-e of 1,000,000 siblings", runs, nfce, 500'000,
                      [](const QString &xml) {
                          if (!pdv::print::readFiscalReceipt(xml))
                              throw std::runtime_error("the NFC-e gave no receipt");
                      });
    });
}
