#include "app/start_up.h"
#include "app/views/login_page/login_page.h"
#include "services/security/file_key_vault.h"
#include "services/storage/storage_service.h"
#include "services/storage/store_layer.h"
#include "support/wait.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace pdv;

namespace {

// A machine without a credential store.
class NoCredentialStore : public security::KeyVault
{
public:
    QCoro::Task<ReadResult> read() override { co_return ReadResult{Status::Unavailable, {}}; }
    QCoro::Task<bool> write(QByteArray) override { co_return false; }
};

} // namespace

class StartUpTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No test may reach the real update host.
        qputenv("PDV_UPDATE_FEED_URL", "http://127.0.0.1:1/tarvik/PDV/appcast.xml");
    }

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
            storage::StoreLayer earlier;
            earlier.init(dir.path());
            storage::Store &store = earlier.open(QString::fromLatin1(StorageService::storeName));
            store.put(QStringLiteral("authToken"), QStringLiteral("token-of-yesterday"));
            store.put(QStringLiteral("operatorId"), 12);
        }

        StartUp startUp;
        NoCredentialStore keychain;
        security::FileKeyVault keyFile(dir.filePath(QStringLiteral("config/store.key")));
        QCOMPARE(testing::failureOf(
                     startUp.run(storage::StoreLayer::instance(), dir.path(), keychain, keyFile)),
                 QString());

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
        QCOMPARE(root->routeStack()->count(), 1);
        QVERIFY(qobject_cast<LoginPage *>(root->currentPage()));
        QVERIFY(!root->isFullScreen());
        QVERIFY(!root->updateNotice()->isVisible());
    }

    void failsWhenTheStoreCannotBeOpened()
    {
        QTemporaryDir dir;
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
        QVERIFY(!startUp.root());
    }

    void speaksBrazilianPortuguese()
    {
        QTranslator qtTexts;
        QVERIFY(TarvikPDV::applyTheme(*qApp, qtTexts));
        QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Cancelar"));
        QCOMPARE(QApplication::palette().color(QPalette::Highlight).rgba(),
                 TarvikPDV::primaryColor);
        QCOMPARE(QApplication::palette().color(QPalette::Disabled, QPalette::Text).rgba(),
                 TarvikPDV::disabledColor);
    }
};

QTEST_MAIN(StartUpTest)
#include "tst_startup.moc"
