/*
 * Checks how Settings turns build-time defaults and PDV_* environment overrides into validated
 * values. Each test sets an override with qputenv, calls Settings::validate(), which throws
 * std::runtime_error for a refused value, and then reads the value through the matching getter.
 * The environment is shared by every test in the process, so each test unsets its variable
 * afterwards. Each data-driven test has a _data table of the same name, and the test QFETCHes one
 * row of it at a time.
 */
#include "build_settings.h"
#include "services/config/settings.h"

#include <QTest>

using pdv::SatCallingConvention;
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
        // An IPv6 host goes in brackets in a URL; ::1 is its loopback.
        QTest::newRow("http on ::1") << "http://[::1]:8080" << true;
        QTest::newRow("http elsewhere") << "http://api.example.com.br" << false;
        // A private network address is not loopback, so plain http to it is refused.
        QTest::newRow("http on a private address") << "http://192.168.0.10" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1" << false;
        // A scheme with no host is refused even over https.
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
        // With no override set, the build's own values must pass; a throw here fails the test.
        Settings::validate();
        qputenv("PDV_BACKEND_URL", "http://127.0.0.1:9999");
        // backendUrl reads the override as it is set, without a call to validate first.
        QCOMPARE(Settings::backendUrl(), QUrl(QStringLiteral("http://127.0.0.1:9999")));
        Settings::validate();
        qputenv("PDV_BACKEND_URL", "http://backend.example.com");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Settings::validate());
        qunsetenv("PDV_BACKEND_URL");
        // Setting this identifier through the environment must make validate throw.
        qputenv("PDV_SOFTWARE_HOUSE_CNPJ", "1671611400017");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Settings::validate());
        qunsetenv("PDV_SOFTWARE_HOUSE_CNPJ");
        // Once the variable is unset, the getter gives the build's value, read as Latin-1 text.
        QCOMPARE(Settings::softwareHouseCnpj(),
                 QString::fromLatin1(pdv::buildsettings::softwareHouseCnpj));
    }

    void theRequestTimeoutIsWholeSeconds_data()
    {
        QTest::addColumn<QByteArray>("override");
        QTest::addColumn<int>("seconds"); // 0: refused
        // An empty override must fall back to the build's timeout, as if it were unset.
        QTest::newRow("the build's")
            << QByteArray() << int(pdv::buildsettings::requestTimeoutSeconds);
        QTest::newRow("one second") << QByteArray("1") << 1;
        QTest::newRow("five minutes") << QByteArray("300") << 300;
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("negative") << QByteArray("-5") << 0;
        QTest::newRow("a fraction") << QByteArray("1.5") << 0;
        QTest::newRow("a unit") << QByteArray("30s") << 0;
        // 2147484 seconds is 2,147,484,000 ms, just past 2,147,483,647, the largest 32-bit signed
        // int.
        QTest::newRow("beyond what a timer holds") << QByteArray("2147484") << 0;
    }

    void theRequestTimeoutIsWholeSeconds()
    {
        QFETCH(QByteArray, override);
        QFETCH(int, seconds);
        qputenv("PDV_REQUEST_TIMEOUT_SECONDS", override);
        if (seconds == 0) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, Settings::validate());
        } else {
            Settings::validate();
            QCOMPARE(Settings::requestTimeout(), std::chrono::seconds(seconds));
        }
        qunsetenv("PDV_REQUEST_TIMEOUT_SECONDS");
    }

    void theSatCallingConventionIsCdeclOrStdcall_data()
    {
        using Convention = std::optional<SatCallingConvention>;
        QTest::addColumn<QByteArray>("override");
        QTest::addColumn<Convention>("convention"); // none: refused
        // The build setting is text; anything but exactly "stdcall" makes the expected value
        // Cdecl.
        const bool builtStdcall = QByteArray(pdv::buildsettings::satCallingConvention) == "stdcall";
        QTest::newRow("the build's") << QByteArray()
                                     << Convention(builtStdcall ? SatCallingConvention::Stdcall
                                                                : SatCallingConvention::Cdecl);
        QTest::newRow("cdecl") << QByteArray("cdecl") << Convention(SatCallingConvention::Cdecl);
        QTest::newRow("stdcall") << QByteArray("stdcall")
                                 << Convention(SatCallingConvention::Stdcall);
        // Matching is exact, so a change of case and a trailing space are both refused.
        QTest::newRow("capitals") << QByteArray("STDCALL") << Convention();
        QTest::newRow("blank after") << QByteArray("cdecl ") << Convention();
        QTest::newRow("another convention") << QByteArray("fastcall") << Convention();
    }

    void theSatCallingConventionIsCdeclOrStdcall()
    {
        QFETCH(QByteArray, override);
        QFETCH(std::optional<SatCallingConvention>, convention);
        qputenv("PDV_SAT_CALLING_CONVENTION", override);
        if (!convention) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, Settings::validate());
        } else {
            Settings::validate();
            QCOMPARE(Settings::satCallingConvention(), *convention);
        }
        qunsetenv("PDV_SAT_CALLING_CONVENTION");
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
