/*
 * Takes an exclusive, non-blocking lock on a file by keeping open the descriptor or handle that
 * carries it, and closing that releases the lock. Each lock() first drops any lock this object
 * holds, opens or creates the file and tries the lock once. It tells a lock held by another owner
 * apart from other failures, and closes what it opened on any failure. The destructor unlocks, so
 * the lock lasts as long as the object.
 */
#include "file_lock.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace pdv::platform {

FileLock::~FileLock()
{
    unlock();
}

#ifdef Q_OS_WIN

FileLock::Result FileLock::lock(const QString &path)
{
    unlock();
    HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()),
                                GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        m_error = QStringLiteral("cannot open %1 (error %2)").arg(path).arg(GetLastError());
        return Result::Failed;
    }
    OVERLAPPED overlapped = {};
    // Only the first byte is locked, and failing at once instead of waiting lets the caller report
    // HeldElsewhere, which leaves errorString unchanged.
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                    &overlapped)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        if (error == ERROR_LOCK_VIOLATION)
            return Result::HeldElsewhere;
        m_error = QStringLiteral("cannot lock %1 (error %2)").arg(path).arg(error);
        return Result::Failed;
    }
    m_handle = handle;
    return Result::Locked;
}

void FileLock::unlock()
{
    if (m_handle) {
        CloseHandle(static_cast<HANDLE>(m_handle));
        m_handle = nullptr;
    }
}

#else

FileLock::Result FileLock::lock(const QString &path)
{
    unlock();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_error = QStringLiteral("cannot open %1: %2")
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return Result::Failed;
    }
    // LOCK_NB turns a lock held elsewhere into EWOULDBLOCK instead of a wait, and that case sets
    // no error string.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldElsewhere;
        m_error = QStringLiteral("cannot lock %1: %2")
                      .arg(path, QString::fromLocal8Bit(std::strerror(error)));
        return Result::Failed;
    }
    m_fd = fd;
    return Result::Locked;
}

void FileLock::unlock()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

#endif

} // namespace pdv::platform
