#include "platform/spooler_cups.h"

#include <QLibrary>
#include <QString>

#include <cups/cups.h>
#include <string>
#include <sys/socket.h>

namespace pdv::platform {

namespace {

// The functions of libcups that the spooler calls, resolved when a printer is first opened: the
// library brings a TLS library, Kerberos and Avahi with it, a dozen libraries that every start of
// the program loaded and resolved for the few moments it prints.
struct CupsLibrary
{
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::httpAssembleURIf) httpAssembleURIf = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::ippNewRequest) ippNewRequest = nullptr;
    decltype(&::ippAddString) ippAddString = nullptr;
    decltype(&::ippDelete) ippDelete = nullptr;
    decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
    decltype(&::cupsLastError) cupsLastError = nullptr;
    decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
    decltype(&::cupsCreateJob) cupsCreateJob = nullptr;
    decltype(&::cupsStartDocument) cupsStartDocument = nullptr;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
    decltype(&::cupsFinishDocument) cupsFinishDocument = nullptr;
    bool loaded = false;
};

template <class Function> bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

// Without libcups no printer can be opened: the scheduler counts as unreachable.
const CupsLibrary &cups()
{
    static const CupsLibrary library = [] {
        CupsLibrary cups;
        QLibrary file(QStringLiteral("cups"), 2);
        cups.loaded = file.load() && resolve(file, "httpConnect2", cups.httpConnect2) &&
                      resolve(file, "httpClose", cups.httpClose) &&
                      resolve(file, "httpAssembleURIf", cups.httpAssembleURIf) &&
                      resolve(file, "cupsServer", cups.cupsServer) &&
                      resolve(file, "ippPort", cups.ippPort) &&
                      resolve(file, "cupsEncryption", cups.cupsEncryption) &&
                      resolve(file, "ippNewRequest", cups.ippNewRequest) &&
                      resolve(file, "ippAddString", cups.ippAddString) &&
                      resolve(file, "ippDelete", cups.ippDelete) &&
                      resolve(file, "cupsDoRequest", cups.cupsDoRequest) &&
                      resolve(file, "cupsLastError", cups.cupsLastError) &&
                      resolve(file, "cupsCancelJob2", cups.cupsCancelJob2) &&
                      resolve(file, "cupsCreateJob", cups.cupsCreateJob) &&
                      resolve(file, "cupsStartDocument", cups.cupsStartDocument) &&
                      resolve(file, "cupsWriteRequestData", cups.cupsWriteRequestData) &&
                      resolve(file, "cupsFinishDocument", cups.cupsFinishDocument);
        return cups;
    }();
    return library;
}

} // namespace

// A connection to the scheduler, closed with its owner. The spooler's jobs hold one, so its type
// has linkage: where this file is compiled in a batch with others, g++ warns about a member of a
// type from the unnamed namespace (-Wsubobject-linkage).
struct CupsHttpClose
{
    void operator()(http_t *http) const { cups().httpClose(http); }
};
using CupsConnection = std::unique_ptr<http_t, CupsHttpClose>;

namespace {

constexpr int connectTimeoutMs = 30000;

CupsConnection connectToScheduler()
{
    const CupsLibrary &library = cups();
    if (!library.loaded)
        return nullptr;
    return CupsConnection(library.httpConnect2(library.cupsServer(), library.ippPort(), nullptr,
                                               AF_UNSPEC, library.cupsEncryption(), 1,
                                               connectTimeoutMs, nullptr));
}

// The spooler reports the IPP status as its error code.
std::uint32_t code(ipp_status_t status)
{
    return static_cast<std::uint32_t>(status);
}

bool succeeded(ipp_status_t status)
{
    return status < IPP_STATUS_ERROR_BAD_REQUEST;
}

std::string utf8(const std::u16string &text)
{
    return QString::fromStdU16String(text).toStdString();
}

// cupsLastError() tells an absent queue (client-error-not-found) from a scheduler that cannot
// be reached.
bool queueExists(http_t *http, const std::string &queue)
{
    char uri[HTTP_MAX_URI];
    cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                            "/printers/%s", queue.c_str());
    ipp_t *request = cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                        nullptr, "printer-state");
    cups().ippDelete(cups().cupsDoRequest(http, request, "/"));
    return succeeded(cups().cupsLastError());
}

} // namespace

struct CupsSpooler::Job
{
    std::string queue;
    CupsConnection http;
    int id = 0;
    bool documentOpen = false;
};

CupsSpooler::CupsSpooler() = default;
CupsSpooler::~CupsSpooler()
{
    for (auto &[handle, job] : m_jobs)
        if (job->documentOpen)
            cancel(*job);
}

CupsSpooler::Job *CupsSpooler::find(SpoolerHandle handle)
{
    const auto found = m_jobs.find(handle);
    return found == m_jobs.end() ? nullptr : found->second.get();
}

int CupsSpooler::fail(std::uint32_t error)
{
    m_lastError = error;
    return 0;
}

// Dropping the connection in the middle of the document makes the scheduler discard what it
// received; the job itself is then cancelled over a new connection.
std::uint32_t CupsSpooler::cancel(Job &job)
{
    job.http.reset();
    job.documentOpen = false;
    const CupsConnection http = connectToScheduler();
    if (!http)
        return IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    return code(cups().cupsCancelJob2(http.get(), job.queue.c_str(), job.id, 0));
}

int CupsSpooler::open(const std::u16string &printerName, SpoolerHandle &handle)
{
    auto job = std::make_unique<Job>();
    job->queue = utf8(printerName);
    job->http = connectToScheduler();
    if (!job->http)
        return fail(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
    if (!queueExists(job->http.get(), job->queue))
        return fail(code(cups().cupsLastError()));
    handle = static_cast<SpoolerHandle>(++m_lastHandle);
    m_jobs.emplace(handle, std::move(job));
    m_lastError = IPP_STATUS_OK;
    return 1;
}

std::uint32_t CupsSpooler::startDocument(SpoolerHandle handle, const std::u16string &documentName,
                                         const std::u16string &dataType)
{
    Job *job = find(handle);
    if (!job || job->documentOpen || !job->http)
        return static_cast<std::uint32_t>(fail(IPP_STATUS_ERROR_NOT_POSSIBLE));
    if (dataType != u"RAW")
        return static_cast<std::uint32_t>(fail(IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED));
    const std::string title = utf8(documentName);
    const int id =
        cups().cupsCreateJob(job->http.get(), job->queue.c_str(), title.c_str(), 0, nullptr);
    if (id <= 0)
        return static_cast<std::uint32_t>(fail(code(cups().cupsLastError())));
    job->id = id;
    if (cups().cupsStartDocument(job->http.get(), job->queue.c_str(), id, title.c_str(),
                                 CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        const ipp_status_t error = cups().cupsLastError();
        // A job without a document would wait in the queue until the scheduler gives up on it.
        cancel(*job);
        return static_cast<std::uint32_t>(fail(code(error)));
    }
    job->documentOpen = true;
    m_lastError = IPP_STATUS_OK;
    return static_cast<std::uint32_t>(id);
}

// A raw document has no pages of its own.
int CupsSpooler::startPage(SpoolerHandle handle)
{
    const Job *job = find(handle);
    if (!job || !job->documentOpen)
        return fail(IPP_STATUS_ERROR_NOT_POSSIBLE);
    return 1;
}

int CupsSpooler::write(SpoolerHandle handle, std::span<const std::byte> bytes, std::size_t &written)
{
    written = 0;
    Job *job = find(handle);
    if (!job || !job->documentOpen)
        return fail(IPP_STATUS_ERROR_NOT_POSSIBLE);
    if (cups().cupsWriteRequestData(job->http.get(), reinterpret_cast<const char *>(bytes.data()),
                                    bytes.size()) != HTTP_STATUS_CONTINUE)
        return fail(code(cups().cupsLastError()));
    written = bytes.size();
    m_lastError = IPP_STATUS_OK;
    return 1;
}

int CupsSpooler::endPage(SpoolerHandle handle)
{
    return startPage(handle);
}

int CupsSpooler::endDocument(SpoolerHandle handle)
{
    Job *job = find(handle);
    if (!job || !job->documentOpen)
        return fail(IPP_STATUS_ERROR_NOT_POSSIBLE);
    job->documentOpen = false;
    const ipp_status_t status = cups().cupsFinishDocument(job->http.get(), job->queue.c_str());
    if (!succeeded(status))
        return fail(code(status));
    m_lastError = code(status);
    return 1;
}

int CupsSpooler::abort(SpoolerHandle handle)
{
    Job *job = find(handle);
    if (!job || job->id == 0)
        return fail(IPP_STATUS_ERROR_NOT_POSSIBLE);
    const std::uint32_t status = cancel(*job);
    if (status >= IPP_STATUS_ERROR_BAD_REQUEST)
        return fail(status);
    m_lastError = status;
    return 1;
}

int CupsSpooler::close(SpoolerHandle handle)
{
    const auto found = m_jobs.find(handle);
    if (found == m_jobs.end())
        return fail(IPP_STATUS_ERROR_NOT_POSSIBLE);
    if (found->second->documentOpen)
        cancel(*found->second);
    m_jobs.erase(found);
    m_lastError = IPP_STATUS_OK;
    return 1;
}

} // namespace pdv::platform
