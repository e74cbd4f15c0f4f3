/*
 * Checks how NfcService writes the CF-e sale and cancellation documents a SAT receives, and how it
 * reads back the CF-e a SAT returns. The anonymous-namespace helpers spell out the expected XML in
 * parts (ide, emit, dest, det lines, pgto) that document() joins, so each data row composes its
 * expected text. satChange sends a built document through the workplace's fake SAT to read the
 * change it declares. Each test function gets a fresh TestStore holding the shampoo and pomada
 * products, and sets the signed-in company itself, since the environment id chooses the test or
 * production ide and emit.
 */
#include "fiscal_samples.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/fiscal/sat/sat_service.h"
#include "services/storage/signed_in_state.h"
#include "support/fake_sat/fake_sat_device.h"
#include "support/fixtures.h"
#include "support/optional_values.h"
#include "support/test_store.h"

#include <QDomDocument>
#include <QTest>

#include <stdexcept>

using namespace pdv;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Put into PDV_SOFTWARE_HOUSE_CNPJ for the whole test case; productionIde expects these same
// digits in its CNPJ, while testIde carries other fixed ones.
const QByteArray softwareHouseCnpj = "11111111000191";

// The fixed parts of the documents, written out as the SAT expects them.
const QString testIde =
    u"<ide><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO "
    "SAT</signAC><numeroCaixa>001</numeroCaixa></ide>"_s;
const QString testEmit = u"<emit><CNPJ>08238299000129</CNPJ><IE>149392863111</IE>"
                         "<cRegTribISSQN>1</cRegTribISSQN><indRatISSQN>N</indRatISSQN></emit>"_s;
// Expected for a unit with env_id 1, both by the sale rows and by the cancellation rows.
const QString productionIde = u"<ide><CNPJ>11111111000191</CNPJ><signAC>ASSINATURA-DO-AC-DE-"
                              "PRODUCAO</signAC><numeroCaixa>001</numeroCaixa></ide>"_s;
const QString productionEmit =
    u"<emit><CNPJ>11222333000181</CNPJ><IE>123456789110</IE>"
    "<cRegTribISSQN>1</cRegTribISSQN><indRatISSQN>N</indRatISSQN></emit>"_s;
// The dest of a sale with no usable buyer document: an empty CPF and no xNome. Rows whose tax id
// strips to a count of digits other than 11 or 14 expect it even when a name is given.
const QString counterSale = u"<dest><CPF></CPF></dest>"_s;

// Joins the parts inside CFe/infCFe with the versaoDadosEnt attribute, putting a fixed total with
// vCFeLei12741 at 0.00 between the det lines and pgto; an empty dets string gives a document
// without any det, as the services-only row expects.
QString document(const QString &ide, const QString &emitter, const QString &dest,
                 const QString &dets, const QString &pgto)
{
    return u"<CFe><infCFe versaoDadosEnt=\"0.07\">"_s + ide + emitter + dest + dets +
           u"<total><vCFeLei12741>0.00</vCFeLei12741></total>"_s + pgto + u"</infCFe></CFe>"_s;
}

// One det of the shampoo product; arg() fills %1 to %5 in order with the item number, xProd, qCom,
// vUnCom and vDesc. Callers pass quantities with four decimals and money with two, and an already
// escaped xProd when the item name holds markup.
QString shampooDet(int number, const QString &qCom, const QString &vUnCom, const QString &vDesc,
                   const QString &xProd = u"Shampoo Hidratante Ervas 300 ml"_s)
{
    return u"<det nItem=\"%1\"><prod><cProd>58</cProd><xProd>%2</xProd><NCM>33051000</NCM>"
           "<CFOP>5102</CFOP><uCom>UN</uCom><qCom>%3</qCom><vUnCom>%4</vUnCom>"
           "<indRegra>A</indRegra><vDesc>%5</vDesc><vOutro>0.00</vOutro></prod><imposto>"
           "<vItem12741>0.00</vItem12741><ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN>"
           "</ICMSSN102></ICMS><PIS><PISNT><CST>49</CST></PISNT></PIS><COFINS><COFINSNT>"
           "<CST>49</CST></COFINSNT></COFINS></imposto></det>"_s.arg(QString::number(number), xProd,
                                                                     qCom, vUnCom, vDesc);
}

// The pomada's det, shaped like shampooDet but with its own fixed codes and tax groups and no way
// to change xProd.
QString pomadaDet(int number, const QString &qCom, const QString &vUnCom, const QString &vDesc)
{
    return u"<det nItem=\"%1\"><prod><cProd>59</cProd><xProd>Pomada Modeladora</xProd>"
           "<NCM>34049029</NCM><CFOP>5405</CFOP><uCom>UN</uCom><qCom>%2</qCom>"
           "<vUnCom>%3</vUnCom><indRegra>A</indRegra><vDesc>%4</vDesc><vOutro>0.00</vOutro>"
           "</prod><imposto><vItem12741>0.00</vItem12741><ICMS><ICMSSN102><Orig>2</Orig>"
           "<CSOSN>500</CSOSN></ICMSSN102></ICMS><PIS><PISNT><CST>04</CST></PISNT></PIS>"
           "<COFINS><COFINSNT><CST>04</CST></COFINSNT></COFINS></imposto></det>"_s.arg(
               QString::number(number), qCom, vUnCom, vDesc);
}

// One MP per pair, in list order; an empty code leaves cMP empty, as the row with an absent
// payment code expects.
QString pgto(const QList<std::pair<QString, QString>> &methods)
{
    QString xml = u"<pgto>"_s;
    for (const auto &[code, amount] : methods)
        xml += u"<MP><cMP>%1</cMP><vMP>%2</vMP></MP>"_s.arg(code, amount);
    return xml + u"</pgto>"_s;
}

// Its code 4 is expected in pgto as cMP 04.
SalePayment debit(double amount)
{
    return paidBy(u"Cartão de Débito"_s, u"4"_s, amount);
}

// Code 17 already has two digits and is expected unchanged in cMP.
SalePayment pix(double amount)
{
    return paidBy(u"PIX"_s, u"17"_s, amount);
}

// The change a SAT declares for the document: vTroco of the CF-e it issues, or, when it refuses
// the sale, "refused " and its code.
QString satChange(FakeSatDevice &sat, const QString &document)
{
    // An answer without arquivoCFeBase64, or with it empty, counts as a refusal; a missing CCCC
    // then leaves only "refused ".
    const SatAnswer answer = SatAnswer::fromText(sat.issue(document));
    if (!answer.arquivoCFeBase64 || answer.arquivoCFeBase64->isEmpty())
        return u"refused "_s + answer.CCCC.value_or(QString());
    QDomDocument cfe;
    // Text that does not parse throws, so a broken CF-e fails the row instead of yielding an empty
    // change a row could match.
    if (!cfe.setContent(NfcService::decodeCfe(*answer.arquivoCFeBase64)))
        throw std::invalid_argument("The CF-e is not XML.");
    // Follows the first infCFe, pgto and vTroco in turn; if one is missing, the null element gives
    // an empty string.
    return cfe.documentElement()
        .firstChildElement(u"infCFe"_s)
        .firstChildElement(u"pgto"_s)
        .firstChildElement(u"vTroco"_s)
        .text();
}

// Latin-1 is enough here because base64 output is plain ASCII.
QString base64Of(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

// Holds one TestStore per test function and one fake SAT workplace for the whole case.
class NfcServiceTest : public QObject
{
    Q_OBJECT

private:
    // Made in init and dropped in cleanup, so stored state never carries from one test function
    // into the next.
    std::unique_ptr<testing::TestStore> m_store;
    // Lives from initTestCase to cleanupTestCase; its device answers every satChange call.
    std::unique_ptr<FakeSatWorkplace> m_workplace;

private slots:
    void initTestCase()
    {
        // Set before the workplace is made and before any document is built, and kept until
        // cleanupTestCase removes it.
        qputenv("PDV_SOFTWARE_HOUSE_CNPJ", softwareHouseCnpj);
        m_workplace = std::make_unique<FakeSatWorkplace>();
    }
    void cleanupTestCase()
    {
        // Torn down in the reverse order of initTestCase: the workplace goes before the variable
        // is removed.
        m_workplace.reset();
        qunsetenv("PDV_SOFTWARE_HOUSE_CNPJ");
    }

    void init()
    {
        m_store = std::make_unique<testing::TestStore>();
        // saleXml looks up each product line among these; failsWhenAProductIsNotStored replaces
        // them to make that lookup fail.
        SignedInState::setProducts({shampoo(), pomada()});
    }

    void cleanup() { m_store.reset(); }

    // Each row gives the unit's env_id, the sale and the exact document expected; twoShampoos and
    // cash are shared, so most rows differ from counterDocument in one part only.
    void buildsTheSaleDocument_data()
    {
        QTest::addColumn<std::optional<qint64>>("envId");
        QTest::addColumn<Sale>("sale");
        QTest::addColumn<QString>("xml");

        // Code "1" is expected as cMP 01, paying 2 × 34.90 = 69.80.
        const QList<SalePayment> cash{payment(u"1"_s, 69.80)};
        const QString cashPgto = pgto({{u"01"_s, u"69.80"_s}});
        const SaleItem twoShampoos = productLine(shampoo(), 2, 34.90);
        // productLine(shampoo(), 2, 34.90) with no discount becomes qCom 2.0000, vUnCom 34.90 and
        // vDesc 0.00.
        const QString twoShampoosDet = shampooDet(1, u"2.0000"_s, u"34.90"_s, u"0.00"_s);
        const QString counterDocument =
            document(testIde, testEmit, counterSale, twoShampoosDet, cashPgto);

        QTest::newRow("counter sale, test environment (env_id 2)")
            << std::optional<qint64>(2) << sale({twoShampoos}, cash) << counterDocument;
        // An absent env_id is expected to give the same test ide and emit as env_id 2.
        QTest::newRow("unit without environment gets the test values")
            << std::optional<qint64>() << sale({twoShampoos}, cash) << counterDocument;
        // env_id 1 switches both ide and emit to the production values; dest, det and pgto stay
        // the same.
        QTest::newRow("production values")
            << std::optional<qint64>(1) << sale({twoShampoos}, cash)
            << document(productionIde, productionEmit, counterSale, twoShampoosDet, cashPgto);

        // Dots and dash are stripped to 11 digits, which go into CPF, and the customer name is
        // written upper-cased into xNome.
        QTest::newRow("CPF typed with dots and dash")
            << std::optional<qint64>(2)
            << sale({twoShampoos}, cash, u"123.456.789-09"_s, u"Mariana Azevedo"_s)
            << document(testIde, testEmit,
                        u"<dest><CPF>12345678909</CPF><xNome>MARIANA AZEVEDO</xNome></dest>"_s,
                        twoShampoosDet, cashPgto);
        // Stripped to 14 digits, the tax id goes into CNPJ instead of CPF; accented letters stay
        // accented when upper-cased.
        QTest::newRow("CNPJ buyer")
            << std::optional<qint64>(2)
            << sale({twoShampoos}, cash, u"11.222.333/0001-81"_s, u"Salão Conceição Ltda"_s)
            << document(testIde, testEmit,
                        u"<dest><CNPJ>11222333000181</CNPJ><xNome>SALÃO CONCEIÇÃO LTDA</xNome>"
                        "</dest>"_s,
                        twoShampoosDet, cashPgto);
        // With a CPF but no name, an empty xNome is still written.
        QTest::newRow("CPF without a customer name")
            << std::optional<qint64>(2) << sale({twoShampoos}, cash, u"12345678909"_s)
            << document(testIde, testEmit, u"<dest><CPF>12345678909</CPF><xNome></xNome></dest>"_s,
                        twoShampoosDet, cashPgto);
        // Only 11 or 14 digits identify a buyer: 10 digits, 9 digits written in 11 characters and
        // 12 digits all give the counter-sale dest, and the name is dropped.
        QTest::newRow("10 digits is a counter sale")
            << std::optional<qint64>(2) << sale({twoShampoos}, cash, u"1234567890"_s, u"Ana"_s)
            << counterDocument;
        QTest::newRow("11 characters but 9 digits is a counter sale")
            << std::optional<qint64>(2) << sale({twoShampoos}, cash, u"123.456.789"_s, u"Ana"_s)
            << counterDocument;
        QTest::newRow("12 digits is a counter sale")
            << std::optional<qint64>(2) << sale({twoShampoos}, cash, u"123456789012"_s, u"Ana"_s)
            << counterDocument;

        // The customer name and the item name both have &, < and > escaped; the customer name is
        // upper-cased, but xProd keeps the item name's case.
        SaleItem oddName = twoShampoos;
        oddName.itemName = u"Creme & Óleo <Edição>"_s;
        QTest::newRow("names holding & and <")
            << std::optional<qint64>(2)
            << sale({oddName}, cash, u"12345678909"_s, u"Silva & Filhos <ME>"_s)
            << document(testIde, testEmit,
                        u"<dest><CPF>12345678909</CPF><xNome>SILVA &amp; FILHOS &lt;ME&gt;"
                        "</xNome></dest>"_s,
                        shampooDet(1, u"2.0000"_s, u"34.90"_s, u"0.00"_s,
                                   u"Creme &amp; Óleo &lt;Edição&gt;"_s),
                        cashPgto);

        // Service lines are left out and the products renumbered 1 and 2; pgto carries only the
        // products' 34.90 + 29.90 − 2.00 = 62.80 out of the 177.80 paid.
        QTest::newRow("services left out, products numbered from 1")
            << std::optional<qint64>(2)
            << totalled(
                   sale({serviceLine(7, u"Corte e Escova"_s, 80), productLine(shampoo(), 1, 34.90),
                         serviceLine(8, u"Manicure"_s, 35), productLine(pomada(), 1, 29.90, 2)},
                        {payment(u"01"_s, 177.80)}),
                   177.80)
            << document(testIde, testEmit, counterSale,
                        shampooDet(1, u"1.0000"_s, u"34.90"_s, u"0.00"_s) +
                            pomadaDet(2, u"1.0000"_s, u"29.90"_s, u"2.00"_s),
                        pgto({{u"01"_s, u"62.80"_s}}));
        // With nothing but services there is no det, yet the whole 80.00 payment is still written.
        QTest::newRow("services only: no det")
            << std::optional<qint64>(2)
            << sale({serviceLine(7, u"Corte e Escova"_s, 80)}, {payment(u"01"_s, 80)})
            << document(testIde, testEmit, counterSale, QString(), pgto({{u"01"_s, u"80.00"_s}}));

        // Codes are padded to two digits (4 becomes 04, 17 stays) and an absent code leaves cMP
        // empty; 20 + 40 + 9.80 equals the 69.80 of products, so all three payments stay.
        QTest::newRow("payment codes")
            << std::optional<qint64>(2)
            << sale({twoShampoos},
                    {payment(u"4"_s, 20), payment(u"17"_s, 40), payment(std::nullopt, 9.80)})
            << document(testIde, testEmit, counterSale, twoShampoosDet,
                        pgto({{u"04"_s, u"20.00"_s}, {u"17"_s, u"40.00"_s}, {{}, u"9.80"_s}}));

        // Quantities get four decimals and money two, with halves going up: 1.005 to 1.01, 0.125
        // to 0.13 and 2.675 to 2.68, even though the doubles nearest 1.005 and 2.675 lie just
        // below their halves.
        QTest::newRow("decimal forms")
            << std::optional<qint64>(2)
            << sale({productLine(shampoo(), 0.25, 10), productLine(pomada(), 1.5, 1.005, 0.125)},
                    {payment(u"01"_s, 2.675)})
            << document(testIde, testEmit, counterSale,
                        shampooDet(1, u"0.2500"_s, u"10.00"_s, u"0.00"_s) +
                            pomadaDet(2, u"1.5000"_s, u"1.01"_s, u"0.13"_s),
                        pgto({{u"01"_s, u"2.68"_s}}));
    }

    void buildsTheSaleDocument()
    {
        QFETCH(std::optional<qint64>, envId);
        QFETCH(Sale, sale);
        QFETCH(QString, xml);
        SignedInState::setCompany(unitWithEnvironment(envId));
        // Compared as whole strings, so any change in element order, spacing or escaping fails the
        // row.
        QCOMPARE(NfcService::saleXml(sale), xml);
    }

    // Each row gives a totalled sale, the pgto expected from <pgto> to the end, and the change the
    // fake SAT declares, or "refused" and its code. In mixed sales pgto covers only the products:
    // cash payments count first, each in the sale's order, then the others in the sale's order,
    // until the products are paid; any change is added to the cash, and lines keep the sale's
    // order. Products-only sales are written as paid.
    void declaresThePaymentsOfTheProductsAndTheChange_data()
    {
        QTest::addColumn<Sale>("sale");
        QTest::addColumn<QString>("pgto");
        QTest::addColumn<QString>("change");

        // shampooAndHaircut is 34.90 of products and 80 of service, so an exact payment is cut to
        // 34.90 whatever the method.
        QTest::newRow("mixed, paid exactly in cash")
            << totalled(sale(shampooAndHaircut(), {cash(114.90)}), 114.90)
            << pgto({{u"01"_s, u"34.90"_s}}) << u"0.00"_s;
        QTest::newRow("mixed, paid exactly by card")
            << totalled(sale(shampooAndHaircut(), {credit(114.90)}), 114.90)
            << pgto({{u"03"_s, u"34.90"_s}}) << u"0.00"_s;
        // Cash covers 20.00 first, so the card gives the remaining 14.90, and the card is still
        // written first.
        QTest::newRow("mixed, card then cash: cash taken first, written in the sale's order")
            << totalled(sale(shampooAndHaircut(), {credit(94.90), cash(20)}), 114.90)
            << pgto({{u"03"_s, u"14.90"_s}, {u"01"_s, u"20.00"_s}}) << u"0.00"_s;
        QTest::newRow("mixed, the cash covers the products: the card is left out")
            << totalled(sale(shampooAndHaircut(), {credit(80), cash(34.90)}), 114.90)
            << pgto({{u"01"_s, u"34.90"_s}}) << u"0.00"_s;
        // The two cash payments cover 10.00 + 24.90 of the 34.90; the 44.90 cash line is cut and
        // the card is left out.
        QTest::newRow("mixed, two cash payments come first, in their order")
            << totalled(sale(shampooAndHaircut(), {cash(10), credit(60), cash(44.90)}), 114.90)
            << pgto({{u"01"_s, u"10.00"_s}, {u"01"_s, u"24.90"_s}}) << u"0.00"_s;
        // 125.86 − 114.90 = 10.96 of change, added to the 34.90 of products on the cash line:
        // 45.86.
        QTest::newRow("mixed, cash with change")
            << totalled(sale(shampooAndHaircut(), {cash(125.86)}), 114.90)
            << pgto({{u"01"_s, u"45.86"_s}}) << u"10.96"_s;
        // 150 paid against 114.90 leaves 35.10 of change; the 50 of cash stays whole, 14.90 of it
        // for products, and the card gives the other 20.00.
        QTest::newRow("mixed, card and cash with change")
            << totalled(sale(shampooAndHaircut(), {credit(100), cash(50)}), 114.90)
            << pgto({{u"03"_s, u"20.00"_s}, {u"01"_s, u"50.00"_s}}) << u"35.10"_s;
        // Without cash the payments count in their order: 40 of PIX and 22.80 of debit reach the
        // 62.80 of products, and the credit is left out.
        QTest::newRow("mixed, only the first payments are needed")
            << totalled(sale({productLine(shampoo(), 1, 34.90),
                              serviceLine(7, u"Corte & Escova Modeladora"_s, 80),
                              serviceLine(8, u"Manicure e Pedicure"_s, 35),
                              productLine(pomada(), 1, 29.90, 2)},
                             {pix(40), debit(60), credit(77.80)}),
                        177.80)
            << pgto({{u"17"_s, u"40.00"_s}, {u"04"_s, u"22.80"_s}}) << u"0.00"_s;
        // 3 × 1249.90 − 149.70 = 3600.00 of products and 20.00 of change on 6000 paid: the 2000 of
        // cash gives 1980 to the products, the card 1620.
        QTest::newRow("mixed, amounts in the thousands")
            << totalled(sale({productLine(shampoo(), 3, 1249.90, 149.70),
                              serviceLine(9, u"Coloração & Mechas Californianas"_s, 2380)},
                             {credit(4000), cash(2000)}),
                        5980.00)
            << pgto({{u"03"_s, u"1620.00"_s}, {u"01"_s, u"2000.00"_s}}) << u"20.00"_s;
        // The weighed products come to 14.01 as their det lines state them; 0.99 of change on the
        // cash 50 makes 15.00.
        QTest::newRow("mixed, weighed lines rounded as their det states them")
            << totalled(sale(weighedProductsAndManicure(), {cash(50)}), 49.01)
            << pgto({{u"01"_s, u"15.00"_s}}) << u"0.99"_s;
        // A sale that does not pay its products is one the SAT refuses; no payment is dropped.
        QTest::newRow("mixed, paid short of the products: every payment kept")
            << totalled(sale(shampooAndHaircut(), {credit(20)}), 114.90)
            << pgto({{u"03"_s, u"20.00"_s}}) << u"refused 1005"_s;

        const QList<SaleItem> twoShampoos{productLine(shampoo(), 2, 34.90)};
        // Without services the payments go in as paid, and the SAT works out the 30.20 of change
        // from 100 − 69.80.
        QTest::newRow("products only, cash with change: as paid")
            << totalled(sale(twoShampoos, {cash(100)}), 69.80) << pgto({{u"01"_s, u"100.00"_s}})
            << u"30.20"_s;
        QTest::newRow("products only, card and cash with change: as paid")
            << totalled(sale(twoShampoos, {credit(50), cash(50)}), 69.80)
            << pgto({{u"03"_s, u"50.00"_s}, {u"01"_s, u"50.00"_s}}) << u"30.20"_s;
        // 0,345 kg at 13,00 is 4,485: the cart and the SAT both make it 4,48.
        const QList<SaleItem> weighed{productLine(shampoo(), 0.345, 13)};
        // Paid exactly, by card or in cash, the weighed half must leave no change.
        QTest::newRow("a weighed half, paid exactly by card: no change")
            << totalled(sale(weighed, {credit(4.48)}), 4.48) << pgto({{u"03"_s, u"4.48"_s}})
            << u"0.00"_s;
        QTest::newRow("a weighed half, paid exactly in cash: no change")
            << totalled(sale(weighed, {cash(4.48)}), 4.48) << pgto({{u"01"_s, u"4.48"_s}})
            << u"0.00"_s;
    }

    // The SAT takes the CF-e's lines for the whole sale and declares as change whatever the
    // payments exceed them by: for a paid sale, that must be the change the customer got.
    void declaresThePaymentsOfTheProductsAndTheChange()
    {
        QFETCH(Sale, sale);
        QFETCH(QString, pgto);
        QFETCH(QString, change);
        // env_id 2, a test unit.
        SignedInState::setCompany(unitWithEnvironment(2));
        const QString xml = NfcService::saleXml(sale);
        // Compares everything from <pgto> on, so the closing tags must follow pgto directly.
        QCOMPARE(xml.mid(xml.indexOf(u"<pgto>"_s)), pgto + u"</infCFe></CFe>"_s);
        // The same document goes through the workplace's fake SAT, which works out vTroco itself.
        QCOMPARE(satChange(m_workplace->device, xml), change);
    }

    // The sale's shampoo is missing from the stored products, whether another product or none is
    // stored.
    void failsWhenAProductIsNotStored_data()
    {
        QTest::addColumn<QList<Product>>("stored");
        QTest::newRow("another product") << QList<Product>{pomada()};
        QTest::newRow("no products") << QList<Product>{};
    }

    void failsWhenAProductIsNotStored()
    {
        QFETCH(QList<Product>, stored);
        SignedInState::setCompany(unitWithEnvironment(2));
        // Replaces the two products stored by init for this row only; init stores them again for
        // the next.
        SignedInState::setProducts(stored);
        const Sale sold = sale({productLine(shampoo(), 1, 34.90)}, {payment(u"01"_s, 34.90)});
        // A product line whose product is not stored fails the document with NfcError instead of
        // producing a det.
        QVERIFY_THROWS_EXCEPTION(NfcError, NfcService::saleXml(sold));
    }

    // Amounts the backend sent that add up beyond what centavos can hold fail the document
    // rather than wrap round into other amounts.
    void failsOnASaleBeyondCentavos()
    {
        SignedInState::setCompany(unitWithEnvironment(2));
        // Read from the content object of the fixture, in the same way as a sale from the backend.
        const Sale sold = Sale::fromJson(
            fixture(u"sale_paid_beyond_centavos.json"_s).object().value("content"_L1).toObject());
        // The overflow surfaces as std::overflow_error rather than as NfcError.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, NfcService::saleXml(sold));
    }

    // env_id 0 gets the test ide, as an absent env_id and env_id 2 do for sales; env_id 1 gets the
    // production one.
    void buildsTheCancellationDocument_data()
    {
        QTest::addColumn<std::optional<qint64>>("envId");
        QTest::addColumn<QString>("ide");
        QTest::newRow("test environment") << std::optional<qint64>(0) << testIde;
        QTest::newRow("production") << std::optional<qint64>(1) << productionIde;
    }

    void buildsTheCancellationDocument()
    {
        QFETCH(std::optional<qint64>, envId);
        QFETCH(QString, ide);
        SignedInState::setCompany(unitWithEnvironment(envId));
        // A 44-digit key; the document writes it into chCanc behind the CFe prefix and carries
        // only the ide, with empty emit, dest and total.
        const QString key = u"35240308238299000129599000040190000011234567"_s;
        QCOMPARE(NfcService::cancelXml(key),
                 u"<CFeCanc><infCFe chCanc=\"CFe35240308238299000129599000040190000011234567\">"_s +
                     ide + u"<emit></emit><dest></dest><total></total></infCFe></CFeCanc>"_s);
    }

    // Each row gives the raw CF-e bytes, the text decodeCfe must make of them, and the nCFe and
    // numeroCaixa that getInfo must read as invoice number and serie. Across these rows, bytes
    // that are valid UTF-8 are read as UTF-8 and other bytes as Latin-1, whatever the declaration
    // says, and the declaration stays in the text.
    void readsTheReturnedCfe_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<std::optional<QString>>("invoiceNumber");
        QTest::addColumn<std::optional<QString>>("invoiceSerie");

        const QString cfe = u"<CFe><infCFe><ide><nCFe>000123</nCFe><numeroCaixa>001</numeroCaixa>"
                            "</ide><emit><xNome>Salão &amp; Boutique São João</xNome></emit>"
                            "<det nItem=\"1\"><prod><xProd>Coloração Permanente</xProd></prod>"
                            "</det></infCFe></CFe>"_s;
        const QString declared = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s + cfe;
        QTest::newRow("UTF-8 with its declaration")
            << declared.toUtf8() << declared << std::optional<QString>(u"000123"_s)
            << std::optional<QString>(u"001"_s);
        QTest::newRow("UTF-8 without declaration")
            << cfe.toUtf8() << cfe << std::optional<QString>(u"000123"_s)
            << std::optional<QString>(u"001"_s);
        const QString latin1 = u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"_s + cfe;
        QTest::newRow("Latin-1 as declared")
            << latin1.toLatin1() << latin1 << std::optional<QString>(u"000123"_s)
            << std::optional<QString>(u"001"_s);
        // Without a declaration, the Latin-1 bytes, which are not valid UTF-8, come back as the
        // same text.
        QTest::newRow("Latin-1 without declaration")
            << cfe.toLatin1() << cfe << std::optional<QString>(u"000123"_s)
            << std::optional<QString>(u"001"_s);
        // Read all the same, byte for byte: the SAT has issued it.
        const QString misdeclared = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s + cfe;
        QTest::newRow("declared UTF-8, written in Latin-1")
            << misdeclared.toLatin1() << misdeclared << std::optional<QString>(u"000123"_s)
            << std::optional<QString>(u"001"_s);
        const QString unknown = u"<?xml version=\"1.0\" encoding=\"x-sat-latin\"?>"_s + cfe;
        // An encoding name that names no codec is treated as no declaration at all.
        QTest::newRow("declared in an encoding there is none of, as if undeclared")
            << unknown.toLatin1() << unknown << std::optional<QString>(u"000123"_s)
            << std::optional<QString>(u"001"_s);
        // A lone lead byte and one followed by no continuation byte are not UTF-8.
        QTest::newRow("not UTF-8 at its end, without declaration")
            << QByteArray("<CFe><infCFe><ide><nCFe>7</nCFe></ide></infCFe>S\xC3</CFe>")
            << u"<CFe><infCFe><ide><nCFe>7</nCFe></ide></infCFe>SÃ</CFe>"_s
            << std::optional<QString>(u"7"_s) << std::optional<QString>();
        // The whole text then falls back to Latin-1 and nCFe is taken as it stands, letters
        // included; neither of these two rows has a numeroCaixa, so neither has a serie.
        QTest::newRow("malformed UTF-8 sequence, without declaration")
            << QByteArray("<CFe><infCFe><ide><nCFe>S\xC3\x28o</nCFe></ide></infCFe></CFe>")
            << u"<CFe><infCFe><ide><nCFe>SÃ(o</nCFe></ide></infCFe></CFe>"_s
            << std::optional<QString>(u"SÃ(o"_s) << std::optional<QString>();
        // Without numeroCaixa the serie is absent, while nCFe is still read.
        const QString noSerie = u"<CFe><infCFe><ide><nCFe>7</nCFe></ide></infCFe></CFe>"_s;
        QTest::newRow("without numeroCaixa")
            << noSerie.toUtf8() << noSerie << std::optional<QString>(u"7"_s)
            << std::optional<QString>();
        // A root other than CFe still decodes, but getInfo reads neither number nor serie from it.
        const QString otherRoot = u"<NFe><infCFe><ide><nCFe>7</nCFe></ide></infCFe></NFe>"_s;
        QTest::newRow("not a CFe") << otherRoot.toUtf8() << otherRoot << std::optional<QString>()
                                   << std::optional<QString>();
    }

    void readsTheReturnedCfe()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, xml);
        QFETCH(std::optional<QString>, invoiceNumber);
        QFETCH(std::optional<QString>, invoiceSerie);
        // The documents carry no emission time, so emissionAt is expected to be the moment of
        // reading, between before and the check.
        const QDateTime before = QDateTime::currentDateTime();
        // Rows hold raw bytes and are base64-encoded here, the form in which arquivoCFeBase64
        // arrives.
        const QString cfe = NfcService::decodeCfe(base64Of(bytes));
        QCOMPARE(cfe, xml);
        const CfeInfo info = NfcService::getInfo(cfe);
        QCOMPARE(info.xml, xml);
        QCOMPARE(info.invoiceNumber, invoiceNumber);
        QCOMPARE(info.invoiceSerie, invoiceSerie);
        QVERIFY(info.emissionAt >= before && info.emissionAt <= QDateTime::currentDateTime());
    }

    // The first two strings each hold a character outside the base64 alphabet, a '*' in one and a
    // non-ASCII 'ç' in the other; the third decodes, but its text is not XML.
    void failsOnACfeItCannotRead_data()
    {
        QTest::addColumn<QString>("base64");
        QTest::newRow("not base64") << u"PENGZT4*PC9DRmU+"_s;
        QTest::newRow("not ASCII") << u"PENGZT4çPC9DRmU+"_s;
        QTest::newRow("not XML") << base64Of("numeroSessao|06000");
    }

    void failsOnACfeItCannotRead()
    {
        QFETCH(QString, base64);
        // Only the pair is required to throw NfcError; the test does not fix whether decodeCfe or
        // getInfo raises it.
        QVERIFY_THROWS_EXCEPTION(NfcError, NfcService::getInfo(NfcService::decodeCfe(base64)));
    }
};

// QTEST_GUILESS_MAIN runs the case under a QCoreApplication; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(NfcServiceTest)
#include "tst_nfc_service.moc"
