// The client program itself, started as a person starts it, with the credential store of the
// machine it runs on: it must paint its sign-in page and stay up.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Starts the program with its home in `home` and waits for its first paint: false when it
// ended, or 30 s went by, first. The process is left running for the caller to look at.
bool startToFirstPaint(QProcess &program, const QString &home)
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
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(PDV_PROGRAM), QStringList());
    if (!program.waitForStarted(10000))
        return false;
    QByteArray written;
    while (!written.contains("first-paint ")) {
        if (!program.waitForReadyRead(30000))
            return false;
        written += program.readAllStandardOutput();
    }
    return true;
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
            QVERIFY(QDir(home.path()).exists(QStringLiteral("Documents/tarvik_pdv.store")));
            QVERIFY(QDir(home.path()).exists(QStringLiteral(".config/Tarvik/store.key")));
        }
    }
};

QTEST_GUILESS_MAIN(ProgramStartTest)
#include "tst_program_start.moc"
