/*
 * Renders receipts for sample sales, and for a backend NFC-e fixture, and compares the paper text
 * of each print job with a golden file through matchesGolden. Order receipts go from
 * cupomService's sale XML through parkerMap to CupomPrinter. SAT receipts send NfcService's sale
 * XML to the fake SAT device, and the CF-e it returns is read into a FiscalReceipt and drawn by
 * CustomPrinter. The fake SAT workplace lives for the whole run, while each test gets a fresh
 * TestStore and a signed-in company carrying the fake device's activation code and model.
 */
#include "app/widgets/custom_printer.h"
#include "app/widgets/nota_sem_valor.h"
#include "fiscal/fiscal_samples.h"
#include "golden.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/fiscal/cupom/cupom_service.h"
#include "services/fiscal/decimal_text.h"
#include "services/fiscal/sat/sat_service.h"
#include "services/fiscal/xml/parker_json.h"
#include "services/print/fiscal_receipt_reader.h"
#include "services/print/receipt_render.h"
#include "services/storage/signed_in_state.h"
#include "support/fake_sat/fake_sat_device.h"
#include "support/test_store.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace pdv;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(pdv::print::FiscalReceipt)

namespace {

// A fixed print time, passed to every bufferDanfe, keeps the rendered text the same from run to
// run.
const QDateTime printedAt(QDate(2026, 12, 16), QTime(10, 15, 42));

SalePayment paid(const QString &name, const QString &sefazId, double amount)
{
    SalePayment payment = testing::payment(sefazId, amount);
    payment.paymentMethodName = name;
    return payment;
}

// The sale's totals as the backend keeps them, in centavos.
Sale withTotals(Sale sold)
{
    // Quantity in thousandths times price in centavos gives thousandths of a centavo, which
    // roundedUnits with 3 brings back to centavos. For example, 2 × 34,90 is 2000 × 3490 =
    // 6,980,000, that is 6980 centavos or 69,80. Each factor is rounded to a whole number with
    // llround before the multiplication.
    qint64 gross = 0;
    qint64 discount = 0;
    for (const SaleItem &item : sold.saleItems) {
        gross += DecimalText::roundedUnits(
            std::llround(item.qty * 1000) * std::llround(item.amount * 100), 3);
        // The discount is kept apart and subtracted only for the total, so the subtotal stays the
        // gross amount.
        discount += std::llround(item.discount * 100);
    }
    sold.subtotal = double(gross) / 100;
    sold.discount = double(discount) / 100;
    sold.total = double(gross - discount) / 100;
    return sold;
}

// Two shampoos with 5,00 off and a long accented service, for a customer with a CPF, paid by
// card and in cash with change.
Sale cpfSale()
{
    return withTotals(
        sale({productLine(shampoo(), 2, 34.90, 5),
              serviceLine(7, u"Hidratação capilar com óleo de argan"_s, 120)},
             {paid(u"Cartão de Crédito"_s, u"03"_s, 100), paid(u"Dinheiro"_s, u"01"_s, 100)},
             u"123.456.789-09"_s, u"Mariana Azevedo"_s));
}

// Products only, as a CF-e carries them: paid by card and in cash with 2,70 of change.
Sale cpfProductsSale()
{
    return withTotals(
        sale({productLine(shampoo(), 2, 34.90, 5), productLine(pomada(), 1, 12.50)},
             {paid(u"Cartão de Crédito"_s, u"03"_s, 50), paid(u"Dinheiro"_s, u"01"_s, 30)},
             u"123.456.789-09"_s, u"Mariana Azevedo"_s));
}

// Two services for a company buyer, its CNPJ typed with punctuation, paid by Pix.
Sale cnpjServicesSale()
{
    return withTotals(sale(
        {serviceLine(12, u"Corte feminino"_s, 85), serviceLine(34, u"Escova progressiva"_s, 240)},
        {paid(u"Pix"_s, u"17"_s, 325)}, u"45.723.174/0001-10"_s,
        u"Espaço Ipê & Estética Avançada Comércio de Cosméticos Ltda"_s));
}

// A weighed pomada for no one in particular, paid with a note.
Sale counterSale()
{
    return withTotals(
        sale({productLine(pomada(), 0.345, 13.00)}, {paid(u"Dinheiro"_s, u"01"_s, 10)}));
}

// Golden files hold the paper text that readPaper and paperText make of a job, not its bytes.
QString rendered(const QByteArray &job)
{
    return print::paperText(print::readPaper(job));
}

QString fixtureText(const QString &name)
{
    QFile file(QStringLiteral(PDV_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

} // namespace

class ReceiptGoldenTest : public QObject
{
    Q_OBJECT

private:
    // Made once per run in initTestCase; the store, by contrast, is rebuilt before each test and
    // dropped after it.
    std::unique_ptr<FakeSatWorkplace> m_workplace;
    std::unique_ptr<TestStore> m_store;

private slots:
    void initTestCase() { m_workplace = std::make_unique<FakeSatWorkplace>(); }
    void cleanupTestCase() { m_workplace.reset(); }

    void init()
    {
        m_store = std::make_unique<TestStore>();
        // The company is set again before every test, so the envId change in
        // fiscalReceiptsOfTheSat never carries into the next test.
        Company unit = unitWithEnvironment(1);
        unit.satActivationCode = QString::fromLatin1(fakesat::activationCode);
        unit.satModel = QString::fromLatin1(fakesat::model);
        SignedInState::setCompany(unit);
        SignedInState::setProducts({shampoo(), pomada()});
    }

    void cleanup() { m_store.reset(); }

    void orderReceipts_data()
    {
        QTest::addColumn<Sale>("sale");
        QTest::addColumn<QString>("golden");
        QTest::newRow("CPF, two payments") << cpfSale() << u"order-cpf-two-payments"_s;
        QTest::newRow("CNPJ, services only") << cnpjServicesSale() << u"order-cnpj-services"_s;
        QTest::newRow("counter sale, weighed") << counterSale() << u"order-counter-sale"_s;
    }

    void orderReceipts()
    {
        QFETCH(Sale, sale);
        QFETCH(QString, golden);
        const QVariantMap receipt = parkerMap(cupomService::saleXml(sale));
        QVERIFY(matchesGolden(golden, rendered(CupomPrinter().bufferDanfe(receipt, printedAt))));
    }

    void fiscalReceiptsOfTheSat_data()
    {
        QTest::addColumn<Sale>("sale");
        QTest::addColumn<QString>("golden");
        QTest::newRow("CPF, card and cash with change") << cpfProductsSale() << u"fiscal-sat-cpf"_s;
        QTest::newRow("counter sale, weighed") << counterSale() << u"fiscal-sat-counter-sale"_s;
    }

    void fiscalReceiptsOfTheSat()
    {
        QFETCH(Sale, sale);
        QFETCH(QString, golden);
        // The fake device answers a unit in the SAT's test environment.
        Company unit = *SignedInState::company();
        unit.envId = 2;
        SignedInState::setCompany(unit);
        const SatAnswer answer =
            SatService(unit.satModel)
                .enviarDados(*unit.satActivationCode, NfcService::saleXml(sale));
        QVERIFY(answer.arquivoCFeBase64);
        std::optional<print::FiscalReceipt> receipt =
            print::readFiscalReceipt(NfcService::decodeCfe(*answer.arquivoCFeBase64));
        QVERIFY(receipt);
        // What depends on the moment and the device's count is fixed for the comparison.
        QVERIFY(receipt->emittedAt);
        // The device's own key must have its 44 characters before the fixed key replaces it.
        QCOMPARE(receipt->accessKey.size(), 44);
        receipt->emittedAt = QDateTime(QDate(2026, 12, 16), QTime(9, 41, 7));
        receipt->accessKey = u"35261211222333000181599000040190000123456789"_s;
        receipt->receiptNumber = u"000123"_s;
        QVERIFY(matchesGolden(golden, rendered(CustomPrinter().bufferDanfe(*receipt, printedAt))));
    }

    // Same CustomPrinter rendering as the SAT receipts, fed an authorized NFC-e read from a
    // fixture instead of a device answer.
    void aFiscalReceiptOfTheBackend()
    {
        const std::optional<print::FiscalReceipt> receipt =
            print::readFiscalReceipt(fixtureText(u"nfce_authorized.xml"_s));
        QVERIFY(receipt);
        QVERIFY(matchesGolden(u"fiscal-nfce"_s,
                              rendered(CustomPrinter().bufferDanfe(*receipt, printedAt))));
    }
};

QTEST_GUILESS_MAIN(ReceiptGoldenTest)
#include "tst_receipt_golden.moc"
