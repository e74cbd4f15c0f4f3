/*
 * Drives PrinterController end to end: the receipts it prints must reach the private scheduler's
 * capture queue, or a PDV_PRINT_TO_FILE folder when one is set, with exactly the bytes the layout
 * classes produce on their own. initTestCase starts the scheduler and points libcups at it.
 * cleanup unsets the file variable and empties the capture folder. Each test builds a
 * UiTestEnvironment so that the success snack bar, or its absence after a failure, can be checked.
 * The test that stops the scheduler comes last, because nothing restarts it.
 */
#include "app/controllers/printer_controller.h"
#include "app/widgets/custom_printer.h"
#include "app/widgets/nota_sem_valor.h"
#include "print/private_cups_scheduler.h"
#include "services/print/esc_pos.h"
#include "services/print/raw_printer.h"
#include "support/ui_test_environment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the nested map that the order receipt layout reads, with one item; the price is a
// parameter so a test can pass text that is not a number.
QVariantMap orderReceipt(const QString &name, const QString &price = u"85.00"_s)
{
    const QVariantMap prod{{u"xProd"_s, name},
                           {u"qCom"_s, u"1.0000"_s},
                           {u"vUnCom"_s, price},
                           {u"vDesc"_s, u"0.00"_s},
                           {u"vItem"_s, u"85.00"_s}};
    const QVariantMap info{
        {u"emit"_s, QVariantMap{{u"CNPJ"_s, u"08238299000129"_s}, {u"company"_s, u"Studio"_s}}},
        {u"dest"_s, QVariantMap{{u"CPF"_s, QString()}}},
        {u"det"_s, QVariantMap{{u"prod"_s, prod}}},
        {u"total"_s,
         QVariantMap{{u"vProd"_s, u"85.0"_s}, {u"vDesc"_s, u"0.0"_s}, {u"vNF"_s, u"85.0"_s}}},
        {u"pgto"_s,
         QVariantMap{{u"MP"_s, QVariantMap{{u"cMP"_s, u"Pix"_s}, {u"vMP"_s, u"85.00"_s}}}}}};
    return {{u"Cupom"_s, QVariantMap{{u"infCFe"_s, info}}}};
}

// A fixed fiscal receipt, its emission time and a 430-character QR text included, so two layouts
// of it give the same bytes.
print::FiscalReceipt fiscalReceipt()
{
    print::FiscalReceipt receipt;
    receipt.kind = u"NFe"_s;
    receipt.emitterName = u"Studio Ipê Beleza Ltda"_s;
    receipt.items = {{u"Corte feminino"_s, u"1.0000"_s, u"85.00"_s, std::nullopt, u"85.00"_s}};
    receipt.subtotal = u"85.00"_s;
    receipt.total = u"85.00"_s;
    receipt.accessKey = u"31261211222333000181650010000004211000004219"_s;
    receipt.qrText = QString(430, u'q');
    receipt.emittedAt = QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7));
    return receipt;
}

// The order receipt prints the moment of printing: it is left out of the comparison.
QByteArray withoutPrintTime(QByteArray job)
{
    // Any date and time in dd/MM/yyyy hh:mm:ss shape after "Data: " becomes "Data: -", in the
    // printed job and in the expected bytes alike.
    static const QRegularExpression time(u"Data: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"_s);
    // Latin-1 both ways maps each byte to one character and back, so the binary commands around
    // the time survive.
    return QString::fromLatin1(job).replace(time, u"Data: -"_s).toLatin1();
}

QByteArray onlyFileIn(const QString &folder)
{
    const QDir dir(folder);
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const QStringList files = dir.entryList(QDir::Files);
        if (files.size() == 1) {
            QFile file(dir.filePath(files.constFirst()));
            // A file that exists but is still empty is not taken, since the backend may not have
            // written it yet; an empty array after 10 s means no job arrived.
            if (file.open(QIODevice::ReadOnly) && file.size() > 0)
                return file.readAll();
        }
        QTest::qWait(20);
    }
    return QByteArray();
}

void clear(const QString &folder)
{
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
}

} // namespace

class PrinterControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qunsetenv("PDV_PRINT_TO_FILE");
        if (const auto problem = m_scheduler.start(QStringLiteral(PDV_CAPTURE_BACKEND)))
            QSKIP(qPrintable(u"No private CUPS scheduler here: "_s + *problem));
        qputenv("CUPS_SERVER", m_scheduler.server().toUtf8());
        if (const auto problem = m_scheduler.addCaptureQueue(print::receiptPrinterName))
            QFAIL(qPrintable(*problem));
    }

    void cleanup()
    {
        qunsetenv("PDV_PRINT_TO_FILE");
        // Leaves the folder empty for the next test's onlyFileIn.
        clear(m_scheduler.captureFolder());
    }

    void bothReceiptsReachTheQueueUnchanged()
    {
        testing::UiTestEnvironment env;
        PrinterController().printNFE(fiscalReceipt());
        // The queue must receive exactly what CustomPrinter lays out for the same receipt.
        QCOMPARE(onlyFileIn(m_scheduler.captureFolder()),
                 CustomPrinter().bufferDanfe(fiscalReceipt()));
        QCOMPARE(env.overlays().snackBar()->text(), u"Cupom impresso com sucesso."_s);
        // Removes the first job so that onlyFileIn then waits for the second one alone.
        clear(m_scheduler.captureFolder());

        PrinterController().printCustomLayout(orderReceipt(u"Corte feminino"_s));
        // Both sides lose their print time before the comparison.
        QCOMPARE(withoutPrintTime(onlyFileIn(m_scheduler.captureFolder())),
                 withoutPrintTime(CupomPrinter().bufferDanfe(orderReceipt(u"Corte feminino"_s))));
    }

    void theFileSinkTakesTheJobWhenItIsNamed()
    {
        testing::UiTestEnvironment env;
        QTemporaryDir folder;
        qputenv("PDV_PRINT_TO_FILE", folder.path().toUtf8());
        PrinterController().printNFE(fiscalReceipt());
        QCOMPARE(onlyFileIn(folder.path()), CustomPrinter().bufferDanfe(fiscalReceipt()));
        // With the variable set, nothing goes to the CUPS queue.
        QVERIFY(QDir(m_scheduler.captureFolder()).isEmpty());
    }

    void aLayoutFailureSendsNothing()
    {
        testing::UiTestEnvironment env;
        QTemporaryDir folder;
        qputenv("PDV_PRINT_TO_FILE", folder.path().toUtf8());
        // "oitenta" as the price makes the layout throw before any spooler call, so the folder
        // stays empty and no snack bar appears.
        QVERIFY_THROWS_EXCEPTION(print::LayoutError, PrinterController().printCustomLayout(
                                                         orderReceipt(u"Corte"_s, u"oitenta"_s)));
        QVERIFY(QDir(folder.path()).isEmpty());
        QVERIFY(!env.overlays().snackBar());
    }

    void aMissingPrinterFailsWithTheSpoolersMessage()
    {
        testing::UiTestEnvironment env;
        // The last case: no scheduler answers any more.
        m_scheduler.stop();
        // Only the start of the message is checked, not the error number the spooler reports.
        try {
            PrinterController().printNFE(fiscalReceipt());
            QFAIL("the receipt was printed");
        } catch (const print::PrintError &error) {
            QVERIFY2(QString::fromUtf8(error.what())
                         .startsWith(u"Exception: OpenPrint error, status: 0, error: "_s),
                     error.what());
        }
        QVERIFY(!env.overlays().snackBar());
    }

private:
    testing::PrivateCupsScheduler m_scheduler;
};

// QTEST_MAIN and not the GUI-less variant, as these tests check a snack bar.
QTEST_MAIN(PrinterControllerTest)
#include "tst_printer_controller.moc"
