#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace pdv::testing {

// A CUPS scheduler of the test's own: cupsd in a temporary folder, listening on a free port of
// 127.0.0.1 only, with no access control, no browsing, and a ServerBin of the stock daemon and
// notifier folders plus the capture backend, which writes each job into captureFolder(). It
// knows nothing of the machine's scheduler and queues, and is stopped by its process id when
// the object goes (and by the kernel when the test process dies).
class PrivateCupsScheduler
{
public:
    PrivateCupsScheduler() = default;
    ~PrivateCupsScheduler();
    PrivateCupsScheduler(const PrivateCupsScheduler &) = delete;
    PrivateCupsScheduler &operator=(const PrivateCupsScheduler &) = delete;

    // Why the scheduler cannot run here, or none once it accepts connections.
    std::optional<QString> start(const QString &captureBackend);
    void stop();

    // Adds a raw queue whose device is the capture backend; returns lpadmin's complaint, or none.
    std::optional<QString> addCaptureQueue(const QString &name) const;

    // "127.0.0.1:<port>", as CUPS_SERVER takes it.
    QString server() const;
    quint16 port() const { return m_port; }
    QString captureFolder() const;
    // The scheduler's error log, for failure messages.
    QString log() const;

private:
    std::optional<QString> prepareFolders(const QString &captureBackend);
    bool writeConfiguration() const;
    // None when listening, "retry" when the port was taken meanwhile, otherwise why not.
    std::optional<QString> waitUntilListening();

    QString path(const QString &relative) const;

    QTemporaryDir m_root;
    QString m_cupsd;
    QString m_lpadmin;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace pdv::testing
