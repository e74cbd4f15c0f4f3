/*
 * Runs the application's start-up from end to end against a temporary folder, with a key vault
 * that has no credential store. The tests check what a first run leaves on screen and in the
 * store, and what a run over an earlier store leaves. StartUp::run is awaited through
 * testing::failureOf, which the tests expect to be empty when start-up succeeds and to hold the
 * failure text otherwise. StartUp::start is awaited with QCoro::waitFor when the failure must be
 * shown, while MessageBoxWatch closes the box that start-up waits on. Every test shares the
 * process-wide StoreLayer instance, and cleanup resets it.
 */
#include "app/start_up.h"
#include "app/views/login_page/login_page.h"
#include "services/security/file_key_vault.h"
#include "services/storage/storage_service.h"
#include "services/storage/store_layer.h"
#include "support/wait.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <qcoro/qcorotask.h>

using namespace pdv;

namespace {

// A machine without a credential store.
class NoCredentialStore : public security::KeyVault
{
public:
    // Reports the credential store as unavailable with no bytes, so start-up cannot take its key
    // from here.
    QCoro::Task<ReadResult> read() override { co_return ReadResult{Status::Unavailable, {}}; }
    // Every write is refused, so no key can be kept here either.
    QCoro::Task<bool> write(QByteArray) override { co_return false; }
};

// What the first message box that opens says; the box is closed as soon as it is seen, so
// that a start-up waiting on it goes on.
struct MessageBoxWatch
{
    MessageBoxWatch()
    {
        // Any modal widget that is not a QMessageBox is ignored. The fields are copied before
        // close(), because closing is what lets the waiting start-up go on.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            icon = box->icon();
            title = box->windowTitle();
            text = box->text();
            informativeText = box->informativeText();
            box->close();
        });
        // Polls every 10 ms. It fires only while something spins the event loop, such as
        // QCoro::waitFor or the box's own modal loop.
        timer.start(10);
    }

    QTimer timer;
    bool seen = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QString informativeText;
};

// Each value names one way that aFailureIsShownInAMessageBox makes start-up fail.
enum class FailingStep
{
    Settings,
    StoreInUse,
    FolderCannotBeMade,
    KeyCannotBeKept,
};

} // namespace

// Registered so that QFETCH can carry the enum through the data table.
Q_DECLARE_METATYPE(FailingStep)

class StartUpTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No test may reach the real update host.
        qputenv("PDV_UPDATE_FEED_URL", "http://127.0.0.1:1/tarvik/PDV/appcast.xml");
    }

    // Drops the stores that the shared instance opened, so the next test's start-up can open its
    // store again in the same process.
    void cleanup() { storage::StoreLayer::instance().reset(); }

    void opensAnEarlierStoreAndStillShowsSignIn_data()
    {
        QTest::addColumn<bool>("earlierRun");
        QTest::newRow("first run") << false;
        QTest::newRow("store left by an earlier run") << true;
    }

    void opensAnEarlierStoreAndStillShowsSignIn()
    {
        QFETCH(bool, earlierRun);
        QTemporaryDir dir;
        if (earlierRun) {
            // The scope ends before start-up, so this layer is destroyed and releases the store.
            // failsWhenTheStoreCannotBeOpened shows that a store still held elsewhere is refused.
            storage::StoreLayer earlier;
            earlier.init(dir.path());
            storage::Store &store = earlier.open(QString::fromLatin1(StorageService::storeName));
            store.put(QStringLiteral("authToken"), QStringLiteral("token-of-yesterday"));
            store.put(QStringLiteral("operatorId"), 12);
        }

        StartUp startUp;
        NoCredentialStore keychain;
        // The key path lies in a config subfolder that the fresh temporary folder does not hold
        // yet.
        security::FileKeyVault keyFile(dir.filePath(QStringLiteral("config/store.key")));
        QCOMPARE(testing::failureOf(
                     startUp.run(storage::StoreLayer::instance(), dir.path(), keychain, keyFile)),
                 QString());

        // Reads back through the store that start-up opened in the shared instance.
        storage::Store &store = StorageService::storage();
        if (earlierRun) {
            QCOMPARE(*store.value(QStringLiteral("authToken")).get<QString>(),
                     QStringLiteral("token-of-yesterday"));
            QCOMPARE(*store.value(QStringLiteral("operatorId")).get<qint64>(), 12);
        } else {
            QVERIFY(store.value(QStringLiteral("authToken")).isNull());
        }
        TarvikPDV *root = startUp.root();
        QVERIFY(root->isVisible());
        QCOMPARE(root->windowTitle(), QStringLiteral("Tarvik"));
        // A successful start shows one route, the sign-in page, in a normal window. No update
        // notice appears because initTestCase points the update feed at a closed port.
        QCOMPARE(root->routeStack()->count(), 1);
        QVERIFY(qobject_cast<LoginPage *>(root->currentPage()));
        QVERIFY(!root->isFullScreen());
        QVERIFY(!root->updateNotice()->isVisible());
    }

    // The print library and the dozen it brings are loaded when a printer is first opened, not
    // by every start.
    void startsWithoutThePrintLibrary()
    {
        QTemporaryDir dir;
        StartUp startUp;
        NoCredentialStore keychain;
        security::FileKeyVault keyFile(dir.filePath(QStringLiteral("store.key")));
        QCOMPARE(testing::failureOf(
                     startUp.run(storage::StoreLayer::instance(), dir.path(), keychain, keyFile)),
                 QString());
        // /proc/self/maps lists every file mapped into this process. This check is therefore
        // Linux-only and a plain substring search.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("libcups"));
    }

    void failsWhenTheStoreCannotBeOpened()
    {
        QTemporaryDir dir;
        // A second layer in this same process holds the store for the whole test, and start-up's
        // shared instance is refused. The lock is therefore held per layer and not per process.
        storage::StoreLayer other;
        other.init(dir.path());
        other.open(QString::fromLatin1(StorageService::storeName));
        StartUp startUp;
        NoCredentialStore keychain;
        security::FileKeyVault keyFile(dir.filePath(QStringLiteral("store.key")));
        const QString failure = testing::failureOf(
            startUp.run(storage::StoreLayer::instance(), dir.path(), keychain, keyFile));
        QVERIFY2(failure.contains(QStringLiteral("in use by another program")),
                 qPrintable(failure));
        // On failure no root window is made.
        QVERIFY(!startUp.root());
    }

    void aFailureIsShownInAMessageBox_data()
    {
        QTest::addColumn<FailingStep>("step");
        QTest::addColumn<QString>("failure");
        QTest::newRow("a setting that is no address")
            << FailingStep::Settings << QStringLiteral("PDV_CEP_URL must be an https:// address");
        QTest::newRow("store in use")
            << FailingStep::StoreInUse << QStringLiteral("in use by another program");
        QTest::newRow("documents folder that cannot be made")
            << FailingStep::FolderCannotBeMade << QStringLiteral("Could not create the folder");
        QTest::newRow("key that cannot be kept")
            << FailingStep::KeyCannotBeKept
            << QStringLiteral("the key of the protected store values cannot be kept");
    }

    void aFailureIsShownInAMessageBox()
    {
        QFETCH(FailingStep, step);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        QString storeDirectory = dir.path();
        QString keyPath = dir.filePath(QStringLiteral("store.key"));
        // A plain file where a folder should be: not even root can make a folder under it.
        const QString plainFile = dir.filePath(QStringLiteral("plain"));
        // Opening for writing makes an empty file, and any path below it then cannot be created.
        QVERIFY(QFile(plainFile).open(QIODevice::WriteOnly));
        // Declared outside the switch so that, in the StoreInUse row, it keeps the store held
        // until start() returns.
        storage::StoreLayer other;
        switch (step) {
        case FailingStep::Settings:
            // The ftp scheme fails the https check, which is the failure that this row expects.
            qputenv("PDV_CEP_URL", "ftp://viacep.example/ws");
            break;
        case FailingStep::StoreInUse:
            other.init(dir.path());
            other.open(QString::fromLatin1(StorageService::storeName));
            break;
        case FailingStep::FolderCannotBeMade:
            storeDirectory = plainFile + QStringLiteral("/Documents");
            break;
        case FailingStep::KeyCannotBeKept:
            keyPath = plainFile + QStringLiteral("/store.key");
            break;
        }

        StartUp startUp;
        NoCredentialStore keychain;
        security::FileKeyVault keyFile(keyPath);
        MessageBoxWatch watch;
        // waitFor spins the event loop, which lets the watch's timer find the box and close it.
        const bool started = QCoro::waitFor(
            startUp.start(storage::StoreLayer::instance(), storeDirectory, keychain, keyFile));
        // Unset before the checks, so that a check that fails and returns early cannot leave the
        // bad setting for later tests.
        qunsetenv("PDV_CEP_URL");

        QVERIFY(!started);
        QVERIFY(!startUp.root());
        QVERIFY(watch.seen);
        QCOMPARE(watch.icon, QMessageBox::Critical);
        QCOMPARE(watch.title, QStringLiteral("Erro ao iniciar"));
        QCOMPARE(watch.text, QStringLiteral("Não foi possível iniciar o Tarvik PDV."));
        // The main text is fixed. Only the informative text carries the step's own failure.
        QVERIFY2(watch.informativeText.contains(failure), qPrintable(watch.informativeText));
    }

    void speaksBrazilianPortuguese()
    {
        // applyTheme is expected to fill this translator, and it must still be alive when the Qt
        // text below is translated.
        QTranslator qtTexts;
        QVERIFY(TarvikPDV::applyTheme(*qApp, qtTexts));
        QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Cancelar"));
        // The colours are compared as QRgb with alpha, so a colour that differs only in alpha also
        // fails.
        QCOMPARE(QApplication::palette().color(QPalette::Highlight).rgba(),
                 TarvikPDV::primaryColor);
        QCOMPARE(QApplication::palette().color(QPalette::Disabled, QPalette::Text).rgba(),
                 TarvikPDV::disabledColor);
    }
};

QTEST_MAIN(StartUpTest)
#include "tst_startup.moc"
