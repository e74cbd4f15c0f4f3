#include "app/models/sale.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/fiscal/xml/parker_json.h"
#include "services/fiscal/xml/xml_nesting.h"
#include "services/print/fiscal_receipt_reader.h"
#include "services/update/appcast.h"
#include "support/nested_xml.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <functional>

using namespace pdv;
using pdv::testing::nestedElements;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString cfeKey = u"35261208238299000129599000040190000421123456"_s;

// A reader of XML that comes from outside: a document it reads, with a place where elements can
// be nested in, and what reading a text gives: what it read, or the reader's own failure.
struct Reader
{
    // The document, with %1 where the nested elements go, inside elements this deep.
    QString document;
    int placeDepth;
    std::function<QString(const QString &)> outcome;
    // For a reader of a file: puts the text where the reader finds it.
    std::function<bool(const QString &)> keep = {};

    QString around(const QString &inner) const { return document.arg(inner); }
};

// Elements each inside the one before, under a prefix no namespace declaration binds. A DOM
// that reads without namespaces takes "n:x" for a plain name and builds them all.
QString undeclaredPrefixElements(int levels)
{
    return u"<n:x>"_s.repeated(levels) + u"</n:x>"_s.repeated(levels);
}

// An element holding text, the whole element `length` characters long.
QString elementOfLength(qsizetype length)
{
    return u"<t>"_s + QString(length - 7, u'x') + u"</t>"_s;
}

// What goes where a reader's document takes more elements, made when its row runs: a text of
// the bound's length, for each row of each reader, would hold hundreds of MB at once.
using Filling = std::function<QString(const Reader &)>;

Filling nestedTo(int depth)
{
    return [depth](const Reader &read) {
        return nestedElements(depth - read.placeDepth);
    };
}

// The document made this long.
Filling lengthenedTo(qsizetype length)
{
    return [length](const Reader &read) {
        return elementOfLength(length - read.around(QString()).size());
    };
}

// The cancellation CF-e kept for sale 4821.
bool keepCancellation(const QString &xml)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QFile file(folder + u"/cancel_sale_4821_cfe.xml"_s);
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) &&
           file.write(xml.toUtf8()) >= 0;
}

QString cancellationOutcome(const QString &)
{
    Sale sale;
    sale.id = 4821;
    sale.accessKey = cfeKey;
    return sale.isCancelledAtSat() ? u"cancelled"_s : u"not cancelled"_s;
}

Reader readerNamed(const QString &name)
{
    if (name == "fiscal receipt"_L1) {
        return {u"<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe"
                "31261211222333000181650010000004211000048214\"><ide><nNF>421</nNF></ide>"
                "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total></infNFe><infNFeSupl>"
                "<qrCode>https://nfce.fazenda.mg.gov.br/qrcode</qrCode>%1</infNFeSupl></NFe>"
                "</nfeProc>"_s,
                3, [](const QString &xml) {
                    const std::optional<print::FiscalReceipt> receipt =
                        print::readFiscalReceipt(xml);
                    return receipt ? u"NFC-e "_s + receipt->receiptNumber : u"none"_s;
                }};
    }
    if (name == "SAT CF-e"_L1) {
        return {u"<CFe><infCFe><ide><nCFe>000042</nCFe><numeroCaixa>001</numeroCaixa></ide>%1"
                "</infCFe></CFe>"_s,
                2, [](const QString &xml) {
                    try {
                        return u"CF-e "_s + NfcService::getInfo(xml).invoiceNumber.value_or(u""_s);
                    } catch (const NfcError &error) {
                        return QString::fromUtf8(error.what());
                    }
                }};
    }
    if (name == "order receipt"_L1) {
        return {u"<Cupom><infCFe><total><vNF>45.0</vNF></total>%1</infCFe></Cupom>"_s, 2,
                [](const QString &xml) {
                    try {
                        return u"map of "_s + parkerMap(xml).firstKey();
                    } catch (const ParkerError &error) {
                        return QString::fromUtf8(error.what());
                    }
                }};
    }
    if (name == "appcast"_L1) {
        return {u"<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
                "<channel><item><enclosure url=\"https://example.invalid/setup.exe\" "
                "sparkle:version=\"1.2.3\"/></item>%1</channel></rss>"_s,
                2, [](const QString &xml) {
                    return update::newestAppcastVersion(xml.toUtf8()).value_or(u"none"_s);
                }};
    }
    Q_ASSERT(name == "kept cancellation"_L1);
    return {u"<CFeCanc><infCFe chCanc=\"CFe%1\">%2</infCFe></CFeCanc>"_s.arg(cfeKey, u"%1"_s), 2,
            cancellationOutcome, keepCancellation};
}

} // namespace

Q_DECLARE_METATYPE(Filling)
Q_DECLARE_METATYPE(std::optional<pdv::XmlRefusal::Reason>)

class XmlNestingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cleanupTestCase()
    {
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    }

    void measuresTheDeepestElement_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("within");
        QTest::newRow("as deep as allowed") << nestedElements(maxXmlDepth) << true;
        QTest::newRow("one deeper") << nestedElements(maxXmlDepth + 1) << false;
        QTest::newRow("many siblings")
            << u"<r>"_s + nestedElements(maxXmlDepth - 1).repeated(1000) + u"</r>"_s << true;
        QTest::newRow("deep after a shallow branch")
            << u"<r><b/><b><c/></b>"_s + nestedElements(maxXmlDepth) + u"</r>"_s << false;
        QTest::newRow("empty elements nest too")
            << u"<a>"_s.repeated(maxXmlDepth) + u"<e/>"_s + u"</a>"_s.repeated(maxXmlDepth)
            << false;
        QTest::newRow("deep before its error")
            << u"<a>"_s.repeated(maxXmlDepth + 1) + u"</b>"_s << false;
    }

    void measuresTheDeepestElement()
    {
        QFETCH(QString, xml);
        QFETCH(bool, within);
        QCOMPARE(withinXmlBounds(xml), within);
        QCOMPARE(withinXmlBounds(xml.toUtf8()), within);
    }

    void refusesATextItCannotReadToItsEnd_data()
    {
        using Reason = XmlRefusal::Reason;
        QTest::addColumn<QString>("xml");
        QTest::addColumn<std::optional<Reason>>("refusal");
        const std::optional<Reason> read;
        QTest::newRow("not well-formed, shallow")
            << u"<a><b></a>"_s << std::optional(Reason::NotWellFormed);
        QTest::newRow("an undeclared prefix")
            << u"<n:x/>"_s << std::optional(Reason::NotWellFormed);
        QTest::newRow("20,000 deep under an undeclared prefix")
            << undeclaredPrefixElements(20'000) << std::optional(Reason::NotWellFormed);
        QTest::newRow("20,000 deep behind an error")
            << u"<r><b></c>"_s + nestedElements(20'000) + u"</r>"_s
            << std::optional(Reason::NotWellFormed);
        QTest::newRow("empty") << QString() << std::optional(Reason::NotWellFormed);
        QTest::newRow("as long as allowed") << elementOfLength(maxXmlSize) << read;
        QTest::newRow("one character longer")
            << elementOfLength(maxXmlSize + 1) << std::optional(Reason::TooLarge);
    }

    void refusesATextItCannotReadToItsEnd()
    {
        QFETCH(QString, xml);
        QFETCH(std::optional<XmlRefusal::Reason>, refusal);
        for (const std::optional<XmlRefusal> &found : {xmlRefusal(xml), xmlRefusal(xml.toUtf8())}) {
            QCOMPARE(found.has_value(), refusal.has_value());
            if (found)
                QCOMPARE(int(found->reason), int(*refusal));
        }
        QCOMPARE(withinXmlBounds(xml), !refusal);
    }

    void everyReaderRefusesWhatTheBoundCheckRefuses_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<Filling>("filling");
        QTest::addColumn<QString>("outcome");
        const QString tooDeep = u" nests deeper than %1 elements."_s.arg(maxXmlDepth);
        const QString notWellFormed = u" is not well-formed XML at line "_s;
        const QString tooLarge = u" is larger than 10 MB."_s;
        const struct
        {
            const char *reader;
            QString read;
            // A reader that fails names the text before it says why; the others give an
            // outcome of their own.
            QString failureName;
            QString refused;
        } readers[] = {
            {"fiscal receipt", u"NFC-e 421"_s, {}, u"none"_s},
            {"SAT CF-e", u"CF-e 000042"_s, u"The CF-e returned by the SAT"_s, {}},
            {"order receipt", u"map of Cupom"_s, u"The document"_s, {}},
            {"appcast", u"1.2.3"_s, {}, u"none"_s},
            {"kept cancellation", u"cancelled"_s, {}, u"not cancelled"_s},
        };
        // 60,000 levels took a DOM seconds to build; 300,000 (2 MB) overflowed the stack. Under
        // a prefix no declaration binds, which the check once stopped at and passed, a DOM that
        // reads without namespaces built 20,000 levels and overflowed a stack of 1 MiB.
        const Filling undeclaredPrefix = [](const Reader &) {
            return undeclaredPrefixElements(20'000);
        };
        for (const auto &each : readers) {
            const char *reader = each.reader;
            const QString &read = each.read;
            const auto refusal = [&each](const QString &why) {
                return each.failureName.isEmpty() ? each.refused : each.failureName + why;
            };
            QTest::addRow("%s, as deep as allowed", reader)
                << reader << nestedTo(maxXmlDepth) << read;
            QTest::addRow("%s, one deeper", reader)
                << reader << nestedTo(maxXmlDepth + 1) << refusal(tooDeep);
            QTest::addRow("%s, 60,000 deep", reader)
                << reader << nestedTo(60'000) << refusal(tooDeep);
            QTest::addRow("%s, 300,000 deep", reader)
                << reader << nestedTo(300'000) << refusal(tooDeep);
            QTest::addRow("%s, 20,000 deep under an undeclared prefix", reader)
                << reader << undeclaredPrefix << refusal(notWellFormed);
            QTest::addRow("%s, as long as allowed", reader)
                << reader << lengthenedTo(maxXmlSize) << read;
            QTest::addRow("%s, one character longer", reader)
                << reader << lengthenedTo(maxXmlSize + 1) << refusal(tooLarge);
        }
    }

    void everyReaderRefusesWhatTheBoundCheckRefuses()
    {
        QFETCH(QString, reader);
        QFETCH(Filling, filling);
        QFETCH(QString, outcome);
        const Reader read = readerNamed(reader);
        const QString xml = read.around(filling(read));
        QVERIFY(!read.keep || read.keep(xml));

        const QString found = read.outcome(xml);
        QVERIFY2(found.startsWith(outcome), qPrintable(found.left(200)));
    }
};

QTEST_GUILESS_MAIN(XmlNestingTest)
#include "tst_xml_nesting.moc"
