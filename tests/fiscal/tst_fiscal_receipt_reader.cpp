/*
 * Tests readFiscalReceipt, which reads a CF-e or an NFC-e XML document into the FiscalReceipt a
 * printed receipt shows, or returns nothing for a document it does not know. One case runs a sale
 * end to end through the fake SAT device and reads back the CF-e it returns. The others build
 * documents from CfeParts and NfeParts, replacing only the section a case is about, and check
 * single fields: the buyer, item totals, discount and addition, QR text, emission time, payment
 * names and the payment section. describe flattens a whole receipt into one line per field.
 */
#include "fiscal_samples.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/fiscal/sat/sat_service.h"
#include "services/print/fiscal_receipt_reader.h"
#include "services/storage/signed_in_state.h"
#include "support/fake_sat/fake_sat_device.h"
#include "support/optional_values.h"
#include "support/test_store.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pdv;
using namespace pdv::print;
using namespace pdv::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The access keys in the sample documents' Id attributes; cases compare the reader's accessKey and
// QR text against them.
const QString cfeKey = u"35261208238299000129599000040190000421123456"_s;
const QString nfeKey = u"31261211222333000181650010000004211000048214"_s;
// The SAT's signature of the QR code data stands for itself here: the reader only copies it.
const QString signature =
    u"Gh4xkYVxH0hA2Xo1sC9lq0b7tV9Hq8WcJz3d6mR2nPaQ5eL1uT4yK7wB0fN3gD6jS9vX2zC5iM8oU1rE4hY7kA=="_s;
// The NF-e layout namespace, which the reader accepts as the default or under a prefix.
const QString nfeNamespace = u"http://www.portalfiscal.inf.br/nfe"_s;

// A CF-e as the SAT returns it, reduced to one line; a case replaces the part it is about.
struct CfeParts
{
    // dEmi and hEmi give the emission time and the QR text's second field, and assinaturaQRCODE is
    // its last field.
    QString ide = u"<ide><cUF>35</cUF><nCFe>000042</nCFe><dEmi>20261216</dEmi><hEmi>093015</hEmi>"
                  "<assinaturaQRCODE>"_s +
                  signature + u"</assinaturaQRCODE><numeroCaixa>001</numeroCaixa></ide>"_s;
    QString emitter = u"<emit><CNPJ>08238299000129</CNPJ><xNome>Studio Ipê Beleza Ltda</xNome>"
                      "<enderEmit><xLgr>Rua São Bento</xLgr><nro>120</nro></enderEmit>"
                      "<IE>149392863111</IE></emit>"_s;
    // An empty dest is a counter sale: an empty consumerTaxId and an empty buyer field in the QR
    // text.
    QString dest = u"<dest></dest>"_s;
    // In a CF-e the line total sits in prod/vItem.
    QString dets = u"<det nItem=\"1\"><prod><cProd>58</cProd><xProd>Shampoo</xProd>"
                   "<qCom>1.0000</qCom><vUnCom>10.00</vUnCom><vProd>10.00</vProd>"
                   "<indRegra>A</indRegra><vItem>10.00</vItem></prod></det>"_s;
    QString total = u"<total><ICMSTot><vProd>10.00</vProd><vDesc>0.00</vDesc></ICMSTot>"
                    "<vCFe>10.00</vCFe></total>"_s;
    QString pgto = u"<pgto><MP><cMP>01</cMP><vMP>10.00</vMP></MP><vTroco>0.00</vTroco></pgto>"_s;

    // The Id is CFe followed by cfeKey, and the sections follow in the order the fields are
    // declared.
    QString xml() const
    {
        return u"<CFe><infCFe Id=\"CFe%1\" versao=\"0.07\">"_s.arg(cfeKey) + ide + emitter + dest +
               dets + total + pgto + u"</infCFe></CFe>"_s;
    }
};

// An NFC-e as the backend hands it over, in the namespace of the NF-e layout.
struct NfeParts
{
    // Inside nfeProc with its protocol, as authorized; else the bare NFe.
    bool processed = true;
    // nNF becomes the receiptNumber as written, without padding, and dhEmi is the emission time.
    QString ide = u"<ide><mod>65</mod><serie>1</serie><nNF>421</nNF>"
                  "<dhEmi>2026-12-16T09:30:00-03:00</dhEmi></ide>"_s;
    QString emitter = u"<emit><CNPJ>11222333000181</CNPJ><xNome>Bela Flor Estética Ltda</xNome>"
                      "<xFant>Bela Flor</xFant><enderEmit><xLgr>Rua da Bahia</xLgr><nro>1148</nro>"
                      "</enderEmit></emit>"_s;
    // No dest by default, so the buyer is anonymous.
    QString dest = QString();
    // Here vItem sits beside prod rather than inside it.
    QString dets = u"<det nItem=\"1\"><prod><cProd>58</cProd><xProd>Shampoo</xProd>"
                   "<qCom>1.0000</qCom><vUnCom>10.00</vUnCom><vProd>10.00</vProd></prod>"
                   "<vItem>10.00</vItem></det>"_s;
    QString total = u"<total><ICMSTot><vProd>10.00</vProd><vDesc>0.00</vDesc><vOutro>0.00</vOutro>"
                    "<vNF>10.00</vNF></ICMSTot></total>"_s;
    QString pag =
        u"<pag><detPag><tPag>01</tPag><vPag>10.00</vPag></detPag><vTroco>0.00</vTroco></pag>"_s;
    // The text of qrCode is what the reader gives as an NFC-e's QR text.
    QString supl = u"<infNFeSupl><qrCode>https://nfce.fazenda.mg.gov.br/portalnfce/sistema/"
                   "qrcode.xhtml?p=31261211222333000181650010000004211000048214|2|2|1|5F3A</qrCode>"
                   "</infNFeSupl>"_s;

    // Wraps NFe in nfeProc with an authorization protocol unless processed is false; NFe declares
    // the namespace either way.
    QString xml() const
    {
        const QString nfe =
            u"<NFe xmlns=\"%1\"><infNFe Id=\"NFe%2\" versao=\"4.00\">"_s.arg(nfeNamespace, nfeKey) +
            ide + emitter + dest + dets + total + pag + u"</infNFe>"_s + supl + u"</NFe>"_s;
        if (!processed)
            return nfe;
        return u"<nfeProc xmlns=\"%1\" versao=\"4.00\">"_s.arg(nfeNamespace) + nfe +
               u"<protNFe versao=\"4.00\"><infProt><chNFe>%1</chNFe><cStat>100</cStat>"
               "</infProt></protNFe></nfeProc>"_s.arg(nfeKey);
    }
};

// An absent optional prints as (none), so an absent field and an empty one compare differently.
QString orNone(const std::optional<QString> &text)
{
    return text ? *text : u"(none)"_s;
}

// The format includes seconds, so a time read a second off fails the comparison.
std::optional<QString> timeText(const std::optional<QDateTime> &at)
{
    return at ? std::optional<QString>(at->toString(u"dd/MM/yyyy HH:mm:ss"_s)) : std::nullopt;
}

// The whole receipt, a field a line, so that a failed comparison names the field.
QStringList describe(const FiscalReceipt &receipt)
{
    // Fixed fields come first, then one line per item, the totals, the payments and the trailing
    // fields, all in a fixed order.
    QStringList lines{
        u"kind "_s + receipt.kind,
        u"tradeName "_s + orNone(receipt.tradeName),
        u"emitterName "_s + receipt.emitterName,
        u"emitterCnpj "_s + receipt.emitterCnpj,
        u"street "_s + receipt.street,
        u"number "_s + receipt.number,
        u"consumerTaxId "_s + receipt.consumerTaxId,
        u"receiptNumber "_s + receipt.receiptNumber,
    };
    for (const FiscalReceiptItem &item : receipt.items) {
        lines << u"item %1 | %2 | %3 | %4 | %5"_s.arg(item.name, item.quantity, item.unitPrice,
                                                      orNone(item.discount), item.total);
    }
    lines << u"subtotal "_s + receipt.subtotal << u"discount "_s + receipt.discount
          << u"addition "_s + receipt.addition << u"total "_s + receipt.total;
    // An absent payment section prints as (none), while an empty one prints no payment line at
    // all.
    if (!receipt.payments)
        lines << u"payments (none)"_s;
    for (const FiscalReceiptPayment &payment :
         receipt.payments.value_or(QList<FiscalReceiptPayment>()))
        lines << u"payment %1 | %2"_s.arg(payment.name, payment.amount);
    lines << u"change "_s + receipt.change << u"accessKey "_s + receipt.accessKey
          << u"qrText "_s + receipt.qrText << u"emittedAt "_s + orNone(timeText(receipt.emittedAt));
    return lines;
}

// Two shampoos at 34.90 with 5.00 off and a pomada at 12.50, paid 50.00 in cash and 30.00 by
// credit card: 77.30, and 2.70 of change.
Sale fakeSatSale(const std::optional<QString> &taxId)
{
    // Fiscal ids 1 and 3 come back named Dinheiro and Cartao de Credito. The customer name is set,
    // but the receipt only shows the tax id.
    return sale({productLine(shampoo(), 2, 34.90, 5), productLine(pomada(), 1, 12.50)},
                {payment(u"1"_s, 50), payment(u"3"_s, 30)}, taxId, u"Mariana Azevedo"_s);
}

} // namespace

class FiscalReceiptReaderTest : public QObject
{
    Q_OBJECT

private:
    // One workplace for the whole test case, created in initTestCase; its device is reset before
    // every row, which the expected receipt number 000001 relies on.
    std::unique_ptr<FakeSatWorkplace> m_workplace;
    // A fresh store for every row, released in cleanup.
    std::unique_ptr<testing::TestStore> m_store;

private slots:
    void initTestCase() { m_workplace = std::make_unique<FakeSatWorkplace>(); }
    void cleanupTestCase() { m_workplace.reset(); }

    void init()
    {
        m_store = std::make_unique<testing::TestStore>();
        m_workplace->device.reset();
    }

    void cleanup() { m_store.reset(); }

    void readsTheCfeOfTheFakeSat_data()
    {
        QTest::addColumn<std::optional<QString>>("taxId");
        QTest::addColumn<QString>("consumerTaxId");
        QTest::newRow("CPF buyer")
            << std::optional<QString>(u"123.456.789-09"_s) << u"12345678909"_s;
        QTest::newRow("CNPJ buyer")
            << std::optional<QString>(u"11.222.333/0001-81"_s) << u"11222333000181"_s;
        QTest::newRow("counter sale") << std::optional<QString>() << QString();
    }

    void readsTheCfeOfTheFakeSat()
    {
        QFETCH(std::optional<QString>, taxId);
        QFETCH(QString, consumerTaxId);
        Company unit = unitWithEnvironment(2);
        // The fake device's activation code and model make SatService talk to it, and the
        // signed-in products give the builder the catalogue data of both lines.
        unit.satActivationCode = QString::fromLatin1(fakesat::activationCode);
        unit.satModel = QString::fromLatin1(fakesat::model);
        SignedInState::setCompany(unit);
        SignedInState::setProducts({shampoo(), pomada()});

        // One second earlier, because the CF-e records its time in whole seconds, which can fall
        // before the moment the call began.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
        const SatAnswer answer =
            SatService(unit.satModel)
                .enviarDados(*unit.satActivationCode, NfcService::saleXml(fakeSatSale(taxId)));
        const QDateTime after = QDateTime::currentDateTime();
        // The answer must carry this status and the three fields that reading the receipt and
        // composing the QR text need.
        QCOMPARE(answer.EEEEE, u"06000"_s);
        QVERIFY(answer.arquivoCFeBase64 && answer.chaveConsulta && answer.assinaturaQRCODE);
        const std::optional<FiscalReceipt> receipt =
            readFiscalReceipt(NfcService::decodeCfe(*answer.arquivoCFeBase64));
        QVERIFY(receipt);

        QVERIFY(receipt->emittedAt);
        QVERIFY(*receipt->emittedAt >= before && *receipt->emittedAt <= after);
        // The accessKey the reader reports is the consultation key without its first three
        // characters.
        const QString key = answer.chaveConsulta->mid(3);
        // The QR text's time field is the emission time written as yyyyMMddHHmmss.
        const QString emitted = receipt->emittedAt->toString(u"yyyyMMddHHmmss"_s);
        // The shampoo line is 2 × 34.90 − 5.00 = 64.80, and the pomada line, with no discount,
        // shows (none). The subtotal 82.30 less 5.00 is 77.30, and 80.00 paid leaves 2.70 in
        // change.
        QCOMPARE(describe(*receipt),
                 QStringList({
                     u"kind CFe"_s,
                     u"tradeName (none)"_s,
                     u"emitterName Studio Ipê Beleza Ltda"_s,
                     u"emitterCnpj 08238299000129"_s,
                     u"street Rua São Bento"_s,
                     u"number 120"_s,
                     u"consumerTaxId "_s + consumerTaxId,
                     u"receiptNumber 000001"_s,
                     u"item Shampoo Hidratante Ervas 300 ml | 2.0000 | 34.90 | 5.00 | 64.80"_s,
                     u"item Pomada Modeladora | 1.0000 | 12.50 | (none) | 12.50"_s,
                     u"subtotal 82.30"_s,
                     u"discount 5.00"_s,
                     u"addition 0.00"_s,
                     u"total 77.30"_s,
                     u"payment Dinheiro | 50.00"_s,
                     u"payment Cartao de Credito | 30.00"_s,
                     u"change 2.70"_s,
                     u"accessKey "_s + key,
                     u"qrText "_s + QStringList{key, emitted, u"77.30"_s, consumerTaxId,
                                                *answer.assinaturaQRCODE}
                                        .join(u'|'),
                     u"emittedAt "_s + *timeText(receipt->emittedAt),
                 }));
    }

    void readsAnNfce_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QStringList>("receipt");

        // Whitespace around the CDATA in qrCode is trimmed, while the markup-like text inside it
        // is kept. tPag 17 and 01 are named PIX and Dinheiro, vOutro 1.20 becomes the addition,
        // and vNF 78.50 the total.
        QTest::newRow("authorized, indented, line values beside prod, QR code in CDATA")
            << u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">\n"
               "  <NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">\n"
               "    <infNFe Id=\"NFe31261211222333000181650010000004211000048214\" "
               "versao=\"4.00\">\n"
               "      <ide>\n"
               "        <cUF>31</cUF>\n"
               "        <mod>65</mod>\n"
               "        <serie>1</serie>\n"
               "        <nNF>421</nNF>\n"
               "        <dhEmi>2026-12-16T09:30:00-03:00</dhEmi>\n"
               "      </ide>\n"
               "      <emit>\n"
               "        <CNPJ>11222333000181</CNPJ>\n"
               "        <xNome>Bela Flor Estética Ltda</xNome>\n"
               "        <xFant>Bela Flor</xFant>\n"
               "        <enderEmit>\n"
               "          <xLgr>Rua da Bahia</xLgr>\n"
               "          <nro>1148</nro>\n"
               "          <xMun>Belo Horizonte</xMun>\n"
               "        </enderEmit>\n"
               "        <IE>0623079040081</IE>\n"
               "      </emit>\n"
               "      <dest>\n"
               "        <CPF>12345678909</CPF>\n"
               "      </dest>\n"
               "      <det nItem=\"1\">\n"
               "        <prod>\n"
               "          <cProd>58</cProd>\n"
               "          <xProd>Shampoo Hidratante Ervas 300 ml</xProd>\n"
               "          <qCom>2.0000</qCom>\n"
               "          <vUnCom>34.90</vUnCom>\n"
               "          <vProd>69.80</vProd>\n"
               "          <vDesc>5.00</vDesc>\n"
               "        </prod>\n"
               "        <imposto><vTotTrib>0.00</vTotTrib></imposto>\n"
               "        <vItem>64.80</vItem>\n"
               "      </det>\n"
               "      <det nItem=\"2\">\n"
               "        <prod>\n"
               "          <cProd>59</cProd>\n"
               "          <xProd>Pomada Modeladora</xProd>\n"
               "          <qCom>1.0000</qCom>\n"
               "          <vUnCom>12.50</vUnCom>\n"
               "          <vProd>12.50</vProd>\n"
               "        </prod>\n"
               "        <vItem>12.50</vItem>\n"
               "      </det>\n"
               "      <total>\n"
               "        <ICMSTot>\n"
               "          <vProd>82.30</vProd>\n"
               "          <vDesc>5.00</vDesc>\n"
               "          <vOutro>1.20</vOutro>\n"
               "          <vNF>78.50</vNF>\n"
               "        </ICMSTot>\n"
               "      </total>\n"
               "      <pag>\n"
               "        <detPag><tPag>17</tPag><vPag>50.00</vPag></detPag>\n"
               "        <detPag><tPag>01</tPag><vPag>31.00</vPag></detPag>\n"
               "        <vTroco>2.50</vTroco>\n"
               "      </pag>\n"
               "    </infNFe>\n"
               "    <infNFeSupl>\n"
               "      <qrCode>\n"
               "        "
               "<![CDATA[https://nfce.fazenda.mg.gov.br/portalnfce/sistema/"
               "qrcode.xhtml?p=31261211222333000181650010000004211000048214|2|2|1|5F3A&x=<1>]]>\n"
               "      </qrCode>\n"
               "      <urlChave>https://nfce.fazenda.mg.gov.br/portalnfce</urlChave>\n"
               "    </infNFeSupl>\n"
               "  </NFe>\n"
               "  <protNFe versao=\"4.00\">\n"
               "    "
               "<infProt><chNFe>31261211222333000181650010000004211000048214</chNFe><cStat>100</"
               "cStat></infProt>\n"
               "  </protNFe>\n"
               "</nfeProc>\n"_s
            << QStringList{
                   u"kind NFe"_s,
                   u"tradeName Bela Flor"_s,
                   u"emitterName Bela Flor Estética Ltda"_s,
                   u"emitterCnpj 11222333000181"_s,
                   u"street Rua da Bahia"_s,
                   u"number 1148"_s,
                   u"consumerTaxId 12345678909"_s,
                   u"receiptNumber 421"_s,
                   u"item Shampoo Hidratante Ervas 300 ml | 2.0000 | 34.90 | 5.00 | 64.80"_s,
                   u"item Pomada Modeladora | 1.0000 | 12.50 | (none) | 12.50"_s,
                   u"subtotal 82.30"_s,
                   u"discount 5.00"_s,
                   u"addition 1.20"_s,
                   u"total 78.50"_s,
                   u"payment PIX | 50.00"_s,
                   u"payment Dinheiro | 31.00"_s,
                   u"change 2.50"_s,
                   u"accessKey 31261211222333000181650010000004211000048214"_s,
                   u"qrText https://nfce.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml?p="
                   "31261211222333000181650010000004211000048214|2|2|1|5F3A&x=<1>"_s,
                   u"emittedAt 16/12/2026 09:30:00"_s,
               };

        // With no vItem anywhere, line totals come from prod: 4.49 − 0.49 = 4.00 and 30.00 + 1.50
        // = 31.50. No xFant gives no tradeName, no dest gives an empty consumerTaxId, and no
        // vTroco gives change of 0.00.
        QTest::newRow("without namespace or any vItem, no buyer, a weighed line")
            << u"<nfeProc versao=\"4.00\"><NFe>"
               "<infNFe Id=\"NFe31261211222333000181650010000004221000048215\" "
               "versao=\"4.00\"><ide>"
               "<mod>65</mod><serie>1</serie><nNF>422</nNF><dhEmi>2026-12-16T18:05:09-03:00</dhEmi>"
               "</ide><emit><CNPJ>11222333000181</CNPJ><xNome>Bela Flor Estética Ltda</xNome>"
               "<enderEmit><xLgr>Rua da Bahia</xLgr><nro>1148</nro></enderEmit></emit>"
               "<det nItem=\"1\"><prod><cProd>61</cProd><xProd>Argila Verde a granel</xProd>"
               "<qCom>0.3450</qCom><vUnCom>13.00</vUnCom><vProd>4.49</vProd><vDesc>0.49</vDesc>"
               "</prod></det><det nItem=\"2\"><prod><cProd>7</cProd>"
               "<xProd>Escova &amp; Secagem</xProd><qCom>3.0000</qCom><vUnCom>10.00</vUnCom>"
               "<vProd>30.00</vProd><vOutro>1.50</vOutro></prod></det><total><ICMSTot>"
               "<vProd>34.49</vProd><vDesc>0.49</vDesc><vOutro>1.50</vOutro><vNF>35.50</vNF>"
               "</ICMSTot></total><pag><detPag><tPag>04</tPag><vPag>35.50</vPag></detPag></pag>"
               "</infNFe><infNFeSupl>"
               "<qrCode>https://nfce.fazenda.mg.gov.br/portalnfce/sistema/"
               "qrcode.xhtml?p=31261211222333000181650010000004221000048215|2|2|1|77C1</qrCode>"
               "</infNFeSupl></NFe></nfeProc>"_s
            << QStringList{
                   u"kind NFe"_s,
                   u"tradeName (none)"_s,
                   u"emitterName Bela Flor Estética Ltda"_s,
                   u"emitterCnpj 11222333000181"_s,
                   u"street Rua da Bahia"_s,
                   u"number 1148"_s,
                   u"consumerTaxId "_s,
                   u"receiptNumber 422"_s,
                   u"item Argila Verde a granel | 0.3450 | 13.00 | 0.49 | 4.00"_s,
                   u"item Escova & Secagem | 3.0000 | 10.00 | (none) | 31.50"_s,
                   u"subtotal 34.49"_s,
                   u"discount 0.49"_s,
                   u"addition 1.50"_s,
                   u"total 35.50"_s,
                   u"payment Cartao de Debito | 35.50"_s,
                   u"change 0.00"_s,
                   u"accessKey 31261211222333000181650010000004221000048215"_s,
                   u"qrText https://nfce.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml?p="
                   "31261211222333000181650010000004221000048215|2|2|1|77C1"_s,
                   u"emittedAt 16/12/2026 18:05:09"_s,
               };
    }

    void readsAnNfce()
    {
        QFETCH(QString, xml);
        QFETCH(QStringList, receipt);
        const std::optional<FiscalReceipt> read = readFiscalReceipt(xml);
        QVERIFY(read);
        QCOMPARE(describe(*read), receipt);
    }

    void readsOnlyTheDocumentsItKnows_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<std::optional<QString>>("kind");
        QTest::addColumn<QString>("emitterName");

        const std::optional<QString> cfe(u"CFe"_s);
        const std::optional<QString> nfe(u"NFe"_s);
        const std::optional<QString> none;
        // CFe and NFe are read whether bare, wrapped in nfeProc, or in a default or prefixed
        // namespace; every other row yields nothing.
        QTest::newRow("CFe") << CfeParts{}.xml() << cfe << u"Studio Ipê Beleza Ltda"_s;
        // The encoding declaration is not applied to text that is already a QString, so the
        // accented name reads intact.
        QTest::newRow("CFe declared in Latin-1, already decoded")
            << u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"_s + CfeParts{}.xml() << cfe
            << u"Studio Ipê Beleza Ltda"_s;
        QTest::newRow("nfeProc holding NFe")
            << NfeParts{}.xml() << nfe << u"Bela Flor Estética Ltda"_s;
        QTest::newRow("bare NFe") << NfeParts{.processed = false}.xml() << nfe
                                  << u"Bela Flor Estética Ltda"_s;
        // A prefixed NFe is recognised by its namespace rather than its prefix, and this minimal
        // content is enough for kind and emitterName.
        QTest::newRow("NFe under a prefix")
            << u"<n:NFe xmlns:n=\"%1\"><n:infNFe Id=\"NFe%2\"><n:emit><n:xNome>Bela Flor"
               "</n:xNome></n:emit></n:infNFe></n:NFe>"_s.arg(nfeNamespace, nfeKey)
            << nfe << u"Bela Flor"_s;

        // A cancellation document holds an infCFe, but under another root, and is refused.
        QTest::newRow("a cancellation CF-e")
            << u"<CFeCanc><infCFe Id=\"CFe%1\"><ide><assinaturaQRCODE>%2</assinaturaQRCODE></ide>"
               "</infCFe></CFeCanc>"_s.arg(cfeKey, signature)
            << none << QString();
        QTest::newRow("CFe without infCFe") << u"<CFe><ide></ide></CFe>"_s << none << QString();
        QTest::newRow("nfeProc without NFe")
            << u"<nfeProc><protNFe></protNFe></nfeProc>"_s << none << QString();
        QTest::newRow("NFe without infNFe") << u"<NFe><infNFeSupl/></NFe>"_s << none << QString();
        // Dropping the last seven characters leaves the closing infCFe tag without its bracket and
        // the root unclosed.
        QTest::newRow("truncated") << CfeParts{}.xml().chopped(7) << none << QString();
        // Two documents back to back make two roots.
        QTest::newRow("two roots") << CfeParts{}.xml() + CfeParts{}.xml() << none << QString();
        QTest::newRow("empty text") << QString() << none << QString();
        QTest::newRow("not XML") << u"numeroSessao|06000"_s << none << QString();

        // Entities of a document type declaration are neither expanded nor fetched.
        QString withEntity = CfeParts{}.xml();
        // The reference takes the place of the emitter name, and each of the following rows must
        // refuse the whole document rather than read it with the entity expanded or dropped.
        withEntity.replace(u"<xNome>Studio Ipê Beleza Ltda</xNome>"_s, u"<xNome>&nome;</xNome>"_s);
        QTest::newRow("DOCTYPE with an internal entity")
            << u"<!DOCTYPE CFe [<!ENTITY nome \"Injected\">]>"_s + withEntity << none << QString();
        QTest::newRow("DOCTYPE with an external entity")
            << u"<!DOCTYPE CFe [<!ENTITY nome SYSTEM \"file:///etc/hostname\">]>"_s + withEntity
            << none << QString();
        // The nested entities would expand to 800 characters, but the declaration alone already
        // gets the document refused.
        QTest::newRow("DOCTYPE of nested entities")
            << u"<!DOCTYPE CFe [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
               "<!ENTITY nome \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"_s +
                   withEntity
            << none << QString();
        // Without any DOCTYPE, the undeclared reference is not well-formed, so the document is
        // refused.
        QTest::newRow("an entity no DOCTYPE declares") << withEntity << none << QString();
    }

    void readsOnlyTheDocumentsItKnows()
    {
        QFETCH(QString, xml);
        QFETCH(std::optional<QString>, kind);
        QFETCH(QString, emitterName);
        const std::optional<FiscalReceipt> receipt = readFiscalReceipt(xml);
        // A receipt must be read exactly when a kind is expected, and then its kind and emitter
        // name must match too.
        QCOMPARE(receipt.has_value(), kind.has_value());
        if (receipt) {
            QCOMPARE(receipt->kind, *kind);
            QCOMPARE(receipt->emitterName, emitterName);
        }
    }

    void readsTheBuyer_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("taxId");

        // Only the CPF or CNPJ digits become consumerTaxId; the buyer's xNome is not taken.
        QTest::newRow("CF-e, CPF")
            << CfeParts{.dest = u"<dest><CPF>12345678909</CPF><xNome>ANA</xNome></dest>"_s}.xml()
            << u"12345678909"_s;
        QTest::newRow("CF-e, CNPJ")
            << CfeParts{.dest = u"<dest><CNPJ>11222333000181</CNPJ></dest>"_s}.xml()
            << u"11222333000181"_s;
        QTest::newRow("CF-e, counter sale") << CfeParts{}.xml() << QString();
        QTest::newRow("NFC-e, CPF")
            << NfeParts{.dest = u"<dest><CPF>12345678909</CPF></dest>"_s}.xml() << u"12345678909"_s;
        QTest::newRow("NFC-e, CNPJ")
            << NfeParts{.dest = u"<dest><CNPJ>11222333000181</CNPJ><xNome>X</xNome></dest>"_s}.xml()
            << u"11222333000181"_s;
        // Without dest, consumerTaxId is an empty text.
        QTest::newRow("NFC-e without dest") << NfeParts{}.xml() << QString();
    }

    void readsTheBuyer()
    {
        QFETCH(QString, xml);
        QFETCH(QString, taxId);
        const std::optional<FiscalReceipt> receipt = readFiscalReceipt(xml);
        QVERIFY(receipt);
        QCOMPARE(receipt->consumerTaxId, taxId);
    }

    void takesTheItemTotal_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("total");

        const auto nfce = [](const QString &det) {
            return NfeParts{.dets = det}.xml();
        };
        const auto cfe = [](const QString &det) {
            return CfeParts{.dets = det}.xml();
        };
        // Each line starts with a unit price of 10.00, which the slot checks is kept as written
        // and never used to compute the total.
        const QString prodStart =
            u"<prod><xProd>Argila</xProd><qCom>3.0000</qCom><vUnCom>10.00</vUnCom>"_s;

        // The vItem beside prod wins over the one inside it, so the total is 27.10, not 30.00.
        QTest::newRow("NFC-e: det/vItem before prod/vItem")
            << nfce(u"<det nItem=\"1\">"_s + prodStart +
                    u"<vProd>30.00</vProd><vItem>30.00</vItem></prod><vItem>27.10</vItem></det>"_s)
            << u"27.10"_s;
        QTest::newRow("NFC-e: prod/vItem of earlier layouts")
            << nfce(u"<det nItem=\"1\">"_s + prodStart +
                    u"<vProd>30.00</vProd><vItem>28.00</vItem></prod></det>"_s)
            << u"28.00"_s;
        // With no vItem the total is vProd − vDesc + vFrete + vSeg + vOutro: 30.00 − 5.00 + 1.00 +
        // 0.50 + 0.25 = 26.75.
        QTest::newRow("NFC-e: from vProd, vDesc, vFrete, vSeg and vOutro")
            << nfce(u"<det nItem=\"1\">"_s + prodStart +
                    u"<vProd>30.00</vProd><vFrete>1.00</vFrete><vSeg>0.50</vSeg>"
                    "<vDesc>5.00</vDesc><vOutro>0.25</vOutro></prod></det>"_s)
            << u"26.75"_s;
        // vProd 30 alone is written with two places as 30.00, and 3 × 10.00 is never recomputed
        // from quantity and unit price.
        QTest::newRow("NFC-e: only vProd, never the unit price")
            << nfce(u"<det nItem=\"1\">"_s + prodStart + u"<vProd>30</vProd></prod></det>"_s)
            << u"30.00"_s;
        // 12345678901234.56 − 0.01 + 0.10 + 0.20 = 12345678901234.85, which a double cannot hold
        // to the cent, so the sum has to be exact.
        QTest::newRow("NFC-e: exact beyond a double's precision")
            << nfce(u"<det nItem=\"1\">"_s + prodStart +
                    u"<vProd>12345678901234.56</vProd><vDesc>0.01</vDesc>"
                    "<vFrete>0.10</vFrete><vSeg>0.20</vSeg></prod></det>"_s)
            << u"12345678901234.85"_s;
        // A comma decimal leaves the total empty, while the receipt itself is still read.
        QTest::newRow("NFC-e: a part that is not a number")
            << nfce(u"<det nItem=\"1\">"_s + prodStart +
                    u"<vProd>30.00</vProd><vDesc>5,00</vDesc></prod></det>"_s)
            << QString();
        // With neither vItem nor vProd, the total is empty as well.
        QTest::newRow("NFC-e: neither vItem nor vProd")
            << nfce(u"<det nItem=\"1\">"_s + prodStart + u"</prod></det>"_s) << QString();
        // A CF-e's own vItem is taken as given.
        QTest::newRow("CF-e: the SAT's vItem")
            << cfe(u"<det nItem=\"1\">"_s + prodStart +
                   u"<vProd>30.00</vProd><vDesc>2.00</vDesc><vItem>28.00</vItem></prod></det>"_s)
            << u"28.00"_s;
        // Without vItem a CF-e line uses the same sum: 30.00 − 2.00 + 0.40 = 28.40.
        QTest::newRow("CF-e without vItem")
            << cfe(u"<det nItem=\"1\">"_s + prodStart +
                   u"<vProd>30.00</vProd><vDesc>2.00</vDesc><vOutro>0.40</vOutro></prod></det>"_s)
            << u"28.40"_s;
    }

    void takesTheItemTotal()
    {
        QFETCH(QString, xml);
        QFETCH(QString, total);
        const std::optional<FiscalReceipt> receipt = readFiscalReceipt(xml);
        QVERIFY(receipt);
        QCOMPARE(receipt->items.size(), 1);
        QCOMPARE(receipt->items.front().unitPrice, u"10.00"_s);
        QCOMPARE(receipt->items.front().total, total);
    }

    void takesTheDiscountAndAddition_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("addition");

        const auto cfe = [](const QString &totals) {
            return CfeParts{.total = u"<total>"_s + totals + u"<vCFe>10.00</vCFe></total>"_s}.xml();
        };
        // A CF-e's discount adds the line discounts to the discount on the subtotal, 5.00 + 1.5 =
        // 6.50, written with two places. Its addition stays 0.00 in every CF-e row, even though
        // ICMSTot here holds a vOutro of 0.70.
        QTest::newRow("CF-e: line discounts and the discount on the subtotal")
            << cfe(u"<ICMSTot><vProd>16.50</vProd><vDesc>5.00</vDesc><vOutro>0.70</vOutro>"
                   "</ICMSTot><DescAcrEntr><vDescSubtot>1.5</vDescSubtot></DescAcrEntr>"_s)
            << u"6.50"_s << u"0.00"_s;
        QTest::newRow("CF-e: line discounts only")
            << cfe(u"<ICMSTot><vProd>15.00</vProd><vDesc>5</vDesc></ICMSTot>"_s) << u"5.00"_s
            << u"0.00"_s;
        QTest::newRow("CF-e: the discount on the subtotal only")
            << cfe(u"<ICMSTot><vProd>12.50</vProd></ICMSTot>"
                   "<DescAcrEntr><vDescSubtot>2.50</vDescSubtot></DescAcrEntr>"_s)
            << u"2.50"_s << u"0.00"_s;
        QTest::newRow("CF-e: no discount at all")
            << cfe(u"<ICMSTot><vProd>10.00</vProd></ICMSTot>"_s) << u"0.00"_s << u"0.00"_s;
        // A discount that is not a number leaves the discount empty and the addition at 0.00.
        QTest::newRow("CF-e: a discount that is not a number")
            << cfe(u"<ICMSTot><vDesc>cinco</vDesc></ICMSTot>"_s) << QString() << u"0.00"_s;

        // An NFC-e's vDesc and vOutro are copied as written, so 3.1 stays unpadded, and missing
        // ones read as 0.00.
        QTest::newRow("NFC-e: as written")
            << NfeParts{.total = u"<total><ICMSTot><vProd>10.00</vProd><vDesc>3.1</vDesc>"
                                 "<vOutro>1.20</vOutro><vNF>8.10</vNF></ICMSTot></total>"_s}
                   .xml()
            << u"3.1"_s << u"1.20"_s;
        QTest::newRow("NFC-e: neither")
            << NfeParts{.total = u"<total><ICMSTot><vProd>10.00</vProd><vNF>10.00</vNF>"
                                 "</ICMSTot></total>"_s}
                   .xml()
            << u"0.00"_s << u"0.00"_s;
    }

    void takesTheDiscountAndAddition()
    {
        QFETCH(QString, xml);
        QFETCH(QString, discount);
        QFETCH(QString, addition);
        const std::optional<FiscalReceipt> receipt = readFiscalReceipt(xml);
        QVERIFY(receipt);
        QCOMPARE(receipt->discount, discount);
        QCOMPARE(receipt->addition, addition);
    }

    void composesTheQrText_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<std::optional<QString>>("qrText");

        // The CF-e QR text joins the access key, dEmi and hEmi run together, the total, the
        // buyer's tax id and the signature, separated by bars.
        const QString cfeQr = cfeKey + u"|20261216093015|10.00|%1|"_s + signature;
        QTest::newRow("CF-e, CPF buyer")
            << CfeParts{.dest = u"<dest><CPF>12345678909</CPF></dest>"_s}.xml()
            << std::optional<QString>(cfeQr.arg(u"12345678909"_s));
        QTest::newRow("CF-e, CNPJ buyer")
            << CfeParts{.dest = u"<dest><CNPJ>11222333000181</CNPJ></dest>"_s}.xml()
            << std::optional<QString>(cfeQr.arg(u"11222333000181"_s));
        // A counter sale leaves the buyer field empty, so two bars stand side by side.
        QTest::newRow("CF-e, counter sale keeps both bars")
            << CfeParts{}.xml() << std::optional<QString>(cfeQr.arg(QString()));
        // The signature is copied as written, whatever its length.
        QTest::newRow("CF-e, a short signature is copied whole")
            << CfeParts{.ide = u"<ide><dEmi>20261216</dEmi><hEmi>093015</hEmi>"
                               "<assinaturaQRCODE>c2hvcnQ=</assinaturaQRCODE></ide>"_s}
                   .xml()
            << std::optional<QString>(cfeKey + u"|20261216093015|10.00||c2hvcnQ="_s);
        // A missing or blank signature makes the whole CF-e unreadable, not only its QR text
        // empty.
        QTest::newRow("CF-e without a signature is unreadable")
            << CfeParts{.ide = u"<ide><dEmi>20261216</dEmi><hEmi>093015</hEmi></ide>"_s}.xml()
            << std::optional<QString>();
        QTest::newRow("CF-e with an empty signature is unreadable")
            << CfeParts{.ide = u"<ide><dEmi>20261216</dEmi><hEmi>093015</hEmi>"
                               "<assinaturaQRCODE> </assinaturaQRCODE></ide>"_s}
                   .xml()
            << std::optional<QString>();

        // Blanks around the CDATA are trimmed, and its content keeps its ampersand and angle
        // brackets.
        QTest::newRow("NFC-e, CDATA with blanks around it")
            << NfeParts{.supl =
                            u"<infNFeSupl><qrCode>\n  <![CDATA[https://q.example/?p=1|2&b=<c>]]>"
                            "\n</qrCode></infNFeSupl>"_s}
                   .xml()
            << std::optional<QString>(u"https://q.example/?p=1|2&b=<c>"_s);
        // Outside CDATA the escaped ampersand is decoded.
        QTest::newRow("NFC-e, escaped text")
            << NfeParts{.supl = u"<infNFeSupl><qrCode>https://q.example/?p=1|2&amp;b</qrCode>"
                                "</infNFeSupl>"_s}
                   .xml()
            << std::optional<QString>(u"https://q.example/?p=1|2&b"_s);
        // An NFC-e without infNFeSupl is still read, with an empty QR text.
        QTest::newRow("NFC-e without infNFeSupl")
            << NfeParts{.supl = QString()}.xml() << std::optional<QString>(QString());
    }

    void composesTheQrText()
    {
        QFETCH(QString, xml);
        QFETCH(std::optional<QString>, qrText);
        const std::optional<FiscalReceipt> receipt = readFiscalReceipt(xml);
        QCOMPARE(receipt.has_value(), qrText.has_value());
        if (receipt)
            QCOMPARE(receipt->qrText, *qrText);
    }

    void readsTheEmissionTime_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<std::optional<QString>>("emittedAt");

        // Each helper keeps the rest of its sample, so only the time fields differ from row to
        // row.
        const auto cfe = [](const QString &dateAndTime) {
            return CfeParts{.ide = u"<ide>"_s + dateAndTime + u"<assinaturaQRCODE>"_s + signature +
                                   u"</assinaturaQRCODE></ide>"_s}
                .xml();
        };
        const auto nfce = [](const QString &dhEmi) {
            return NfeParts{.ide = u"<ide><nNF>421</nNF>"_s + dhEmi + u"</ide>"_s}.xml();
        };
        const auto at = [](const char *text) {
            return std::optional<QString>(QString::fromLatin1(text));
        };
        QTest::newRow("CF-e") << cfe(u"<dEmi>20261216</dEmi><hEmi>093015</hEmi>"_s)
                              << at("16/12/2026 09:30:15");
        // A lone dEmi, an hEmi shorter than six digits or a date that does not exist leaves
        // emittedAt absent, though the receipt is still read.
        QTest::newRow("CF-e without hEmi")
            << cfe(u"<dEmi>20261216</dEmi>"_s) << std::optional<QString>();
        QTest::newRow("CF-e with a short hEmi")
            << cfe(u"<dEmi>20261216</dEmi><hEmi>9301</hEmi>"_s) << std::optional<QString>();
        QTest::newRow("CF-e on a day that does not exist")
            << cfe(u"<dEmi>20260230</dEmi><hEmi>093015</hEmi>"_s) << std::optional<QString>();
        // The offset is dropped rather than applied: the wall-clock time in dhEmi is kept as local
        // time, whether the suffix is an offset, Z or nothing.
        QTest::newRow("NFC-e: the offset is not applied")
            << nfce(u"<dhEmi>2026-12-16T09:30:00-03:00</dhEmi>"_s) << at("16/12/2026 09:30:00");
        QTest::newRow("NFC-e: another offset")
            << nfce(u"<dhEmi>2026-12-16T23:59:59+05:00</dhEmi>"_s) << at("16/12/2026 23:59:59");
        QTest::newRow("NFC-e: UTC")
            << nfce(u"<dhEmi>2026-12-16T09:30:00Z</dhEmi>"_s) << at("16/12/2026 09:30:00");
        QTest::newRow("NFC-e: without an offset")
            << nfce(u"<dhEmi>2026-12-16T09:30:00</dhEmi>"_s) << at("16/12/2026 09:30:00");
        // Text that is not ISO 8601, or that names an hour past 23, leaves the time absent.
        QTest::newRow("NFC-e: not ISO 8601")
            << nfce(u"<dhEmi>16/12/2026 09:30</dhEmi>"_s) << std::optional<QString>();
        QTest::newRow("NFC-e: an hour that does not exist")
            << nfce(u"<dhEmi>2026-12-16T25:30:00-03:00</dhEmi>"_s) << std::optional<QString>();
        QTest::newRow("NFC-e without dhEmi") << nfce(QString()) << std::optional<QString>();
    }

    void readsTheEmissionTime()
    {
        QFETCH(QString, xml);
        QFETCH(std::optional<QString>, emittedAt);
        const std::optional<FiscalReceipt> receipt = readFiscalReceipt(xml);
        QVERIFY(receipt);
        QCOMPARE(timeText(receipt->emittedAt), emittedAt);
        // A time that is read must be in local time, not UTC or an offset.
        if (receipt->emittedAt)
            QCOMPARE(receipt->emittedAt->timeSpec(), Qt::LocalTime);
    }

    void namesThePayments_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        // Codes are matched as texts: 06 has no name, and 1 is not taken for 01. Both of these,
        // and the empty code, give an empty name.
        const QList<std::pair<QString, QString>> table{
            {u"01"_s, u"Dinheiro"_s},
            {u"02"_s, u"Cheque"_s},
            {u"03"_s, u"Cartao de Credito"_s},
            {u"04"_s, u"Cartao de Debito"_s},
            {u"05"_s, u"Credito Loja"_s},
            {u"10"_s, u"Vale Alimentacao"_s},
            {u"11"_s, u"Vale Refeicao"_s},
            {u"12"_s, u"Vale Presente"_s},
            {u"13"_s, u"Vale Combustivel"_s},
            {u"14"_s, u"Duplicata Mercantil"_s},
            {u"15"_s, u"Boleto Bancario"_s},
            {u"16"_s, u"Depósito Bancário"_s},
            {u"17"_s, u"PIX"_s},
            {u"18"_s, u"Transferência bancária, Carteira Digital"_s},
            {u"19"_s, u"Cashback, Cartão Fidelidade"_s},
            {u"90"_s, u"Sem Pagamento"_s},
            {u"99"_s, u"Outros"_s},
            {u"06"_s, QString()},
            {u"1"_s, QString()},
            {QString(), QString()},
        };
        // Each row is named after its code in quotes, so the empty code still gets a distinct row
        // name.
        for (const auto &[code, name] : table)
            QTest::newRow(qPrintable(u"code \""_s + code + u'"')) << code << name;
    }

    void namesThePayments()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        const QString cfe =
            CfeParts{.pgto = u"<pgto><MP><cMP>%1</cMP><vMP>10.00</vMP></MP></pgto>"_s.arg(code)}
                .xml();
        const QString nfce =
            NfeParts{
                .pag = u"<pag><detPag><tPag>%1</tPag><vPag>10.00</vPag></detPag></pag>"_s.arg(code)}
                .xml();
        // The same code must give the same name in a CF-e's cMP and an NFC-e's tPag, and the
        // amount is kept whatever the name.
        for (const QString &xml : {cfe, nfce}) {
            const std::optional<FiscalReceipt> receipt = readFiscalReceipt(xml);
            QVERIFY(receipt && receipt->payments);
            QCOMPARE(receipt->payments->size(), 1);
            QCOMPARE(receipt->payments->front().name, name);
            QCOMPARE(receipt->payments->front().amount, u"10.00"_s);
        }
    }

    void readsThePaymentSection_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<std::optional<qint64>>("payments");
        QTest::addColumn<QString>("change");

        // A missing section gives no payment list at all, while an empty pgto gives an empty list;
        // change is 0.00 unless vTroco is present.
        QTest::newRow("CF-e without pgto")
            << CfeParts{.pgto = QString()}.xml() << std::optional<qint64>() << u"0.00"_s;
        QTest::newRow("CF-e with an empty pgto")
            << CfeParts{.pgto = u"<pgto></pgto>"_s}.xml() << std::optional<qint64>(0) << u"0.00"_s;
        // Change is vTroco as written, here 11.00, and both MP entries are counted.
        QTest::newRow("CF-e with change")
            << CfeParts{.pgto = u"<pgto><MP><cMP>01</cMP><vMP>20.00</vMP></MP><MP><cMP>17</cMP>"
                                "<vMP>1.00</vMP></MP><vTroco>11.00</vTroco></pgto>"_s}
                   .xml()
            << std::optional<qint64>(2) << u"11.00"_s;
        QTest::newRow("NFC-e without pag")
            << NfeParts{.pag = QString()}.xml() << std::optional<qint64>() << u"0.00"_s;
        QTest::newRow("NFC-e with change")
            << NfeParts{.pag = u"<pag><detPag><tPag>01</tPag><vPag>12.50</vPag></detPag>"
                               "<vTroco>2.50</vTroco></pag>"_s}
                   .xml()
            << std::optional<qint64>(1) << u"2.50"_s;
    }

    void readsThePaymentSection()
    {
        QFETCH(QString, xml);
        QFETCH(std::optional<qint64>, payments);
        QFETCH(QString, change);
        const std::optional<FiscalReceipt> receipt = readFiscalReceipt(xml);
        QVERIFY(receipt);
        QCOMPARE(receipt->payments.has_value(), payments.has_value());
        // The count is checked only when a section is expected.
        if (payments)
            QCOMPARE(qint64(receipt->payments->size()), *payments);
        QCOMPARE(receipt->change, change);
    }
};

QTEST_GUILESS_MAIN(FiscalReceiptReaderTest)
#include "tst_fiscal_receipt_reader.moc"
