// Raw jobs through the Windows spooler, as the program prints on Windows. Under Wine, winspool
// hands each job to the CUPS scheduler that CUPS_SERVER names: CTest starts one of the tests'
// own for this test (private_cups_scheduler.sh), whose queue PRINTER_VELMIRAN copies every job
// into a folder that the test reads back byte for byte.
#include "platform/spooler.h"
#include "platform/spooler_win32.h"
#include "services/print/esc_pos.h"
#include "services/print/raw_printer.h"
#include "support/spooled_bytes.h"
#include "support/wine.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <span>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

using namespace pdv::platform;
using namespace pdv::print;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int jobTimeoutMs = 20000;

// A bakery's sale as the receipt printer gets it: accents and "&" in Latin-1, names longer
// than the paper's line, a QR code and the cut; a few KB in all.
QList<QByteArray> shopReceipt()
{
    EscPosGenerator escPos;
    QList<QByteArray> lines{
        escPos.reset(),
        escPos.text(u"PADARIA & CONFEITARIA SÃO JOÃO LTDA"_s, boldCenter),
        escPos.text(u"Av. Brigadeiro Faria Lima, 1.234 - Conceição"_s, normalCenter),
        escPos.text(u"CNPJ 11.222.333/0001-81  IE 111.222.333.444"_s, normalCenter),
        escPos.hr(),
        escPos.text(u"Extrato No. 004512 do CUPOM FISCAL ELETRÔNICO - SAT"_s, boldCenter),
        escPos.hr()};
    const QStringList items{u"Pão francês"_s,
                            u"Café coado extraforte torrado e moído na hora, pacote de 500 g"_s,
                            u"Pão de queijo mineiro & requeijão cremoso"_s,
                            u"Coxinha de frango com catupiry"_s,
                            u"Água mineral sem gás 500 ml"_s,
                            u"Bolo de fubá com goiabada cascão, fatia"_s};
    for (qsizetype number = 0; number < 4 * items.size(); ++number) {
        const qsizetype item = number % items.size();
        lines << escPos.row({{u"%1"_s.arg(number + 1, 3, 10, QChar(u'0')), 1, normalLeft},
                             {items.at(item), 7, normalLeft},
                             {u"2 UN"_s, 2, normalRight},
                             {receiptMoney(u"%1.90"_s.arg(item + 3)), 2, normalRight}});
    }
    lines << escPos.hr()
          << escPos.row({{u"TOTAL R$"_s, 6, boldLeft}, {receiptMoney(u"1234.50"_s), 6, boldRight}})
          << escPos.text(u"Observações do contribuinte: tributos aproximados R$ 215,32 (17,44%) "
                         u"conforme a Lei Federal 12.741/2012 - fonte: IBPT"_s)
          << escPos.qrcode(u"35261211222333000181590001234560045121234567|20261218013000|"
                           u"1234.50||Mw6Kvm1UQ8RtE0pFz2jnYcK3"_s)
          << escPos.text(u"Obrigado pela preferência & volte sempre!"_s, normalCenter)
          << escPos.cut();
    return lines;
}

} // namespace

class Win32SpoolerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void bytesArriveUnchanged_data();
    void bytesArriveUnchanged();
    void openFailsForAPrinterNotInstalled();
    void abortedDocumentNeverPrints();

private:
    QString captureFolder() const;
    // The bytes of each job the queue has put out so far, in the order it took them.
    QList<QByteArray> capturedJobs() const;
    QByteArray schedulerLog() const;

    QString m_root;
};

void Win32SpoolerTest::initTestCase()
{
    qunsetenv("PDV_PRINT_TO_FILE");
    m_root = qEnvironmentVariable("PDV_TEST_CUPS_ROOT");
    if (m_root.isEmpty())
        QSKIP("Needs the CUPS scheduler that CTest starts for this test under Wine "
              "(tests/print/private_cups_scheduler.sh) and names in PDV_TEST_CUPS_ROOT");
    QFile unavailable(m_root + u"/unavailable"_s);
    if (unavailable.open(QIODevice::ReadOnly))
        QSKIP(qPrintable(u"No private CUPS scheduler here: "_s +
                         QString::fromUtf8(unavailable.readAll()).trimmed()));
    QVERIFY2(QDir(captureFolder()).exists(), qPrintable(captureFolder()));
}

void Win32SpoolerTest::cleanup()
{
    QDir folder(captureFolder());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
}

QString Win32SpoolerTest::captureFolder() const
{
    return m_root + u"/capture"_s;
}

QList<QByteArray> Win32SpoolerTest::capturedJobs() const
{
    const QDir folder(captureFolder());
    QStringList names = folder.entryList({u"job-*.bin"_s}, QDir::Files);
    const auto id = [](const QString &name) {
        return name.sliced(4).chopped(4).toInt();
    };
    std::sort(names.begin(), names.end(),
              [&id](const QString &left, const QString &right) { return id(left) < id(right); });
    QList<QByteArray> jobs;
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        jobs << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
    }
    return jobs;
}

QByteArray Win32SpoolerTest::schedulerLog() const
{
    QFile file(m_root + u"/log/error_log"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll().right(6000) : QByteArray();
}

void Win32SpoolerTest::bytesArriveUnchanged_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");

    QByteArray reversed = everyByteValue();
    std::reverse(reversed.begin(), reversed.end());

    QTest::newRow("every byte value") << QList<QByteArray>{everyByteValue()};
    QTest::newRow("several writes, in order")
        << QList<QByteArray>{QByteArray::fromHex("1b40"), everyByteValue(), reversed};
    QTest::newRow("a shop's receipt") << shopReceipt();
}

// Through the spooler the program picks on Windows.
void Win32SpoolerTest::bytesArriveUnchanged()
{
    QFETCH(QList<QByteArray>, lines);

    const auto spooler = systemSpooler();
    QVERIFY(dynamic_cast<Win32Spooler *>(spooler.get()));
    RawPrinter printer(receiptPrinterName, *spooler);
    QVERIFY(printer.printLines(lines));

    QTRY_VERIFY2_WITH_TIMEOUT(!capturedJobs().isEmpty(), schedulerLog(), jobTimeoutMs);
    QCOMPARE(capturedJobs(), QList<QByteArray>{lines.join()});
}

void Win32SpoolerTest::openFailsForAPrinterNotInstalled()
{
    Win32Spooler spooler;
    RawPrinter printer(u"PRINTER_NOT_INSTALLED"_s, spooler);
    try {
        printer.printLines({everyByteValue()});
        QFAIL("the printer opened");
    } catch (const PrintError &failure) {
        QCOMPARE(
            QString::fromUtf8(failure.what()),
            u"Exception: OpenPrint error, status: 0, error: %1"_s.arg(ERROR_INVALID_PRINTER_NAME));
    }
}

// A receipt cut short is aborted (RawPrinter does so on a short write, which this spooler never
// makes on purpose): none of it may reach the paper. A whole job sent after it is the mark that
// the queue has taken everything before it.
void Win32SpoolerTest::abortedDocumentNeverPrints()
{
    Win32Spooler spooler;
    SpoolerHandle handle = SpoolerHandle::none;
    QVERIFY(spooler.open(receiptPrinterName.toStdU16String(), handle));
    QVERIFY(spooler.startDocument(handle, u"PRINTER_VELMIRAN", u"RAW") != 0);
    QVERIFY(spooler.startPage(handle));
    // The first bytes of a QR code command, without the rest.
    const QByteArray half = QByteArray::fromHex("1d286b0300");
    std::size_t written = 0;
    QVERIFY(spooler.write(handle, bytesOf(half), written));
    QCOMPARE(written, static_cast<std::size_t>(half.size()));
    QVERIFY(spooler.abort(handle));
    QVERIFY(spooler.close(handle));

    Win32Spooler markSpooler;
    RawPrinter printer(receiptPrinterName, markSpooler);
    QVERIFY(printer.printLines({everyByteValue()}));

    QTRY_VERIFY2_WITH_TIMEOUT(capturedJobs().contains(everyByteValue()), schedulerLog(),
                              jobTimeoutMs);
    if (underWine())
        QEXPECT_FAIL("",
                     "Wine's AbortPrinter reports success and cancels nothing: the aborted "
                     "document is printed when the printer is closed. Windows deletes it.",
                     Abort);
    QCOMPARE(capturedJobs(), QList<QByteArray>{everyByteValue()});
}

QTEST_GUILESS_MAIN(Win32SpoolerTest)
#include "tst_win32_spooler.moc"
