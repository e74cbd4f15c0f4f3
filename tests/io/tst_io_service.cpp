#include "services/io/io_service.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<> writeFile(QString name, QString content)
{
    co_await IoService::write(std::move(name), std::move(content));
}

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesUnder(const QString &directory)
{
    QStringList files;
    QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

} // namespace

class IoServiceTest : public QObject
{
    Q_OBJECT

private:
    QByteArray m_home;
    // Each case gets a home of its own, so the program's folder starts missing with its
    // parents and no other run of this test shares it.
    std::unique_ptr<QTemporaryDir> m_testHome;
    // Where the case's files go, and all that it may write: the home on Linux and macOS.
    QString m_caseRoot;

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(u"Tarvik"_s);
        QStandardPaths::setTestModeEnabled(true);
        m_home = qgetenv("HOME");
    }

    void init()
    {
        m_testHome = std::make_unique<QTemporaryDir>();
        qputenv("HOME", QFile::encodeName(m_testHome->path()));
#ifdef Q_OS_WIN
        // Windows takes the AppData folder from the user's profile, whatever HOME says: each
        // case has an organisation of its own there instead, under the test mode's folder.
        QCoreApplication::setOrganizationName(u"Tarvik "_s +
                                              QFileInfo(m_testHome->path()).fileName());
        m_caseRoot = QFileInfo(folder()).path();
        QVERIFY(!QFileInfo::exists(m_caseRoot));
#else
        m_caseRoot = m_testHome->path();
#endif
        QVERIFY(folder().startsWith(m_caseRoot));
    }

    void cleanup()
    {
#ifdef Q_OS_WIN
        QDir(m_caseRoot).removeRecursively();
#endif
    }

    void cleanupTestCase()
    {
        qputenv("HOME", m_home);
    }

    void createsTheFolderWithItsParentsAndPrintsThePath()
    {
        const QString expected = folder() + u"/sale_12_cfe.xml"_s;
        QVERIFY(!QFileInfo::exists(QFileInfo(folder()).path()));
        QTest::ignoreMessage(QtInfoMsg, expected.toUtf8());

        QCOMPARE(QCoro::waitFor(IoService::write(u"sale_12_cfe.xml"_s, u"<CFe/>"_s)), expected);
        QCOMPARE(bytesOf(expected), QByteArray("<CFe/>"));
    }

    void replacesAnExistingFile()
    {
        QCoro::waitFor(IoService::write(u"sale_12_cfe.xml"_s, u"<CFe>primeira</CFe>"_s));
        const QString path = QCoro::waitFor(IoService::write(u"sale_12_cfe.xml"_s, u"<CFe/>"_s));

        QCOMPARE(filesUnder(m_caseRoot), QStringList{path});
        QCOMPARE(bytesOf(path), QByteArray("<CFe/>"));
    }

    void storesTheTextAsUtf8()
    {
        const QString path =
            QCoro::waitFor(IoService::write(u"sale_7_cfe.xml"_s, u"Cartão, ação, São Paulo"_s));
        QCOMPARE(bytesOf(path), QByteArray("Cart\xc3\xa3o, a\xc3\xa7\xc3\xa3o, S\xc3\xa3o Paulo"));
        // And reads it back as it was written.
        QCOMPARE(IoService::read(u"sale_7_cfe.xml"_s),
                 std::optional<QString>(u"Cartão, ação, São Paulo"_s));
        QCOMPARE(IoService::read(u"sale_8_cfe.xml"_s), std::optional<QString>());
        QVERIFY_THROWS_EXCEPTION(IoError, IoService::read(u"../sale_7_cfe.xml"_s));
    }

    // A kept fiscal file is the record of a document that exists: it holds the bytes given, in
    // whatever encoding they came, and a second keep of the name leaves the first.
    void keepsBytesAndNeverReplacesAKeptFile()
    {
        const QByteArray latin1("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><CFe>Ip\xEA</CFe>");
        const std::optional<QString> path =
            QCoro::waitFor(IoService::keep(u"sale_7_cfe_sat.xml"_s, latin1));
        QCOMPARE(path, std::optional<QString>(folder() + u"/sale_7_cfe_sat.xml"_s));

        QCOMPARE(QCoro::waitFor(IoService::keep(u"sale_7_cfe_sat.xml"_s, "<CFe>outro</CFe>")),
                 std::optional<QString>());
        QCOMPARE(filesUnder(m_caseRoot), QStringList{*path});
        QCOMPARE(bytesOf(*path), latin1);
        QCOMPARE(IoService::readBytes(u"sale_7_cfe_sat.xml"_s), std::optional<QByteArray>(latin1));
        QVERIFY(!testing::failureWithin(IoService::keep(u"../sale_7.xml"_s, latin1), 10'000)
                     .value_or(QString())
                     .isEmpty());
    }

    void refusesNamesOutsideTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << u"."_s;
        QTest::newRow("dot dot") << u".."_s;
        QTest::newRow("up a folder") << u"../sale_12_cfe.xml"_s;
        QTest::newRow("into a folder") << u"xml/sale_12_cfe.xml"_s;
        QTest::newRow("absolute") << u"/tmp/sale_12_cfe.xml"_s;
        QTest::newRow("backslash") << u"..\\sale_12_cfe.xml"_s;
    }

    void refusesNamesOutsideTheFolder()
    {
        QFETCH(QString, name);
        QVERIFY(!testing::failureOf(writeFile(name, u"<CFe/>"_s)).isEmpty());
        QVERIFY(filesUnder(m_caseRoot).isEmpty());
    }

    void failsWhenTheFileCannotBeWritten_data()
    {
        // What stands in the way, below the program's folder; the failure names it.
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<bool>("blockerIsFolder");
        QTest::newRow("the name is a folder") << u"/sale_12_cfe.xml"_s << true;
        QTest::newRow("the program's folder is a file") << QString() << false;
    }

    void failsWhenTheFileCannotBeWritten()
    {
        QFETCH(QString, blocker);
        QFETCH(bool, blockerIsFolder);
        const QString path = folder() + blocker;
        if (blockerIsFolder) {
            QVERIFY(QDir().mkpath(path));
            QTest::ignoreMessage(QtInfoMsg, path.toUtf8());
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        const QString failure = testing::failureOf(writeFile(u"sale_12_cfe.xml"_s, u"<CFe/>"_s));
        QVERIFY(!failure.isEmpty());
        QVERIFY2(failure.contains(path), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(IoServiceTest)
#include "tst_io_service.moc"
