/*
 * Runs the CUPS spooler, and the system spooler with no print-to-file folder set, against a
 * private scheduler whose only queue hands each job to a capture backend. initTestCase starts that
 * scheduler and points libcups at it. Each test then prints, waitForCapturedJob reads the single
 * file the backend writes, and jobRecord asks the scheduler over IPP for the job's name, format,
 * state and document count. cleanup empties the capture folder after every test, so the next wait
 * finds only its own job.
 */
#include "platform/spooler.h"
#include "platform/spooler_cups.h"
#include "private_cups_scheduler.h"
#include "services/print/raw_printer.h"
#include "support/spooled_bytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>

#include <algorithm>
#include <cups/cups.h>
#include <optional>
#include <span>
#include <sys/socket.h>

using namespace pdv::platform;
using namespace pdv::print;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Bounds the wait for a captured file, the IPP connection and each polled state check alike.
constexpr int jobTimeoutMs = 10000;

// One job file as the backend wrote it: the id comes from its name, the bytes from its content.
struct CapturedJob
{
    int id = 0;
    QByteArray bytes;
};

// The IPP attributes the tests check; -1 marks a number that the scheduler's response did not
// carry.
struct JobRecord
{
    QString title;
    QString format;
    int state = -1;
    int documents = -1;
};

// A loopback port that nothing listens on: the probe asks for port 0 to get a free port from the
// kernel, and closes it when it goes out of scope on return.
quint16 closedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class CupsSpoolerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void bytesArriveUnchanged_data();
    void bytesArriveUnchanged();
    void systemSpoolerPrintsToTheQueueOfCupsServer();
    void openFailsWithTheIppStatus_data();
    void openFailsWithTheIppStatus();
    void documentNotEndedIsCancelledAndNeverPrinted_data();
    void documentNotEndedIsCancelledAndNeverPrinted();

private:
    // Waits for the one job the capture backend writes.
    std::optional<CapturedJob> waitForCapturedJob() const;
    std::optional<JobRecord> jobRecord(int id) const;
    // The job's state as a number, -1 when the scheduler does not know it.
    int jobState(int id) const;
    QByteArray schedulerLog() const { return m_scheduler.log().right(6000).toUtf8(); }

    PrivateCupsScheduler m_scheduler;
};

void CupsSpoolerTest::initTestCase()
{
    // Unset so that systemSpooler() chooses CUPS and not the file spooler.
    qunsetenv("PDV_PRINT_TO_FILE");
    // A machine that cannot run cupsd skips the whole test case instead of failing it.
    if (const auto problem = m_scheduler.start(QStringLiteral(PDV_CAPTURE_BACKEND)))
        QSKIP(qPrintable(u"No private CUPS scheduler here: "_s + *problem));
    // libcups reads CUPS_SERVER the first time it needs the server, which is after this: no
    // request of this test ever reaches the machine's own scheduler.
    qputenv("CUPS_SERVER", m_scheduler.server().toUtf8());
    if (const auto problem = m_scheduler.addCaptureQueue(receiptPrinterName))
        QFAIL(qPrintable(*problem));
}

void CupsSpoolerTest::cleanup()
{
    // Hidden files are removed too, so nothing left behind can be counted by the next test's wait.
    QDir folder(m_scheduler.captureFolder());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
}

std::optional<CapturedJob> CupsSpoolerTest::waitForCapturedJob() const
{
    const QDir folder(m_scheduler.captureFolder());
    const QDeadlineTimer deadline(jobTimeoutMs);
    while (!deadline.hasExpired()) {
        const QStringList files = folder.entryList({u"job-*.bin"_s}, QDir::Files);
        // Exactly one file is the job and is read at once; two or more mean an extra job, which
        // ends the wait with no result without waiting out the deadline.
        if (files.size() == 1) {
            QFile file(folder.filePath(files.first()));
            if (!file.open(QIODevice::ReadOnly))
                return std::nullopt;
            // The name has the form job-<id>.bin: "job-17.bin" loses "job-" and ".bin" and gives
            // 17.
            const int id = files.first().sliced(4).chopped(4).toInt();
            return CapturedJob{id, file.readAll()};
        }
        if (files.size() > 1)
            return std::nullopt;
        // Polls every 20 ms while letting events run, until the deadline passes.
        QTest::qWait(20);
    }
    return std::nullopt;
}

std::optional<JobRecord> CupsSpoolerTest::jobRecord(int id) const
{
    // A fresh IPv4 connection to the private scheduler's own port for each query, independent of
    // the CUPS_SERVER setting that openFailsWithTheIppStatus changes.
    http_t *http = httpConnect2("127.0.0.1", m_scheduler.port(), nullptr, AF_INET,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, jobTimeoutMs, nullptr);
    if (!http)
        return std::nullopt;
    const QByteArray uri = u"ipp://localhost/jobs/%1"_s.arg(id).toUtf8();
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    // cupsDoRequest frees the request it is given, so only the response is deleted below; a null
    // response, like a failed connection, gives no record.
    ipp_t *response = cupsDoRequest(http, request, "/");
    httpClose(http);
    if (!response)
        return std::nullopt;
    auto text = [response](const char *name, ipp_tag_t tag) {
        return QString::fromUtf8(ippGetString(ippFindAttribute(response, name, tag), 0, nullptr));
    };
    auto number = [response](const char *name, ipp_tag_t tag) {
        ipp_attribute_t *attribute = ippFindAttribute(response, name, tag);
        // A missing attribute reads as -1, the same marker JobRecord starts with.
        return attribute ? ippGetInteger(attribute, 0) : -1;
    };
    // The strings are copied into QStrings here, before the response they come from is deleted.
    const JobRecord record{
        text("job-name", IPP_TAG_NAME), text("document-format", IPP_TAG_MIMETYPE),
        number("job-state", IPP_TAG_ENUM), number("number-of-documents", IPP_TAG_INTEGER)};
    ippDelete(response);
    return record;
}

int CupsSpoolerTest::jobState(int id) const
{
    const auto record = jobRecord(id);
    return record ? record->state : -1;
}

void CupsSpoolerTest::bytesArriveUnchanged_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");

    // 256 copies of the 256 byte values: exactly 65536 bytes.
    QByteArray large;
    while (large.size() < 64 * 1024)
        large += everyByteValue();
    // The byte values from 255 down to 0, so a reordering inside a write would show.
    QByteArray reversed = everyByteValue();
    std::reverse(reversed.begin(), reversed.end());

    QTest::newRow("every byte value") << QList<QByteArray>{everyByteValue()};
    QTest::newRow("several writes, in order")
        << QList<QByteArray>{QByteArray::fromHex("1b40"), large, reversed};
}

void CupsSpoolerTest::bytesArriveUnchanged()
{
    QFETCH(QList<QByteArray>, lines);

    CupsSpooler spooler;
    RawPrinter printer(receiptPrinterName, spooler);
    QVERIFY(printer.printLines(lines));

    const auto captured = waitForCapturedJob();
    QVERIFY2(captured, schedulerLog());
    // The backend must see the writes joined in order, with no byte added, dropped or translated.
    QCOMPARE(captured->bytes, lines.join());
    // The job is polled until the scheduler reports it completed, as the capture file can appear
    // before then.
    QTRY_COMPARE_WITH_TIMEOUT(jobState(captured->id), static_cast<int>(IPP_JSTATE_COMPLETED),
                              jobTimeoutMs);
    const auto record = jobRecord(captured->id);
    QVERIFY(record);
    // The job takes the printer's name as its title, and the writes of one print make one raw
    // document.
    QCOMPARE(record->title, u"PRINTER_VELMIRAN"_s);
    QCOMPARE(record->format, QString::fromLatin1(CUPS_FORMAT_RAW));
    QCOMPARE(record->documents, 1);
}

void CupsSpoolerTest::systemSpoolerPrintsToTheQueueOfCupsServer()
{
    // With the print-to-file variable unset in initTestCase, the system spooler is expected to be
    // the CUPS one, reaching the private scheduler through CUPS_SERVER.
    const auto spooler = systemSpooler();
    RawPrinter printer(receiptPrinterName, *spooler);
    QVERIFY(printer.printLines({everyByteValue()}));

    const auto captured = waitForCapturedJob();
    QVERIFY2(captured, schedulerLog());
    QCOMPARE(captured->bytes, everyByteValue());
}

void CupsSpoolerTest::openFailsWithTheIppStatus_data()
{
    QTest::addColumn<bool>("schedulerThere");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("error");

    QTest::newRow("no queue of that name")
        << true << u"NO_SUCH_QUEUE"_s << static_cast<int>(IPP_STATUS_ERROR_NOT_FOUND);
    QTest::newRow("no scheduler at the address")
        << false << receiptPrinterName << static_cast<int>(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
}

void CupsSpoolerTest::openFailsWithTheIppStatus()
{
    QFETCH(bool, schedulerThere);
    QFETCH(QString, queue);
    QFETCH(int, error);

    // Points libcups at a port nothing listens on, so the open finds no scheduler at all.
    if (!schedulerThere)
        cupsSetServer(u"127.0.0.1:%1"_s.arg(closedLoopbackPort()).toUtf8().constData());
    // Restores the private scheduler when the function returns, also after a failed check, so the
    // tests that follow still reach it.
    const auto restore =
        qScopeGuard([this] { cupsSetServer(m_scheduler.server().toUtf8().constData()); });

    CupsSpooler spooler;
    RawPrinter printer(queue, spooler);
    try {
        printer.printLines({everyByteValue()});
        QFAIL("the printer opened");
    } catch (const PrintError &failure) {
        // Status 0 is the failed open's return; the error is the IPP status the spooler reports
        // for that case.
        QCOMPARE(QString::fromUtf8(failure.what()),
                 u"Exception: OpenPrint error, status: 0, error: %1"_s.arg(error));
    }
}

// A document cut short must never print, whether the job is aborted or only closed.
void CupsSpoolerTest::documentNotEndedIsCancelledAndNeverPrinted_data()
{
    QTest::addColumn<bool>("abort");
    QTest::newRow("aborted") << true;
    QTest::newRow("closed without its end") << false;
}

void CupsSpoolerTest::documentNotEndedIsCancelledAndNeverPrinted()
{
    QFETCH(bool, abort);

    CupsSpooler spooler;
    SpoolerHandle handle = SpoolerHandle::none;
    QVERIFY(spooler.open(receiptPrinterName.toStdU16String(), handle));
    // A positive return is the id of the job the scheduler made for this document.
    const auto id = static_cast<int>(spooler.startDocument(handle, u"PRINTER_VELMIRAN", u"RAW"));
    QVERIFY(id > 0);
    // The first bytes of a QR code command, without the rest.
    const QByteArray half = QByteArray::fromHex("1d286b0300");
    std::size_t written = 0;
    // Only the start of a command is written, so the document would be unusable if it ever reached
    // the printer.
    QVERIFY(spooler.write(handle, bytesOf(half), written));
    QCOMPARE(written, static_cast<std::size_t>(half.size()));
    if (abort)
        QVERIFY(spooler.abort(handle));
    // Closing without endDocument, with or without an abort first, must leave the job cancelled.
    QVERIFY(spooler.close(handle));

    QTRY_COMPARE_WITH_TIMEOUT(jobState(id), static_cast<int>(IPP_JSTATE_CANCELED), jobTimeoutMs);
    // None of the document reached the scheduler, so none of it can print.
    QCOMPARE(jobRecord(id)->documents, 0);
    // The backend never ran for the job, so no capture file exists.
    QVERIFY(QDir(m_scheduler.captureFolder()).isEmpty(QDir::Files | QDir::Hidden));
}

QTEST_GUILESS_MAIN(CupsSpoolerTest)
#include "tst_cups_spooler.moc"
