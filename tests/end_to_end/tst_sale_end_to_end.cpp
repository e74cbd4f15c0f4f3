/*
 * Runs two full sales end to end against a private CUPS scheduler whose capture queue writes each
 * printed job into a folder. initTestCase starts that scheduler and points CUPS_SERVER at it
 * before any Counter exists. init empties the app data and the capture folder, so each test's
 * nextJob(…, 0) only sees its own jobs. Jobs are read back oldest first, parsed into paper text,
 * and then compared against a golden text or searched. Each receipt is also saved as a picture.
 * The fiscal XML files the app writes under the app data location are read as UTF-8 and checked
 * for the access key.
 */
#include "app/views/sales/sales_list_view.h"
#include "app/views/sales/sales_show.h"
#include "counter.h"
#include "print/private_cups_scheduler.h"
#include "receipts/golden.h"
#include "services/print/raw_printer.h"
#include "services/print/receipt_render.h"
#include "ui/receipt_image.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

using namespace pdv::testing;

// Renders the parsed receipt to an image file under PDV_SCREENSHOT_DIR, creating the directory
// first.
void saveReceiptPicture(const QByteArray &job, const QString &name)
{
    QDir().mkpath(QStringLiteral(PDV_SCREENSHOT_DIR));
    QVERIFY(ui::receiptImage(print::readPaper(job))
                .save(QStringLiteral(PDV_SCREENSHOT_DIR "/%1.png").arg(name)));
}

// The jobs the capture queue has received, oldest first.
QList<QByteArray> capturedJobs(const QString &folder)
{
    // Sorted by modification time and reversed, so the newest job is last.
    QDir dir(folder);
    QList<QByteArray> jobs;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Time | QDir::Reversed)) {
        QFile file(dir.filePath(name));
        // Files that cannot be opened are left out rather than added empty.
        if (file.open(QIODevice::ReadOnly))
            jobs.append(file.readAll());
    }
    return jobs;
}

QByteArray nextJob(const QString &folder, qsizetype alreadyThere)
{
    // Polls every 50 ms until there are more jobs than alreadyThere and the newest is non-empty.
    // That second check waits out a job file that exists but is not yet written. On a timeout it
    // returns an empty array, which callers check before parsing.
    const QDeadlineTimer deadline(stepTimeoutMs);
    while (!deadline.hasExpired()) {
        const QList<QByteArray> jobs = capturedJobs(folder);
        if (jobs.size() > alreadyThere && !jobs.last().isEmpty())
            return jobs.last();
        QTest::qWait(50);
    }
    return QByteArray();
}

QString fiscalFilePath(const QString &name)
{
    // With QStandardPaths test mode on, this is the test location that init wipes.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/' + name;
}

// The file's text when it is there and is UTF-8 throughout.
std::optional<QString> utf8File(const QString &name)
{
    // A missing file and one with any invalid UTF-8 both give nullopt, so a single QVERIFY catches
    // either.
    QFile file(fiscalFilePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

class SaleEndToEndTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so both sales share one scheduler and capture queue.
    PrivateCupsScheduler m_scheduler;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Unset so receipts go through CUPS to the capture queue rather than being redirected by
        // that variable.
        qunsetenv("PDV_PRINT_TO_FILE");
        // start() returns a problem text when it fails; the whole case is skipped then, since no
        // job could be captured.
        if (const auto problem = m_scheduler.start(QStringLiteral(PDV_CAPTURE_BACKEND)))
            QSKIP(qPrintable(u"No private CUPS scheduler here: "_s + *problem));
        // CUPS_SERVER is the standard CUPS client variable; it points the app's printing at the
        // private scheduler.
        qputenv("CUPS_SERVER", m_scheduler.server().toUtf8());
        // Once the scheduler runs, a queue that cannot be added is a real failure, not a skip.
        if (const auto problem = m_scheduler.addCaptureQueue(print::receiptPrinterName))
            QFAIL(qPrintable(*problem));
    }

    // A run that died leaves its files behind; each sale starts without any.
    void init()
    {
        // Clears fiscal files a dead run left, so the XML checks only find this sale's files.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        QDir capture(m_scheduler.captureFolder());
        for (const QString &name : capture.entryList(QDir::Files))
            capture.remove(name);
    }

    // At the São Paulo unit: a register opened, a sale posted, its CF-e issued through the SAT and
    // printed, then the sale cancelled through the SAT and at the backend.
    void aSaleInSaoPauloIsIssuedPrintedAndCancelled()
    {
        Counter counter;
        // Fixes the device clock so the printed date and time are the same every run, as the
        // golden comparison needs.
        counter.workplace.device.fixClock(QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7)));
        signIn(counter, moema);
        openRegister(counter);
        tapCard(counter, shampoo);
        tapCard(counter, shampoo);
        tapCard(counter, argan);
        // Two shampoos and an argan paid with 150,00, typed in cents.
        payInCash(counter, u"15000"_s);

        const QJsonObject posted = lastSale(counter.backend);
        const qint64 saleId = posted.value(u"id"_s).toInteger();
        QCOMPARE(posted.value(u"status"_s).toString(), u"DONE"_s);
        QTest::mouseClick(buttonNamed(counter.overlays().top()->card(), u"issueButton"_s),
                          Qt::LeftButton);

        // Zero jobs were there before, since init emptied the folder; on failure the scheduler's
        // log is printed.
        const QByteArray receipt = nextJob(m_scheduler.captureFolder(), 0);
        QVERIFY2(!receipt.isEmpty(), qPrintable(m_scheduler.log()));
        QVERIFY(matchesGolden(u"end-to-end-sat"_s, print::paperText(print::readPaper(receipt))));
        // All four messages, in this order, as issue, synchronisation and both prints complete.
        QTRY_COMPARE_WITH_TIMEOUT(counter.snackBars->texts(),
                                  (QStringList{u"Cupom Fiscal Emitido com sucesso"_s,
                                               u"Cupom Fiscal Sincronizado com sucesso"_s,
                                               u"Cupom impresso com sucesso."_s,
                                               u"Cupom Fiscal impresso com sucesso."_s}),
                                  stepTimeoutMs);
        saveScreenshot(counter.snackBars->pictures().at(0), u"26-snack-cfe-issued"_s);
        saveScreenshot(counter.snackBars->pictures().at(1), u"27-snack-cfe-synchronized"_s);
        saveReceiptPicture(receipt, u"28-printed-cfe"_s);

        // What the backend and the disk hold of the CF-e.
        const QString key = lastSale(counter.backend).value(u"access_key"_s).toString();
        // An access key is 44 characters.
        QCOMPARE(key.size(), 44);
        const std::optional<QString> sent = utf8File(u"sale_%1_cfe.xml"_s.arg(saleId));
        const std::optional<QString> answered = utf8File(u"sale_%1_cfe_sat.xml"_s.arg(saleId));
        // The sent file and the SAT's answer are kept separately, both per sale id.
        QVERIFY(sent && answered);
        QVERIFY(sent->contains(u"<xProd>"_s + argan + u"</xProd>"_s));
        QVERIFY(answered->contains(u"Id=\"CFe"_s + key + u'"'));
        QVERIFY(answered->contains(u"<xProd>"_s + argan + u"</xProd>"_s));

        // The sales list, from the drawer, and the sale's cancellation there.
        QTRY_VERIFY_WITH_TIMEOUT(!counter.overlays().top(), stepTimeoutMs);
        auto *home = qobject_cast<HomePage *>(counter.navigator().current());
        home->openDrawer();
        QTest::mouseClick(home->drawerItem(u"Vendas"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SalesShow *>(counter.body()), stepTimeoutMs);
        QTableWidget *table = qobject_cast<SalesShow *>(counter.body())->listView()->table();
        QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() > 0, stepTimeoutMs);
        // Newest first, so the sale just made is row 0.
        QCOMPARE(cellText(table, 0, SalesListView::idColumn), QString::number(saleId));
        auto *cancel = table->cellWidget(0, SalesListView::actionsColumn)
                           ->findChild<QToolButton *>(u"cancelButton"_s);
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        ui::AlertDialog *dialog = counter.top<ui::AlertDialog>();
        QVERIFY(dialog && dialog->objectName() == u"cancelSaleDialog"_s);
        dialog->findChild<QPlainTextEdit *>(u"cancelReason"_s)
            ->insertPlainText(u"Cliente desistiu da compra"_s);
        QTest::mouseClick(buttonNamed(dialog, u"cancelDialogConfirm"_s), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(lastSale(counter.backend).value(u"status"_s).toString(),
                                  u"CANCELED"_s, stepTimeoutMs);
        // Two device calls: issuing was the first, index 0, and the cancellation the second, index
        // 1.
        QCOMPARE(counter.workplace.device.callCount(), 2);
        QCOMPARE(counter.workplace.device.received(1, "function"), "CancelarUltimaVenda");
        // The device receives the key prefixed with "CFe", as Latin-1 bytes.
        QCOMPARE(counter.workplace.device.received(1, "chave"), (u"CFe"_s + key).toLatin1());
        const std::optional<QString> cancelled = utf8File(u"cancel_sale_%1_cfe.xml"_s.arg(saleId));
        QVERIFY(cancelled);
        QVERIFY(cancelled->contains(u"chCanc=\"CFe"_s + key + u'"'));
        // A success dialog follows once the cancellation is done.
        QTRY_VERIFY_WITH_TIMEOUT(counter.top<ui::AlertDialog>(), stepTimeoutMs);
        auto *message = counter.top<ui::AlertDialog>()->findChild<QLabel *>(u"successMessage"_s);
        QVERIFY(message);
        QCOMPARE(message->text(), u"Venda cancelada com sucesso!"_s);
    }

    // At the other unit, which issues on its own: the NFC-e through the backend, printed.
    void aSaleElsewhereGoesThroughTheBackendAndPrints()
    {
        Counter counter;
        // This unit issues through the backend, so no device call is expected.
        signIn(counter, savassi);
        openRegister(counter);
        tapCard(counter, shampoo);
        payInCash(counter, u"5000"_s);

        const QByteArray receipt = nextJob(m_scheduler.captureFolder(), 0);
        QVERIFY2(!receipt.isEmpty(), qPrintable(m_scheduler.log()));
        const QString paper = print::paperText(print::readPaper(receipt));
        const QJsonObject issued = lastSale(counter.backend);
        const QString key = issued.value(u"access_key"_s).toString();
        QCOMPARE(key.size(), 44);
        static const QRegularExpression notADigit(u"\\D"_s);
        // Every non-digit is stripped from the paper so the 44 key digits match however the
        // receipt spaces or breaks them.
        QVERIFY2(QString(paper).remove(notADigit).contains(key), qPrintable(paper));
        QVERIFY2(paper.contains(u"Shampoo Hidrata"_s), qPrintable(paper));
        saveReceiptPicture(receipt, u"29-printed-nfce"_s);
        QCOMPARE(counter.workplace.device.callCount(), 0);
        const std::optional<QString> onFile =
            utf8File(u"sale_%1_cfe.xml"_s.arg(issued.value(u"id"_s).toInteger()));
        QVERIFY(onFile);
        QVERIFY(onFile->contains(key));
        QTRY_VERIFY_WITH_TIMEOUT(
            counter.snackBars->texts().contains(u"Cupom impresso com sucesso."_s), stepTimeoutMs);
    }
};

QTEST_MAIN(SaleEndToEndTest)
#include "tst_sale_end_to_end.moc"
