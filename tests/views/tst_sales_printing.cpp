/*
 * Checks receipt printing through SalesController, with print jobs written to files instead of
 * sent to a printer. init points PDV_PRINT_TO_FILE at a fresh temporary directory before each
 * test. cleanup unsets it and CUPS_SERVER afterwards, so one test's settings do not carry into the
 * next. Each test signs the store in and asks a controller tied to a local widget to print. It
 * then reads the outcome from the snack bars and from the job files in that directory.
 */
#include "app/controllers/sales_controller.h"
#include "services/storage/signed_in_state.h"
#include "support/fixtures.h"
#include "support/nested_xml.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// The snack bar on screen and those waiting after it.
QStringList snackBars(const testing::UiTestEnvironment &env)
{
    QStringList shown;
    if (env.overlays().snackBar())
        shown.append(env.overlays().snackBar()->text());
    // The snack bar on screen comes first, then the queue in order, so a whole sequence can be
    // compared at once.
    return shown + env.overlays().pendingSnackBars();
}

QString fixtureText(const QString &name)
{
    QFile file(QStringLiteral(PDV_FIXTURES_DIR "/") + name);
    // A fixture that cannot be opened reads as empty text.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

std::shared_ptr<SalesController> controller(QObject *owner)
{
    // The controller comes from ui::Container with owner passed along. Each test passes a widget
    // on its own stack.
    return ui::Container::instance().put<SalesController>(owner);
}

} // namespace

class SalesPrintingTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test gets a new directory that replaces the previous one. QTemporaryDir removes its
        // directory when destroyed, so job counts start at zero.
        m_jobs = std::make_unique<QTemporaryDir>();
        qputenv("PDV_PRINT_TO_FILE", m_jobs->path().toUtf8());
    }

    void cleanup()
    {
        qunsetenv("PDV_PRINT_TO_FILE");
        qunsetenv("CUPS_SERVER");
    }

    // printCupom receives only an id, so the sale is fetched from the backend before printing.
    void theOrderReceiptIsPrintedFromTheSaleReadAgain()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        Company unit;
        unit.id = 12;
        unit.envId = 1;
        unit.name = u"Studio Ipê Beleza - Pinheiros"_s;
        SignedInState::setCompany(unit);
        env.backend.on("GET", u"/cms/v1/sales/4821"_s,
                       FakeBackend::json(
                           200, testing::fixture(u"sale.json"_s).toJson(QJsonDocument::Compact)));
        QWidget owner;
        controller(&owner)->printCupom(4821);

        // Both messages are expected in order, one for the receipt and one for the fiscal receipt,
        // yet only one job file is written.
        QTRY_COMPARE(snackBars(env), QStringList({u"Cupom impresso com sucesso."_s,
                                                  u"Cupom Fiscal impresso com sucesso."_s}));
        const QStringList jobs = QDir(m_jobs->path()).entryList(QDir::Files);
        QCOMPARE(jobs.size(), 1);
        QFile job(QDir(m_jobs->path()).filePath(jobs.constFirst()));
        QVERIFY(job.open(QIODevice::ReadOnly));
        QVERIFY(job.readAll().contains("CUPOM SEM VALOR FISCAL"));
    }

    void aPrinterThatCannotBeOpenedIsNamed()
    {
        testing::UiTestEnvironment env;
        testing::signInStore();
        env.backend.on("GET", u"/cms/v1/sales/4821"_s,
                       FakeBackend::json(
                           200, testing::fixture(u"sale.json"_s).toJson(QJsonDocument::Compact)));
        // No file sink, and a print scheduler that does not answer.
        qunsetenv("PDV_PRINT_TO_FILE");
        // Points CUPS_SERVER at an address where nothing answers, so opening the printer fails.
        qputenv("CUPS_SERVER", "127.0.0.1:9");
        QWidget owner;
        controller(&owner)->printCupom(4821);

        QTRY_COMPARE(snackBars(env).size(), 1);
        // Only the prefix is fixed, because the error text after it comes from the print system.
        QVERIFY2(snackBars(env).constFirst().startsWith(
                     u"Erro ao imprimir Cupom Fiscal: Exception: OpenPrint error, status: 0, "
                     u"error: "_s),
                 qPrintable(snackBars(env).constFirst()));
    }

    void theFiscalReceiptNeedsItsAuthorizationXml_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QStringList>("shown");
        // jobs is the number of files expected in the print directory.
        QTest::addColumn<int>("jobs");
        QTest::newRow("an authorized NFC-e") << fixtureText(u"nfce_authorized.xml"_s)
                                             << QStringList{u"Cupom impresso com sucesso."_s,
                                                            u"Cupom Fiscal impresso com sucesso."_s}
                                             << 1;
        QTest::newRow("none") << QString()
                              << QStringList{u"Erro ao processar o XML do Cupom Fiscal."_s} << 0;
        QTest::newRow("not a fiscal document")
            << u"<nota/>"_s << QStringList{u"Erro ao processar o XML do Cupom Fiscal."_s} << 0;
        // The authorized document, padded with 300,000 nested elements inside infNFeSupl, is
        // refused with the same message as bad XML, and nothing is printed.
        QTest::newRow("an NFC-e nested 300,000 deep")
            << fixtureText(u"nfce_authorized.xml"_s)
                   .replace(u"</infNFeSupl>"_s,
                            testing::nestedElements(300'000) + u"</infNFeSupl>"_s)
            << QStringList{u"Erro ao processar o XML do Cupom Fiscal."_s} << 0;
    }

    void theFiscalReceiptNeedsItsAuthorizationXml()
    {
        QFETCH(QString, xml);
        QFETCH(QStringList, shown);
        QFETCH(int, jobs);
        testing::UiTestEnvironment env;
        testing::signInStore();
        Sale sale;
        sale.id = 4821;
        // An empty row leaves authorizationXml unset rather than setting it to an empty string.
        if (!xml.isEmpty())
            sale.authorizationXml = xml;
        QWidget owner;
        // printCfe takes the sale as given, so no backend answer is registered.
        controller(&owner)->printCfe(sale);

        QTRY_COMPARE(snackBars(env), shown);
        QCOMPARE(QDir(m_jobs->path()).entryList(QDir::Files).size(), jobs);
    }

private:
    std::unique_ptr<QTemporaryDir> m_jobs;
};

QTEST_MAIN(SalesPrintingTest)
#include "tst_sales_printing.moc"
