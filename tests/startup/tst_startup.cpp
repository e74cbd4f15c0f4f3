#include "app/start_up.h"
#include "app/views/login_page/login_page.h"
#include "services/storage/storage_service.h"
#include "services/storage/store_layer.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace pdv;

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
        startUp.run(storage::StoreLayer::instance(), dir.path());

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
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 startUp.run(storage::StoreLayer::instance(), dir.path()));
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
