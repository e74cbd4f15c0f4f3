/*
 * Checks the order of spooler calls that RawPrinter makes for each outcome, using a spooler that
 * answers from a Script and logs each call. Every data row gives a script, the byte lists to
 * print, the expected result (true, false or the PrintError text) and the exact call list,
 * including the point where lastError is read. The scripted spooler overwrites its last error on
 * every call, so a row passes only if the error is read right after the failing call and before
 * abort or close. The bytes each write received are compared with the lines sent, up to the number
 * of writes logged.
 */
#include "platform/spooler.h"
#include "services/print/raw_printer.h"

#include <QTest>

#include <cstdint>

using namespace pdv::platform;
using namespace pdv::print;
using namespace Qt::Literals::StringLiterals;

namespace {

// The only handle the scripted spooler hands out; a call with any other handle is logged as such.
constexpr auto issuedHandle = static_cast<SpoolerHandle>(0x5150);

// How each spooler call answers; the defaults succeed.
struct Script
{
    // Nonzero statuses succeed; a job id of zero means no document was started.
    int openStatus = 1;
    std::uint32_t jobId = 12;
    int startPageStatus = 1;
    int writeStatus = 1;
    // Bytes of each write that the spooler does not take.
    qsizetype untaken = 0;
    int endPageStatus = 1;
    int endDocumentStatus = 1;
    // The last error after the call that fails.
    std::uint32_t error = 0;
};

// A spooler that answers as scripted and logs every call. The last error is the script's after
// a failing call; any other call overwrites it with cleanUpError, as a real spooler does, so a
// message built after the clean-up shows the wrong number.
class ScriptedSpooler final : public Spooler
{
public:
    // Differs from each scripted error, so a message built from a late read would show 6 and not
    // match.
    static constexpr std::uint32_t cleanUpError = 6;

    explicit ScriptedSpooler(const Script &script)
        : m_script(script)
    {}

    // lastError() is logged too, to show when the error is read.
    mutable QStringList calls;
    QList<QByteArray> received;

    // The handle is set only when the open succeeds, and the call fails when openStatus is 0.
    int open(const std::u16string &printerName, SpoolerHandle &handle) override
    {
        calls << u"open "_s + QString::fromStdU16String(printerName);
        if (m_script.openStatus)
            handle = issuedHandle;
        return settle(m_script.openStatus, m_script.openStatus == 0);
    }
    std::uint32_t startDocument(SpoolerHandle handle, const std::u16string &documentName,
                                const std::u16string &dataType) override
    {
        log(u"startDocument "_s + QString::fromStdU16String(documentName) + u' ' +
                QString::fromStdU16String(dataType),
            handle);
        // The status passed in is not returned; the call only sets the last error, as failed when
        // the job id is zero.
        settle(0, m_script.jobId == 0);
        return m_script.jobId;
    }
    int startPage(SpoolerHandle handle) override
    {
        log(u"startPage"_s, handle);
        return settle(m_script.startPageStatus, m_script.startPageStatus == 0);
    }
    int write(SpoolerHandle handle, std::span<const std::byte> bytes, std::size_t &written) override
    {
        log(u"write %1"_s.arg(bytes.size()), handle);
        received << QByteArray(reinterpret_cast<const char *>(bytes.data()),
                               static_cast<qsizetype>(bytes.size()));
        // With receipt's 11 bytes and untaken 3, written is 8; the write counts as failed when
        // untaken is above zero, even if its status is 1.
        written = bytes.size() - static_cast<std::size_t>(m_script.untaken);
        return settle(m_script.writeStatus, m_script.writeStatus == 0 || m_script.untaken > 0);
    }
    int endPage(SpoolerHandle handle) override
    {
        log(u"endPage"_s, handle);
        return settle(m_script.endPageStatus, m_script.endPageStatus == 0);
    }
    int endDocument(SpoolerHandle handle) override
    {
        log(u"endDocument"_s, handle);
        return settle(m_script.endDocumentStatus, m_script.endDocumentStatus == 0);
    }
    int abort(SpoolerHandle handle) override
    {
        log(u"abort"_s, handle);
        // Abort and close always succeed, yet still overwrite the last error with cleanUpError.
        return settle(1, false);
    }
    int close(SpoolerHandle handle) override
    {
        log(u"close"_s, handle);
        return settle(1, false);
    }
    std::uint32_t lastError() const override
    {
        // Logged so that the expected call lists show when the error was read.
        calls << u"lastError"_s;
        return m_lastError;
    }

private:
    void log(const QString &call, SpoolerHandle handle)
    {
        calls << (handle == issuedHandle ? call : call + u" on a handle never issued"_s);
    }
    int settle(int status, bool failed)
    {
        // Every call sets the last error: the script's on failure, cleanUpError otherwise.
        m_lastError = failed ? m_script.error : cleanUpError;
        return status;
    }

    Script m_script;
    std::uint32_t m_lastError = 0;
};

// "true", "false" or the text of the PrintError.
QString outcomeOf(RawPrinter &printer, const QList<QByteArray> &lines)
{
    try {
        return printer.printLines(lines) ? u"true"_s : u"false"_s;
    } catch (const PrintError &error) {
        return QString::fromUtf8(error.what());
    }
}

// Starts with ESC @ and ends with a cut, with NUL bytes between.
const QByteArray receipt = QByteArray::fromHex("1b40414243000a1d564100");
const QByteArray secondPart = QByteArray::fromHex("1b6105ff");

const QString open = u"open PRINTER_VELMIRAN"_s;
const QString startDocument = u"startDocument PRINTER_VELMIRAN RAW"_s;
const QString writeReceipt = u"write %1"_s.arg(receipt.size());
const QString writeSecondPart = u"write %1"_s.arg(secondPart.size());

} // namespace

// Lets Script be a column of the data table.
Q_DECLARE_METATYPE(Script)

class RawPrinterTest : public QObject
{
    Q_OBJECT

private slots:
    void runsTheSpoolerSequenceOfEachPath_data();
    void runsTheSpoolerSequenceOfEachPath();
    void opensThePrinterItNamesAndNamesTheDocumentAfterIt();
};

void RawPrinterTest::runsTheSpoolerSequenceOfEachPath_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("calls");

    const QList<QByteArray> one{receipt};
    const QList<QByteArray> two{receipt, secondPart};
    const QStringList fullJob{open,         startDocument,    u"startPage"_s, writeReceipt,
                              u"endPage"_s, u"endDocument"_s, u"close"_s};

    // No lines, no call: not even the printer is opened.
    QTest::newRow("an empty list starts no job")
        << Script{} << QList<QByteArray>{} << u"false"_s << QStringList{};
    QTest::newRow("one receipt") << Script{} << one << u"true"_s << fullJob;
    QTest::newRow("a write for each byte list, in order")
        << Script{} << two << u"true"_s
        << QStringList{
               open,         startDocument,    u"startPage"_s, writeReceipt, writeSecondPart,
               u"endPage"_s, u"endDocument"_s, u"close"_s};

    QTest::newRow("printer cannot be opened")
        << Script{.openStatus = 0, .error = 1801} << one
        << u"Exception: OpenPrint error, status: 0, error: 1801"_s
        << QStringList{open, u"lastError"_s};
    // The error is read before close, which would replace it.
    QTest::newRow("document cannot be started")
        << Script{.jobId = 0, .error = 1804} << one
        << u"Exception: StartDocPrinter error, status: 0, error: 1804"_s
        << QStringList{open, startDocument, u"lastError"_s, u"close"_s};
    // A page that cannot start gives false without reading the error, and ends the document
    // without ending the page.
    QTest::newRow("page cannot be started")
        << Script{.startPageStatus = 0, .error = 5} << one << u"false"_s
        << QStringList{open, startDocument, u"startPage"_s, u"endDocument"_s, u"close"_s};

    // A short write aborts the job before anything else is sent.
    QTest::newRow("short write reported as success")
        << Script{.untaken = 3, .error = 1236} << two
        << u"Exception: WritePrinter error, status: 1, error: 1236"_s
        << QStringList{open,           startDocument, u"startPage"_s, writeReceipt,
                       u"lastError"_s, u"abort"_s,    u"close"_s};
    // Nothing is taken: untaken equals the receipt's size, so written is 0.
    QTest::newRow("failed write that took nothing")
        << Script{.writeStatus = 0, .untaken = receipt.size(), .error = 1722} << one
        << u"Exception: WritePrinter error, status: 0, error: 1722"_s
        << QStringList{open,           startDocument, u"startPage"_s, writeReceipt,
                       u"lastError"_s, u"abort"_s,    u"close"_s};
    // Status 0 but written equal to the size: the second write is skipped, the job still ends
    // normally and the result is false.
    QTest::newRow("failed write that took everything ends the job without the next write")
        << Script{.writeStatus = 0, .error = 1722} << two << u"false"_s << fullJob;

    // The ends of the page and the document do not change the result.
    QTest::newRow("page cannot be ended")
        << Script{.endPageStatus = 0, .error = 5} << one << u"true"_s << fullJob;
    QTest::newRow("document cannot be ended")
        << Script{.endDocumentStatus = 0, .error = 5} << one << u"true"_s << fullJob;
}

void RawPrinterTest::runsTheSpoolerSequenceOfEachPath()
{
    QFETCH(Script, script);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QString, outcome);
    QFETCH(QStringList, calls);

    ScriptedSpooler spooler(script);
    RawPrinter printer(receiptPrinterName, spooler);

    QCOMPARE(outcomeOf(printer, lines), outcome);
    QCOMPARE(spooler.calls, calls);
    // Each logged write took the next line, so the received lists must equal that many leading
    // lines.
    const qsizetype writes = calls.filter(u"write "_s).size();
    QCOMPARE(spooler.received, lines.first(writes));
}

void RawPrinterTest::opensThePrinterItNamesAndNamesTheDocumentAfterIt()
{
    ScriptedSpooler spooler(Script{});
    // A name with a non-ASCII letter must reach open and the document name unchanged.
    RawPrinter printer(u"Balcão 2"_s, spooler);

    QVERIFY(printer.printLines({receipt}));
    QCOMPARE(spooler.calls.mid(0, 2),
             (QStringList{u"open Balcão 2"_s, u"startDocument Balcão 2 RAW"_s}));
}

QTEST_GUILESS_MAIN(RawPrinterTest)
#include "tst_raw_printer.moc"
