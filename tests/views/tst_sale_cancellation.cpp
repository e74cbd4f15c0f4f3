#include "app/controllers/sales_controller.h"
#include "fiscal/fiscal_samples.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/fiscal/sat/sat_service.h"
#include "services/io/io_service.h"
#include "services/storage/signed_in_state.h"
#include "support/fake_sat/fake_sat_device.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

using namespace pdv;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString cancelPath = u"/cms/v1/pos/4821"_s;

Company satUnit(const QString &state = u"SP"_s)
{
    Company unit = unitWithEnvironment(2);
    unit.state = state;
    unit.satActivationCode = QString::fromLatin1(fakesat::activationCode);
    unit.satModel = QString::fromLatin1(fakesat::model);
    return unit;
}

// Signed in at the unit in São Paulo whose SAT is the fake one, with its products stored.
void signInAtTheSatUnit()
{
    signInStore();
    SignedInState::setCompany(satUnit());
    SignedInState::setProducts({shampoo(), pomada()});
}

Sale productSale()
{
    return sale({productLine(shampoo(), 2, 34.90, 5)}, {payment(u"01"_s, 64.80)});
}

qsizetype cancellations(const FakeBackend &backend)
{
    qsizetype count = 0;
    for (const FakeBackend::Request &request : backend.requests())
        count += request.method == "DELETE" && request.path == cancelPath;
    return count;
}

QString cancellationFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           u"/cancel_sale_4821_cfe.xml"_s;
}

} // namespace

class SaleCancellationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The fiscal files go to a folder of the tests, not the user's.
        QStandardPaths::setTestModeEnabled(true);
        m_workplace = std::make_unique<FakeSatWorkplace>();
    }
    void cleanupTestCase() { m_workplace.reset(); }
    void init()
    {
        m_workplace->device.reset();
        QFile::remove(cancellationFile());
    }

    void theSatTakesACancellationForFifteenMinutes_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("products");
        QTest::addColumn<QString>("emission");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("throughSat");
        const QString at = u"2026-12-16T10:00:00-03:00"_s;
        QTest::newRow("899 s after") << u"SP"_s << true << at << false << true;
        QTest::newRow("900 s after")
            << u"SP"_s << true << u"2026-12-16T09:59:59-03:00"_s << false << false;
        QTest::newRow("an emission time in another offset")
            << u"SP"_s << true << u"2026-12-16T13:00:00Z"_s << false << true;
        QTest::newRow("no emission time") << u"SP"_s << true << QString() << false << false;
        QTest::newRow("already cancelled") << u"SP"_s << true << at << true << false;
        QTest::newRow("services only") << u"SP"_s << false << at << false << false;
        QTest::newRow("outside São Paulo") << u"MG"_s << true << at << false << false;
    }

    void theSatTakesACancellationForFifteenMinutes()
    {
        QFETCH(QString, state);
        QFETCH(bool, products);
        QFETCH(QString, emission);
        QFETCH(bool, cancelled);
        QFETCH(bool, throughSat);
        Sale sold = products ? productSale()
                             : sale({serviceLine(12, u"Corte"_s, 85)}, {payment(u"01"_s, 85)});
        if (!emission.isEmpty())
            sold.emissionAt = QDateTime::fromString(emission, Qt::ISODate);
        if (cancelled)
            sold.outAt = sold.emissionAt;
        // 14 minutes 59 seconds after 10:00 at -03:00.
        const QDateTime now = QDateTime::fromString(u"2026-12-16T10:14:59-03:00"_s, Qt::ISODate);
        QCOMPARE(cancelsThroughSat(sold, satUnit(state), now), throughSat);
    }

    void aRecentSaleIsCancelledAtTheSatThenAtTheBackend()
    {
        UiTestEnvironment env;
        signInAtTheSatUnit();
        env.backend.on("DELETE", cancelPath, FakeBackend::json(200, R"({"content":{}})"));
        Sale sold = issued();
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);

        QVERIFY(sales->cancelSale(sold, u"Cliente desistiu"_s));
        QCOMPARE(m_workplace->device.callCount(), 2);
        QCOMPARE(m_workplace->device.received(1, "function"), "CancelarUltimaVenda");
        QTRY_COMPARE(cancellations(env.backend), 1);
        QTRY_COMPARE(env.topDialog() ? env.topDialog()->objectName() : QString(), u"successCard"_s);
        QTRY_VERIFY(QFile::exists(cancellationFile()));
        QVERIFY(sold.isCancelledAtSat());

        // The backend failed meanwhile, say: a second try asks the backend alone.
        QVERIFY(sales->cancelSale(sold, u"Cliente desistiu"_s));
        QCOMPARE(m_workplace->device.callCount(), 2);
        QTRY_COMPARE(cancellations(env.backend), 2);
    }

    void aFailedSatCancellationKeepsTheSaleAndAsksNoBackend()
    {
        UiTestEnvironment env;
        signInAtTheSatUnit();
        Sale sold = issued();
        m_workplace->device.setDisconnected(true);
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);

        QVERIFY(!sales->cancelSale(sold, u"Cliente desistiu"_s));
        QVERIFY(env.overlays().snackBar());
        QVERIFY2(env.overlays().snackBar()->text().startsWith(
                     u"Erro no cancelamento da ultima venda\n"_s),
                 qPrintable(env.overlays().snackBar()->text()));
        QTest::qWait(200);
        QCOMPARE(cancellations(env.backend), 0);
        QVERIFY(!QFile::exists(cancellationFile()));

        // Nothing marks the sale as cancelled: once the SAT is back, a later try goes to it
        // again, then to the backend.
        m_workplace->device.setDisconnected(false);
        env.backend.on("DELETE", cancelPath, FakeBackend::json(200, R"({"content":{}})"));
        QVERIFY(sales->cancelSale(sold, u"Cliente desistiu"_s));
        QCOMPARE(m_workplace->device.callCount(), 3);
        QCOMPARE(m_workplace->device.received(2, "function"), "CancelarUltimaVenda");
        QTRY_COMPARE(cancellations(env.backend), 1);
        QVERIFY(QFile::exists(cancellationFile()));
    }

    // The backend is told of what the SAT cancelled, whatever the encoding of its CF-e.
    void aCancellationCfeInAnyEncodingReachesTheBackend_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("declared");
        QTest::newRow("Latin-1 without declaration") << QByteArray("ISO-8859-1") << QByteArray();
        QTest::newRow("Latin-1 declared as UTF-8")
            << QByteArray("ISO-8859-1") << QByteArray("UTF-8");
    }

    void aCancellationCfeInAnyEncodingReachesTheBackend()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, declared);
        UiTestEnvironment env;
        signInAtTheSatUnit();
        env.backend.on("DELETE", cancelPath, FakeBackend::json(200, R"({"content":{}})"));
        Sale sold = issued();
        m_workplace->device.writeCfeIn(encoding, declared);
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);

        QVERIFY(sales->cancelSale(sold, u"Cliente desistiu"_s));
        QCOMPARE(m_workplace->device.received(1, "function"), "CancelarUltimaVenda");
        QTRY_COMPARE(cancellations(env.backend), 1);
        QTRY_COMPARE(env.topDialog() ? env.topDialog()->objectName() : QString(), u"successCard"_s);
        const std::optional<QString> cfe = IoService::read(u"cancel_sale_4821_cfe.xml"_s);
        QVERIFY(cfe && cfe->contains(u"<xMun>São Paulo</xMun>"_s));
        QVERIFY(sold.isCancelledAtSat());
    }

    void aSatLibraryThatCannotBeUsedIsNamed_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("ending");
        QTest::newRow("no file") << QString() << u"O arquivo "_s << u" não foi encontrado"_s;
        QTest::newRow("no CancelarUltimaVenda")
            << QStringLiteral(PDV_NOT_A_SAT_PATH) << u"A biblioteca do SAT "_s
            << u" não tem a função CancelarUltimaVenda."_s;
    }

    void aSatLibraryThatCannotBeUsedIsNamed()
    {
        QFETCH(QString, library);
        QFETCH(QString, why);
        QFETCH(QString, ending);
        UiTestEnvironment env;
        signInStore();
        Company unit = satUnit();
        unit.satModel = u"OUTRO"_s;
        SignedInState::setCompany(unit);
        if (!library.isEmpty())
            placeSatLibrary(library, QDir::currentPath(), false, u"OUTRO"_s);
        Sale sold = productSale();
        sold.id = 4821;
        sold.accessKey = u"35261211222333000181599000040190000123456789"_s;
        sold.emissionAt = QDateTime::currentDateTime();
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);

        QVERIFY(!sales->cancelSale(sold, u"Erro"_s));
        const QString shown = env.overlays().snackBar()->text();
        QVERIFY2(shown.startsWith(u"Erro no cancelamento da ultima venda\n"_s + why) &&
                     shown.contains(u"SAT_OUTRO"_s) && shown.endsWith(ending),
                 qPrintable(shown));
        QTest::qWait(200);
        QCOMPARE(cancellations(env.backend), 0);
    }

    void theBackendsRefusalShowsItsDialog()
    {
        UiTestEnvironment env;
        signInStore();
        SignedInState::setCompany(satUnit(u"MG"_s));
        env.backend.on("DELETE", cancelPath, FakeBackend::json(422, R"({"messages":"não"})"));
        QWidget owner;
        auto sales = ui::Container::instance().put<SalesController>(&owner);
        Sale sold = productSale();
        QVERIFY(sales->cancelSale(sold, u"Erro"_s));
        QTRY_COMPARE(env.topDialogTitle(), u"Erro"_s);
        QCOMPARE(env.topDialogMessage(), u"Não foi possivel cancelar a venda!"_s);
        QCOMPARE(m_workplace->device.callCount(), 0);
    }

private:
    // The sale issued through the fake SAT just now.
    Sale issued()
    {
        Sale sold = productSale();
        const Company unit = *SignedInState::company();
        const SatAnswer answer =
            SatService(unit.satModel)
                .enviarDados(*unit.satActivationCode, NfcService::saleXml(sold));
        if (!answer.chaveConsulta)
            qFatal("the fake SAT issued nothing");
        sold.accessKey = answer.chaveConsulta->mid(3);
        sold.emissionAt = QDateTime::currentDateTime();
        return sold;
    }

    std::unique_ptr<FakeSatWorkplace> m_workplace;
};

QTEST_MAIN(SaleCancellationTest)
#include "tst_sale_cancellation.moc"
