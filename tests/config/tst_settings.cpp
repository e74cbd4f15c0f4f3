#include "build_settings.h"
#include "services/config/settings.h"

#include <QTest>

using pdv::Settings;

class SettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void acceptsHttpsAndLoopbackHttpOnly_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://api.example.com.br" << true;
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8080" << true;
        QTest::newRow("http on 127.2.3.4") << "http://127.2.3.4:8080" << true;
        QTest::newRow("http on localhost") << "http://localhost:8080" << true;
        QTest::newRow("http on ::1") << "http://[::1]:8080" << true;
        QTest::newRow("http elsewhere") << "http://api.example.com.br" << false;
        QTest::newRow("http on a private address") << "http://192.168.0.10" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1" << false;
        QTest::newRow("no host") << "https://" << false;
    }

    void acceptsHttpsAndLoopbackHttpOnly()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QCOMPARE(Settings::isAcceptableUrl(QUrl(url)), accepted);
    }

    void overridesComeFromTheEnvironment()
    {
        Settings::validate();
        qputenv("PDV_BACKEND_URL", "http://127.0.0.1:9999");
        QCOMPARE(Settings::backendUrl(), QUrl(QStringLiteral("http://127.0.0.1:9999")));
        Settings::validate();
        qputenv("PDV_BACKEND_URL", "http://backend.example.com");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Settings::validate());
        qunsetenv("PDV_BACKEND_URL");
        qputenv("PDV_SOFTWARE_HOUSE_CNPJ", "1671611400017");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Settings::validate());
        qunsetenv("PDV_SOFTWARE_HOUSE_CNPJ");
        QCOMPARE(Settings::softwareHouseCnpj(),
                 QString::fromLatin1(pdv::buildsettings::softwareHouseCnpj));
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
