#pragma once

#include <QTest>

#if defined(_WIN32)

// Windows keeps no file size limit per process, so a full disk cannot be made for a test there:
// a case that needs one says so and is skipped; it runs on Linux.
#define PDV_NEEDS_FILE_SIZE_LIMIT()                                                               \
    QSKIP("Windows has no file size limit per process to fill a disk with; Linux runs this case")

namespace pdv::testing {

class FileSizeLimit
{
public:
    using Bytes = quint64;
    explicit FileSizeLimit(Bytes) {}
};

} // namespace pdv::testing

#else

#include <csignal>
#include <sys/resource.h>

#define PDV_NEEDS_FILE_SIZE_LIMIT() static_cast<void>(0)

namespace pdv::testing {

// Keeps the file size limit of the process at bytes for as long as it lives, so that writes
// that would grow a file past it fail part-way as on a full disk.
class FileSizeLimit
{
public:
    using Bytes = rlim_t;

    explicit FileSizeLimit(Bytes bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int);
};

} // namespace pdv::testing

#endif
