/*
 * Checks the file spooler, which stores each finished print job as one file in a folder, and the
 * system spooler's choice of it when PDV_PRINT_TO_FILE names a folder. Every test function gets a
 * fresh temporary folder from init, and cleanup unsets the variable so that it cannot reach the
 * next test. Jobs go through RawPrinter, or through the spooler's own calls where a document is
 * left unfinished. The folder's file names and contents are then compared with what was sent.
 */
#include "platform/spooler.h"
#include "platform/spooler_file.h"
#include "services/print/raw_printer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <span>

using namespace pdv::platform;
using namespace pdv::print;
using namespace Qt::Literals::StringLiterals;

namespace {

// The 256 byte values from 0 to 255 in ascending order.
QByteArray everyByteValue()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// A missing or unreadable file reads as empty, which then fails the comparison it is used in.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sorted by name and with hidden files, so that a dot file left in the folder is counted.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A view of the array's bytes with no copy; the array must outlive the call that uses it.
std::span<const std::byte> bytesOf(const QByteArray &bytes)
{
    return std::as_bytes(
        std::span<const char>(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The printer's name, an 8-digit, a 6-digit and a 3-digit stamp, then an optional counter for
// names taken in the same millisecond.
const QRegularExpression jobFileName(u"^PRINTER_VELMIRAN-\\d{8}-\\d{6}-\\d{3}(-\\d+)?\\.bin$"_s);

} // namespace

class FileSpoolerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void jobLandsAsOneFileWithTheExactBytes_data();
    void jobLandsAsOneFileWithTheExactBytes();
    void eachJobLandsInAFileOfItsOwn();
    void documentNotEndedLeavesNoFile_data();
    void documentNotEndedLeavesNoFile();
    void systemSpoolerPrintsIntoTheFolderOfPdvPrintToFile();
    void folderThatCannotBeMadeFailsOpen();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

void FileSpoolerTest::init()
{
    // init runs before every test function and data row, so each starts with an empty folder.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void FileSpoolerTest::cleanup()
{
    qunsetenv("PDV_PRINT_TO_FILE");
}

void FileSpoolerTest::jobLandsAsOneFileWithTheExactBytes_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("every byte value") << QList<QByteArray>{everyByteValue()};
    // The empty write must add nothing to the file.
    QTest::newRow("several writes, an empty one among them")
        << QList<QByteArray>{QByteArray::fromHex("1b40"), QByteArray(), everyByteValue()};
}

void FileSpoolerTest::jobLandsAsOneFileWithTheExactBytes()
{
    QFETCH(QList<QByteArray>, lines);

    FileSpooler spooler(m_folder->path());
    QVERIFY(RawPrinter(receiptPrinterName, spooler).printLines(lines));

    const QStringList files = filesIn(m_folder->path());
    QCOMPARE(files.size(), 1);
    QVERIFY2(jobFileName.match(files.first()).hasMatch(), qPrintable(files.first()));
    QCOMPARE(contentOf(m_folder->filePath(files.first())), lines.join());
}

// Jobs sent within the same millisecond take the counter after the time.
void FileSpoolerTest::eachJobLandsInAFileOfItsOwn()
{
    FileSpooler spooler(m_folder->path());
    QList<QByteArray> sent;
    for (char job = 'a'; job <= 'e'; ++job) {
        sent << QByteArray(3, job);
        QVERIFY(RawPrinter(receiptPrinterName, spooler).printLines({sent.last()}));
    }

    QList<QByteArray> landed;
    for (const QString &name : filesIn(m_folder->path())) {
        QVERIFY2(jobFileName.match(name).hasMatch(), qPrintable(name));
        landed << contentOf(m_folder->filePath(name));
    }
    // Sorting makes the check independent of the order the names list in; "aaa" to "eee" were sent
    // already sorted.
    std::sort(landed.begin(), landed.end());
    QCOMPARE(landed, sent);
}

void FileSpoolerTest::documentNotEndedLeavesNoFile_data()
{
    QTest::addColumn<bool>("abort");
    QTest::newRow("aborted") << true;
    QTest::newRow("closed without its end") << false;
}

void FileSpoolerTest::documentNotEndedLeavesNoFile()
{
    QFETCH(bool, abort);

    FileSpooler spooler(m_folder->path());
    SpoolerHandle handle = SpoolerHandle::none;
    QVERIFY(spooler.open(u"PRINTER_VELMIRAN", handle));
    // A zero return would mean no document was started.
    QVERIFY(spooler.startDocument(handle, u"PRINTER_VELMIRAN", u"RAW") != 0);
    std::size_t written = 0;
    QVERIFY(spooler.write(handle, bytesOf(everyByteValue()), written));
    if (abort)
        QVERIFY(spooler.abort(handle));
    QVERIFY(spooler.close(handle));

    // Neither an aborted nor a merely closed document may leave a file, not even a partial one.
    QCOMPARE(filesIn(m_folder->path()), QStringList());
}

// The folder is made when missing.
void FileSpoolerTest::systemSpoolerPrintsIntoTheFolderOfPdvPrintToFile()
{
    // Two levels below the temporary folder, neither of which exists yet.
    const QString receipts = m_folder->filePath(u"receipts/today"_s);
    qputenv("PDV_PRINT_TO_FILE", receipts.toUtf8());

    const auto spooler = systemSpooler();
    QVERIFY(RawPrinter(receiptPrinterName, *spooler).printLines({everyByteValue()}));

    const QStringList files = filesIn(receipts);
    QCOMPARE(files.size(), 1);
    QCOMPARE(contentOf(QDir(receipts).filePath(files.first())), everyByteValue());
}

void FileSpoolerTest::folderThatCannotBeMadeFailsOpen()
{
    // A plain file where a folder is needed makes any folder below it impossible to create.
    const QString blocker = m_folder->filePath(u"blocker"_s);
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    FileSpooler spooler(blocker + u"/receipts"_s);
    try {
        RawPrinter(receiptPrinterName, spooler).printLines({everyByteValue()});
        QFAIL("the printer opened");
    } catch (const PrintError &failure) {
        // The error number is QFileDevice::OpenError, and status 0 is the failed open's return.
        QCOMPARE(QString::fromUtf8(failure.what()),
                 u"Exception: OpenPrint error, status: 0, error: %1"_s.arg(QFileDevice::OpenError));
    }
}

QTEST_GUILESS_MAIN(FileSpoolerTest)
#include "tst_file_spooler.moc"
