// The client program itself, started as a person starts it, with the credential store of the
// machine it runs on: it must paint its sign-in page and stay up.
#include "services/security/value_sealer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#ifdef Q_OS_WIN
#include "platform/windows_credentials.h"
#include "services/security/credential_manager_key_vault.h"
#include "support/wine.h"

#include <QStandardPaths>

#include <windows.h>
#endif

namespace {

// Starts the program with its home in `home` and waits for its first paint: false when it
// ended, or 90 s went by, first (a bound on a hang: a 32-bit program under Wine on a busy machine
// takes half a minute). The process is left running for the caller to look at.
// Variables in `extra` are set for the program on top of the test's own.
bool startToFirstPaint(QProcess &program, const QString &home,
                       const QProcessEnvironment &extra = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    // The machine's own credential store is not the test's to write in: on a bus that is not
    // there the program finds none (later than at once, as without a session bus) and keeps its
    // key in the test's home.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/tarvik-test-bus"));
    environment.insert(QStringLiteral("PDV_FIRST_PAINT_MARKER"), QStringLiteral("1"));
    // Nothing of a test may reach a real host.
    environment.insert(QStringLiteral("PDV_UPDATE_FEED_URL"),
                       QStringLiteral("http://127.0.0.1:1/tarvik/PDV/appcast.xml"));
    for (const QString &name : extra.keys())
        environment.insert(name, extra.value(name));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(PDV_PROGRAM), QStringList());
    if (!program.waitForStarted(10000))
        return false;
    QByteArray written;
    while (!written.contains("first-paint ")) {
        if (!program.waitForReadyRead(90000))
            return false;
        written += program.readAllStandardOutput();
    }
    return true;
}

#ifdef Q_OS_WIN

struct WindowSearch
{
    DWORD processId;
    bool found;
};

// EnumWindows calls back in stdcall on 32-bit Windows, which a lambda cannot be.
BOOL CALLBACK closeIfOwned(HWND window, LPARAM parameter)
{
    auto *search = reinterpret_cast<WindowSearch *>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        search->found = true;
    }
    return TRUE;
}

// Asks the visible top-level windows of the process to close, as a person does: false when it
// has none.
bool closeWindowsOf(qint64 processId)
{
    WindowSearch search{DWORD(processId), false};
    EnumWindows(closeIfOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Where the program keeps its store and key on Windows: the store in the user's Documents and
// the key in the user's Credential Manager. Neither follows HOME, so the test works in the
// user's own, and only where the program has left nothing there.
class ProgramFiles
{
public:
    explicit ProgramFiles(const QString &)
        : m_documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
    {}

    QString storePath() const { return m_documents.filePath(QStringLiteral("tarvik_pdv.store")); }

    std::optional<QByteArray> key() const
    {
        const auto stored = pdv::platform::WindowsCredentials::read(keyTarget());
        if (stored.outcome != pdv::platform::WindowsCredentials::Outcome::Found)
            return std::nullopt;
        return stored.secret;
    }

    bool anyThere() const
    {
        for (const QString &name : storeFiles())
            if (m_documents.exists(name))
                return true;
        return key().has_value();
    }

    void remove() const
    {
        for (const QString &name : storeFiles())
            QFile::remove(m_documents.filePath(name));
        pdv::platform::WindowsCredentials::remove(keyTarget());
    }

private:
    static QString keyTarget() { return pdv::security::CredentialManagerKeyVault::programTarget(); }
    static QStringList storeFiles()
    {
        return {QStringLiteral("tarvik_pdv.store"), QStringLiteral("tarvik_pdv.compact"),
                QStringLiteral("tarvik_pdv.lock")};
    }

    QDir m_documents;
};

#else

// Where the program keeps its store and key in the test's home: the store in Documents, and
// the key in a file of the configuration folder, since there is no credential store.
class ProgramFiles
{
public:
    explicit ProgramFiles(const QString &home)
        : m_home(home)
    {}

    QString storePath() const
    {
        return m_home.filePath(QStringLiteral("Documents/tarvik_pdv.store"));
    }

    std::optional<QByteArray> key() const
    {
        QFile file(m_home.filePath(QStringLiteral(".config/Tarvik/store.key")));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    // The home is the test's own: whatever is in it, the test put there.
    bool anyThere() const { return false; }
    void remove() const {}

private:
    QDir m_home;
};

#endif

// Why a test leaves the program alone where it has kept a store or key already.
QString alreadyThere(const ProgramFiles &files)
{
    return QStringLiteral("The program has a store or key of this user already (%1): the test "
                          "starts it only where it has none, and leaves them alone")
        .arg(files.storePath());
}

} // namespace

class ProgramStartTest : public QObject
{
    Q_OBJECT

private slots:
    // The first start makes the store and keeps its key; the second opens both again.
    void paintsTheSignInPageAndStaysUp()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const ProgramFiles files(home.path());
        if (files.anyThere())
            QSKIP(qPrintable(alreadyThere(files)));
        const auto removeFiles = qScopeGuard([&files] { files.remove(); });

        QByteArray firstKey;
        for (const char *start : {"first start", "start after an earlier one"}) {
            QProcess program;
            QVERIFY2(startToFirstPaint(program, home.path()), start);
            // The start-up goes on after the first paint; a fault there ends the program.
            QTest::qWait(1000);
            QVERIFY2(program.state() == QProcess::Running,
                     qPrintable(QStringLiteral("%1: ended with %2 after its first paint")
                                    .arg(QLatin1String(start))
                                    .arg(program.exitCode())));
            program.kill();
            QVERIFY(program.waitForFinished(10000));
            QVERIFY2(QFile::exists(files.storePath()), start);
            const std::optional<QByteArray> key = files.key();
            QVERIFY2(key, start);
            QCOMPARE(key->size(), qsizetype(pdv::security::ValueSealer::keySize));
            if (firstKey.isEmpty())
                firstKey = *key;
            QCOMPARE(*key, firstKey);
        }
    }

    // Closing the window ends the program, with its store closed: a program that stays on
    // keeps its store's lock, and the next start finds the store taken.
    void endsOnceItsWindowIsClosed()
    {
#ifndef Q_OS_WIN
        QSKIP("The window is closed through Win32 here; the fault this catches, a process that "
              "hangs in its libraries' process detach, is of the mingw-w64 runtime");
#else
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const ProgramFiles files(home.path());
        if (files.anyThere())
            QSKIP(qPrintable(alreadyThere(files)));
        const auto removeFiles = qScopeGuard([&files] { files.remove(); });

        // A window of its own, which the offscreen platform of the tests does not give; and an
        // update feed on https, whose TLS set-up is one more task of the thread pool.
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("windows"));
        extra.insert(QStringLiteral("PDV_UPDATE_FEED_URL"),
                     QStringLiteral("https://127.0.0.1:1/tarvik/PDV/appcast.xml"));
        QProcess program;
        const auto stop = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished(10000);
        });
        if (pdv::testing::underWine() && qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("Under Wine the program's own window needs an X display (DISPLAY), which this "
                  "run has not");
        QVERIFY2(startToFirstPaint(program, home.path(), extra),
                 "the program ended, or painted no window, within its time");
        QVERIFY2(closeWindowsOf(program.processId()), "the program has no window to close");
        // A program that hangs as it ends stays for ever; one that ends takes a few seconds.
        QVERIFY2(program.waitForFinished(30000),
                 "the program was still running 30 s after its window was closed");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
#endif
    }
};

QTEST_GUILESS_MAIN(ProgramStartTest)
#include "tst_program_start.moc"
