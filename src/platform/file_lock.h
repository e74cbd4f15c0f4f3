#pragma once

#include <QString>

namespace pdv::platform {

// An exclusive operating-system lock on a file (flock on POSIX, LockFileEx on Windows). The
// system drops it when the process ends, however it ends.
class FileLock
{
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    enum class Result
    {
        Locked,
        HeldElsewhere,
        Failed
    };

    // Creates the file when missing. On Failed, errorString() says why.
    Result lock(const QString &path);
    void unlock();
    QString errorString() const { return m_error; }

private:
#ifdef Q_OS_WIN
    void *m_handle = nullptr;
#else
    int m_fd = -1;
#endif
    QString m_error;
};

} // namespace pdv::platform
