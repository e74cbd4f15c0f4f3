/*
 * Writes each spooled document to a new file in the folder given at construction. open only makes
 * sure the folder exists and hands out a handle; startDocument picks an unused file name and
 * creates the file; write appends the bytes; endDocument flushes and closes it, keeping it. abort,
 * close and the destructor remove the file of a document that is still open. Each call sets
 * m_lastError: NoError on success, a QFileDevice::FileError on failure.
 */
#include "platform/spooler_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pdv::platform {
namespace {

// The document name becomes part of a file name.
QString fileNameSafe(const std::u16string &name)
{
    // Every character that is not an ASCII letter or digit, '_' or '-' becomes '_', so "Recibo nº
    // 5/1" gives "Recibo_n__5_1" and no separator can lead out of the folder.
    QString safe = QString::fromStdU16String(name);
    for (QChar &c : safe)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-')
            c = u'_';
    return safe;
}

std::uint32_t errorOf(const QFile &file)
{
    return static_cast<std::uint32_t>(file.error());
}

} // namespace

struct FileSpooler::Job
{
    QFile file;
    bool documentOpen = false;
};

FileSpooler::FileSpooler(const QString &folder)
    : m_folder(folder)
{}

FileSpooler::~FileSpooler()
{
    for (auto &[handle, job] : m_jobs)
        if (job->documentOpen)
            job->file.remove();
}

FileSpooler::Job *FileSpooler::find(SpoolerHandle handle)
{
    const auto found = m_jobs.find(handle);
    return found == m_jobs.end() ? nullptr : found->second.get();
}

int FileSpooler::fail(std::uint32_t error)
{
    m_lastError = error;
    return 0;
}

// The printer name is ignored; no file exists until startDocument.
int FileSpooler::open(const std::u16string &, SpoolerHandle &handle)
{
    if (!QDir().mkpath(m_folder))
        return fail(QFileDevice::OpenError);
    // Handles count up from 1 per spooler and are keys into m_jobs, not native handles.
    handle = static_cast<SpoolerHandle>(++m_lastHandle);
    m_jobs.emplace(handle, std::make_unique<Job>());
    m_lastError = QFileDevice::NoError;
    return 1;
}

std::uint32_t FileSpooler::startDocument(SpoolerHandle handle, const std::u16string &documentName,
                                         const std::u16string &)
{
    Job *job = find(handle);
    if (!job || job->documentOpen)
        return static_cast<std::uint32_t>(fail(QFileDevice::UnspecifiedError));
    const QDir folder(m_folder);
    const QString stem = fileNameSafe(documentName) + u'-' +
                         QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss-zzz");
    // NewOnly makes open fail when the name is taken, so the loop tries "-2", "-3"... in turn; a
    // failure where no file of that name exists is a real error and ends it.
    for (int copy = 1;; ++copy) {
        const QString suffix = copy == 1 ? QString() : u'-' + QString::number(copy);
        job->file.setFileName(folder.filePath(stem + suffix + QStringLiteral(".bin")));
        if (job->file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!job->file.exists())
            return static_cast<std::uint32_t>(fail(errorOf(job->file)));
    }
    job->documentOpen = true;
    m_lastError = QFileDevice::NoError;
    // Job ids count across all handles of this spooler: the first document gets 1.
    return ++m_lastJobId;
}

int FileSpooler::startPage(SpoolerHandle handle)
{
    const Job *job = find(handle);
    if (!job || !job->documentOpen)
        return fail(QFileDevice::UnspecifiedError);
    return 1;
}

int FileSpooler::write(SpoolerHandle handle, std::span<const std::byte> bytes, std::size_t &written)
{
    written = 0;
    Job *job = find(handle);
    if (!job || !job->documentOpen)
        return fail(QFileDevice::UnspecifiedError);
    const qint64 count = job->file.write(reinterpret_cast<const char *>(bytes.data()),
                                         static_cast<qint64>(bytes.size()));
    if (count < 0)
        return fail(errorOf(job->file));
    // QFile may take fewer bytes than given; written reports what it took.
    written = static_cast<std::size_t>(count);
    m_lastError = QFileDevice::NoError;
    return 1;
}

int FileSpooler::endPage(SpoolerHandle handle)
{
    return startPage(handle);
}

int FileSpooler::endDocument(SpoolerHandle handle)
{
    Job *job = find(handle);
    if (!job || !job->documentOpen)
        return fail(QFileDevice::UnspecifiedError);
    job->documentOpen = false;
    // Flushing before close lets a failure to write buffered bytes show here; the file stays on
    // disk even then.
    const bool flushed = job->file.flush();
    job->file.close();
    if (!flushed || job->file.error() != QFileDevice::NoError)
        return fail(errorOf(job->file));
    m_lastError = QFileDevice::NoError;
    return 1;
}

int FileSpooler::abort(SpoolerHandle handle)
{
    Job *job = find(handle);
    if (!job || !job->documentOpen)
        return fail(QFileDevice::UnspecifiedError);
    // Cleared before remove so that a failed removal is not tried again by close or the
    // destructor.
    job->documentOpen = false;
    if (!job->file.remove())
        return fail(errorOf(job->file));
    m_lastError = QFileDevice::NoError;
    return 1;
}

int FileSpooler::close(SpoolerHandle handle)
{
    const auto found = m_jobs.find(handle);
    if (found == m_jobs.end())
        return fail(QFileDevice::UnspecifiedError);
    // A document never ended is removed; a failed removal is not reported.
    if (found->second->documentOpen)
        found->second->file.remove();
    m_jobs.erase(found);
    m_lastError = QFileDevice::NoError;
    return 1;
}

} // namespace pdv::platform
