/*
 * Starts a private CUPS scheduler whose configuration, spool, logs and capture folder all live in
 * a temporary folder, listening only on a loopback port, for print tests. start prepares the
 * folders, links the installed helper programs and installs the capture backend, then for up to
 * five attempts picks a free port, writes both configuration files, runs cupsd in the foreground
 * and waits until its error log reports the port bound and a connection succeeds. addCaptureQueue
 * then needs a started scheduler. Every failure is returned as text, with std::nullopt meaning
 * success, and stop, also run by the destructor, ends cupsd.
 */
#include "private_cups_scheduler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::Literals::StringLiterals;

namespace pdv::testing {
namespace {

constexpr int listenTimeoutMs = 10000;
constexpr int commandTimeoutMs = 10000;
constexpr int portAttempts = 5;
// Sentinel that waitUntilListening returns when the port was taken; start tells it apart from real
// failures and tries another port.
const QString portTaken = u"retry"_s;

const QStringList sbinFolders{u"/usr/sbin"_s, u"/usr/local/sbin"_s, u"/sbin"_s};

// cupsd and lpadmin often sit in an sbin folder missing from an ordinary user's PATH, so those
// folders are searched when PATH finds nothing.
QString findProgram(const QString &name)
{
    QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, sbinFolders) : found;
}

// The folder of the installed scheduler's helper programs (cups-config --serverbin).
QString stockServerBin()
{
    // The first candidate holding daemon/cups-exec wins; an empty result makes prepareFolders
    // fail.
    for (const QString &candidate :
         {u"/usr/lib/cups"_s, u"/usr/libexec/cups"_s, u"/usr/local/lib/cups"_s})
        if (QFile::exists(candidate + u"/daemon/cups-exec"_s))
            return candidate;
    return {};
}

// Listening on port 0 lets the system choose a free port; the probe closes on return, so another
// process may take the port before cupsd binds it, which start retries. Returns 0 when no port
// could be had.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Jobs run as user lp when the scheduler runs as root: every folder must be traversable.
bool makeFolder(const QString &path)
{
    return QDir().mkpath(path) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    // A write shorter than the text counts as failure; Truncate lets a later attempt replace the
    // file whole.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

PrivateCupsScheduler::~PrivateCupsScheduler()
{
    // Stops cupsd even when a test failed midway, so it does not outlive the test.
    stop();
}

QString PrivateCupsScheduler::path(const QString &relative) const
{
    return m_root.filePath(relative);
}

QString PrivateCupsScheduler::server() const
{
    // Only meaningful once start has set m_port.
    return u"127.0.0.1:%1"_s.arg(m_port);
}

QString PrivateCupsScheduler::captureFolder() const
{
    return path(u"capture"_s);
}

QString PrivateCupsScheduler::log() const
{
    QFile file(path(u"log/error_log"_s));
    // Empty until cupsd has created its log, so callers polling it simply see no match yet.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

std::optional<QString> PrivateCupsScheduler::prepareFolders(const QString &captureBackend)
{
    m_cupsd = findProgram(u"cupsd"_s);
    m_lpadmin = findProgram(u"lpadmin"_s);
    const QString serverBin = stockServerBin();
    if (m_cupsd.isEmpty() || m_lpadmin.isEmpty() || serverBin.isEmpty())
        return u"cupsd, lpadmin or the CUPS helper programs are not installed"_s;
    if (!m_root.isValid())
        return u"no temporary folder: "_s + m_root.errorString();

    if (!makeFolder(m_root.path()))
        return u"cannot open up the temporary folder "_s + m_root.path();
    for (const QString &folder : {u"bin/backend"_s, u"bin/filter"_s, u"spool/tmp"_s, u"cache"_s,
                                  u"state"_s, u"log"_s, u"ssl"_s, u"capture"_s})
        if (!makeFolder(path(folder)))
            return u"cannot make the folder "_s + path(folder);
    // The private ServerBin is bin, so cupsd finds daemon and notifier through these links while
    // its backend folder holds only the capture backend.
    for (const QString &stock : {u"daemon"_s, u"notifier"_s})
        if (!QFile::link(serverBin + u'/' + stock, path(u"bin/"_s + stock)))
            return u"cannot link "_s + serverBin + u'/' + stock;

    // A scheduler running as root runs a backend that only its owner may execute as root too,
    // so the capture backend writes into a folder that user lp could not.
    const QString backend = path(u"bin/backend/capture"_s);
    if (!QFile::copy(captureBackend, backend) ||
        !QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return u"cannot install the capture backend from "_s + captureBackend;
    return std::nullopt;
}

bool PrivateCupsScheduler::writeConfiguration() const
{
    // Every file the scheduler writes stays in the temporary folder, printcap included.
    const QString files = uR"(ServerRoot %1
ServerBin %1/bin
RequestRoot %1/spool
TempDir %1/spool/tmp
CacheDir %1/cache
StateDir %1/state
ServerKeychain %1/ssl
AccessLog %1/log/access_log
ErrorLog %1/log/error_log
PageLog %1/log/page_log
Printcap %1/printcap
FileDevice No
)"_s.arg(m_root.path());
    // Loopback only, with no browsing or sharing; the default policy sets no Deny or Require
    // lines, so any local request passes without authentication.
    const QString scheduler = uR"(LogLevel debug
Listen 127.0.0.1:%1
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)"_s.arg(m_port);
    return writeFile(path(u"cups-files.conf"_s), files) &&
           writeFile(path(u"cupsd.conf"_s), scheduler);
}

std::optional<QString> PrivateCupsScheduler::start(const QString &captureBackend)
{
    if (const auto problem = prepareFolders(captureBackend))
        return problem;

    // Each attempt rewrites the configuration for its new port.
    for (int attempt = 0; attempt < portAttempts; ++attempt) {
        m_port = freeLoopbackPort();
        if (m_port == 0)
            return u"no free port on 127.0.0.1"_s;
        if (!writeConfiguration())
            return u"cannot write the scheduler's configuration in "_s + m_root.path();
        // freeLoopbackPort may return the same number again, so a previous attempt's log lines
        // must not be matched.
        QFile::remove(path(u"log/error_log"_s));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Not the test runner's service manager's sockets.
        for (const QString &name : {u"LISTEN_FDS"_s, u"LISTEN_PID"_s, u"NOTIFY_SOCKET"_s})
            environment.remove(name);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // SIGTERM reaches cupsd if the test process dies first, so a crashed test leaves no
        // scheduler running.
        m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // -f keeps cupsd in the foreground so QProcess owns it; -c and -s name the two files just
        // written.
        m_process.start(m_cupsd, {u"-f"_s, u"-c"_s, path(u"cupsd.conf"_s), u"-s"_s,
                                  path(u"cups-files.conf"_s)});
        if (!m_process.waitForStarted(commandTimeoutMs))
            return u"cupsd does not start: "_s + m_process.errorString();

        const auto problem = waitUntilListening();
        if (!problem)
            return std::nullopt;
        // A failed attempt stops cupsd before retrying or returning, so at most one scheduler
        // runs.
        stop();
        if (*problem != portTaken)
            return problem;
    }
    return u"every port tried was taken by the time cupsd listened"_s;
}

// The scheduler logs whether it could bind its port; until then a connection could reach
// whoever else took that port meanwhile.
std::optional<QString> PrivateCupsScheduler::waitUntilListening()
{
    const QString listening = u"Listening to 127.0.0.1:%1 on fd"_s.arg(m_port);
    const QString bindFailed =
        u"Unable to open listen socket for address 127.0.0.1:%1"_s.arg(m_port);
    const QDeadlineTimer deadline(listenTimeoutMs);
    while (!deadline.hasExpired()) {
        // Waiting 20 ms both notices an early exit and paces the polling of the log.
        if (m_process.waitForFinished(20))
            return u"cupsd exited (%1): %2\n%3"_s.arg(m_process.exitCode())
                .arg(QString::fromUtf8(m_process.readAll()), log());
        const QString text = log();
        if (text.contains(bindFailed))
            return portTaken;
        if (text.contains(listening)) {
            // The log line alone is not trusted: a real connection confirms the port answers.
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(commandTimeoutMs))
                return std::nullopt;
            return u"cupsd listens but takes no connection: "_s + socket.errorString();
        }
    }
    return u"cupsd did not listen within %1 ms:\n%2"_s.arg(listenTimeoutMs).arg(log());
}

void PrivateCupsScheduler::stop()
{
    // Returns at once when cupsd is not running, so start's own stop followed by the destructor's
    // does nothing twice.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // SIGTERM first lets cupsd shut down; kill follows only if it is still running after the
    // timeout.
    m_process.terminate();
    if (!m_process.waitForFinished(commandTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(commandTimeoutMs);
    }
}

std::optional<QString> PrivateCupsScheduler::addCaptureQueue(const QString &name) const
{
    QProcess lpadmin;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both CUPS_SERVER and -h point lpadmin at the private scheduler instead of the system one.
    environment.insert(u"CUPS_SERVER"_s, server());
    lpadmin.setProcessEnvironment(environment);
    lpadmin.setProcessChannelMode(QProcess::MergedChannels);
    // The device URI capture:<folder> sends jobs to the capture backend, and -E enables the queue
    // and makes it accept jobs.
    lpadmin.start(m_lpadmin, {u"-h"_s, server(), u"-p"_s, name, u"-v"_s,
                              u"capture:"_s + captureFolder(), u"-E"_s});
    if (!lpadmin.waitForFinished(commandTimeoutMs))
        return u"lpadmin did not finish: "_s + lpadmin.errorString();
    // A crash or a nonzero exit code fails, with lpadmin's merged output as the reason.
    if (lpadmin.exitStatus() != QProcess::NormalExit || lpadmin.exitCode() != 0)
        return u"lpadmin failed: "_s + QString::fromUtf8(lpadmin.readAll());
    return std::nullopt;
}

} // namespace pdv::testing
