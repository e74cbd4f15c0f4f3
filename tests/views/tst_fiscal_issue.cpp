/*
 * Drives SalesController::emitNfe for sale 4821 against a fake backend and a fake SAT device, then
 * checks everything the issue leaves behind: the snack-bar messages in order, the calls the device
 * received, the files in the test-mode app data folder, the PUT report and POST DANFE requests,
 * and the print jobs that land as files in a temporary folder named by PDV_PRINT_TO_FILE. The
 * tests expect units in SP to go the SAT road and units in MG to go the NFC-e road through the
 * backend. init clears the fiscal folder and builds a fresh environment, so a CF-e kept by one
 * test never reaches the next. Only the retry test issues twice, so that its second issue finds
 * the CF-e the first one kept.
 */
#include "app/controllers/fiscal_issue.h"
#include "app/controllers/sales_controller.h"
#include "fiscal/fiscal_samples.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/fiscal/sat/sat_service.h"
#include "services/storage/signed_in_state.h"
#include "support/fake_sat/fake_sat_device.h"
#include "support/nested_xml.h"
#include "support/signed_in_store.h"
#include "support/ui_test_environment.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// The paths the fake backend answers: the sale read, the CF-e report and the DANFE request. All
// are for sale 4821, the only sale these tests issue.
const QString salePath = u"/cms/v1/sales/4821"_s;
const QString reportPath = u"/cms/v1/pos/cfe_issue"_s;
const QString danfePath = u"/sales/4821/send_danfe"_s;
// The snack-bar texts the tests expect. They compare whole ordered lists of them, so a changed
// wording or a changed order fails a row.
const QString synced = u"Cupom Fiscal Sincronizado com sucesso"_s;
const QString issued = u"Cupom Fiscal Emitido com sucesso"_s;
const QString notSynced =
    u"Cupom Fiscal emitido, mas não sincronizado. Emita novamente para sincronizar."_s;
// The two print confirmations come one after the other for each print, so the expected lists
// append both.
const QStringList printed{u"Cupom impresso com sucesso."_s,
                          u"Cupom Fiscal impresso com sucesso."_s};
// The emitter CNPJ of every document of a unit in the SAT test environment.
const QString testEmitterCnpj = u"08238299000129"_s;

// One sale line as the backend's JSON gives it. Quantities and money stay decimal strings with a
// point, and the subtotal is given rather than computed, so a row can carry a subtotal that
// mirrors a SAT's arithmetic instead of qty times price.
struct Line
{
    QString type;
    qint64 itemId;
    QString name;
    QString qty;
    QString price;
    QString subtotal;
};

// 2 at 34.90 makes 69.80; with the pomada's 12.50 the product sale totals 82.30.
const Line shampoos{u"Product"_s, 58,         u"Shampoo Hidratante Ervas 300 ml"_s,
                    u"2.0"_s,     u"34.90"_s, u"69.80"_s};
const Line pomada{u"Product"_s, 59,         u"Pomada Modeladora Ação & Fixação Forte"_s,
                  u"1.0"_s,     u"12.50"_s, u"12.50"_s};
// The pomada's line as a CF-e carries it.
const QString pomadaXProd = u"<xProd>Pomada Modeladora Ação &amp; Fixação Forte</xProd>"_s;
// 0,345 kg at 13,00: 4,485, which the SAT rounds to 4,48, and a cutting SAT too.
const Line weighed{u"Product"_s, 58,         u"Shampoo Hidratante Ervas 300 ml"_s,
                   u"0.345"_s,   u"13.00"_s, u"4.48"_s};
// 1,255 at 7,99: 10,02745, 10,03 rounded and 10,02 cut.
const Line pomadaByWeight{u"Product"_s, 59,        u"Pomada Modeladora Ação & Fixação Forte"_s,
                          u"1.255"_s,   u"7.99"_s, u"10.03"_s};
// The only line whose item_type is Service rather than Product.
const Line haircut{u"Service"_s, 7, u"Corte e Escova"_s, u"1.0"_s, u"80.00"_s, u"80.00"_s};

// The backend's answer for sale 4821 with these lines, paid in cash with `paid`.
QByteArray saleAnswer(const QList<Line> &lines, const QString &total, const QString &paid)
{
    // Each line becomes one sale_items entry with a zero discount.
    QJsonArray items;
    for (const Line &line : lines) {
        items.append(QJsonObject{{u"item_type"_s, line.type},
                                 {u"item_id"_s, line.itemId},
                                 {u"item_name"_s, line.name},
                                 {u"qty"_s, line.qty},
                                 {u"price"_s, line.price},
                                 {u"discount"_s, u"0.0"_s},
                                 {u"subtotal"_s, line.subtotal}});
    }
    // One payment of the whole `paid` amount. A `paid` below `total` is what makes the SAT refuse
    // the sale in the paid short row.
    const QJsonObject payment{{u"id"_s, 7301},
                              {u"payment_method_id"_s, 1},
                              {u"payment_method_name"_s, u"Dinheiro"_s},
                              {u"payment_method_sefaz_id"_s, u"01"_s},
                              {u"amount"_s, paid}};
    // Status DONE, no discount and a subtotal equal to the total, so the total is exactly what the
    // caller passes. Callers keep it equal to the sum of the lines' subtotals.
    const QJsonObject sale{{u"id"_s, 4821},
                           {u"status"_s, u"DONE"_s},
                           {u"total"_s, total},
                           {u"subtotal"_s, total},
                           {u"discount"_s, u"0.00"_s},
                           {u"sale_items"_s, items},
                           {u"sale_payments"_s, QJsonArray{payment}}};
    // The sale is wrapped under content with an empty messages list, in compact JSON.
    return QJsonDocument(QJsonObject{{u"content"_s, sale}, {u"messages"_s, QJsonArray()}})
        .toJson(QJsonDocument::Compact);
}

// 69.80 + 12.50 = 82.30, paid in full.
QByteArray productSale()
{
    return saleAnswer({shampoos, pomada}, u"82.30"_s, u"82.30"_s);
}

// The report endpoint's answer. The rows expect result "success" to add the synced message and
// "pending" to add none.
QByteArray reportAnswer(const QString &result)
{
    return QJsonDocument(QJsonObject{{u"content"_s,
                                      QJsonObject{{u"result"_s, result}, {u"sale_id"_s, 4821}}}})
        .toJson(QJsonDocument::Compact);
}

// The defaults match the fake SAT's activation code and model. Only rows that pass another code or
// model should see a refusal or a missing library.
Company unitIn(const QString &state, const QString &activationCode = u"12345678"_s,
               const QString &satModel = QString::fromLatin1(fakesat::model))
{
    Company unit = testing::unitWithEnvironment(0);
    unit.state = state;
    unit.satActivationCode = activationCode;
    unit.satModel = satModel;
    return unit;
}

// With test mode on from initTestCase, this is Qt's test location rather than the user's data
// folder. Every fiscal file the tests read or place sits directly in it.
QString fiscalFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString fiscalFilePath(const QString &name)
{
    return fiscalFolder() + u'/' + name;
}

// A missing file gives empty bytes, so comparing it with an expected CF-e fails the test.
QByteArray fiscalFileBytes(const QString &name)
{
    QFile file(fiscalFilePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's bytes read as UTF-8; empty when there is none.
QString fiscalFileText(const QString &name)
{
    return QString::fromUtf8(fiscalFileBytes(name));
}

// The text of the first element of that name as any XML reader reads the bytes: in the
// encoding their declaration names, UTF-8 without one.
QString readElement(const QByteArray &xml, QStringView name)
{
    // Reads start elements at any depth. When readNextStartElement stops at an end element, the
    // loop goes on until the document ends. A parse error, or not finding the element, ends in the
    // <unreadable: ...> text, which a QCOMPARE prints beside the expected value.
    QXmlStreamReader reader(xml);
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == name)
            return reader.readElementText();
        if (reader.hasError())
            break;
    }
    return u"<unreadable: "_s + reader.errorString() + u'>';
}

// Creates the folder first because init removed it. Tests use this to plant a kept CF-e before an
// issue runs.
void placeFiscalFile(const QString &name, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(fiscalFolder()));
    QFile file(fiscalFilePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Fixtures come from PDV_FIXTURES_DIR. A missing fixture gives an empty text, which the NFC-e test
// catches by checking for a word the fixture holds.
QString fixtureText(const QString &name)
{
    QFile file(QStringLiteral(PDV_FIXTURES_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns the requests in the order the fake backend received them, matched on the method and the
// exact path.
QList<FakeBackend::Request> requestsTo(const testing::UiTestEnvironment &env,
                                       const QByteArray &method, const QString &path)
{
    QList<FakeBackend::Request> matching;
    for (const FakeBackend::Request &request : env.backend.requests()) {
        if (request.method == method && request.path == path)
            matching.append(request);
    }
    return matching;
}

QJsonObject bodyOf(const FakeBackend::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// A text of base64 characters of that length that decodes.
QString base64OfLength(qsizetype length)
{
    // 'A' is a base64 character, and the lengths the rows use, 100 and 104, are both multiples of
    // four. The length is all that tells those rows apart.
    return QString(length, u'A');
}

// A pipe-separated SAT answer: session number, code 06000, a message and two empty fields, then
// the base64 CF-e, then further fields. Only the CF-e's length changes between rows.
QString scriptedAnswer(const QString &base64)
{
    return u"48213|06000|0000|Emitido com sucesso + conteúdo notas.|||"_s + base64 +
           u"|20261216093015|CFe35261208238299000129599000040190000011234567|82.30||"_s;
}

// What the issue sends the backend and prints: a sale of the store's products.
void signIn(const Company &unit)
{
    // Each test calls this once, before it sets the backend's answers.
    testing::signInStore();
    SignedInState::setCompany(unit);
    SignedInState::setProducts({testing::shampoo(), testing::pomada()});
}

} // namespace

class FiscalIssueTest : public QObject
{
    Q_OBJECT

private slots:
    // Must run before any QStandardPaths lookup, so that every fiscal path points at the test
    // location.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Removes the fiscal files the last test left.
    void cleanupTestCase() { QDir(fiscalFolder()).removeRecursively(); }

    void init()
    {
        // A fresh temporary folder per test. Each print job becomes one file there, so counting
        // its files counts print jobs. Reassigning the pointer deletes the previous test's folder.
        m_jobs = std::make_unique<QTemporaryDir>();
        qputenv("PDV_PRINT_TO_FILE", m_jobs->path().toUtf8());
        // The environment is built after the variable is set. cleanup destroys it before unsetting
        // the variable.
        m_env = std::make_unique<testing::UiTestEnvironment>();
        // A CF-e kept by the previous test would change what the next issue does, so the folder is
        // emptied first.
        QDir(fiscalFolder()).removeRecursively();
    }

    void cleanup()
    {
        m_env.reset();
        qunsetenv("PDV_PRINT_TO_FILE");
    }

    // The rows vary four things: the encoding the fake SAT writes its CF-e in, the encoding its
    // XML declaration names (empty means no declaration), the report's result, and the snack bars
    // expected.
    void theSatRoadIssuesKeepsReportsAndPrints_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("declared");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("shown");
        // success shows the synced message after the issued one. pending shows the issued one
        // alone. Both are followed by the prints.
        QTest::newRow("synchronized") << QByteArray("UTF-8") << QByteArray("UTF-8") << u"success"_s
                                      << QStringList{issued, synced} + printed;
        QTest::newRow("accepted, not synchronized")
            << QByteArray("UTF-8") << QByteArray("UTF-8") << u"pending"_s
            << QStringList{issued} + printed;
        QTest::newRow("CF-e in Latin-1 without declaration")
            << QByteArray("ISO-8859-1") << QByteArray() << u"success"_s
            << QStringList{issued, synced} + printed;
        QTest::newRow("CF-e in Latin-1 that says so")
            << QByteArray("ISO-8859-1") << QByteArray("ISO-8859-1") << u"success"_s
            << QStringList{issued, synced} + printed;
    }

    void theSatRoadIssuesKeepsReportsAndPrints()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, declared);
        QFETCH(QString, result);
        QFETCH(QStringList, shown);
        // The workplace lasts for the whole test and holds the device whose calls are counted.
        testing::FakeSatWorkplace workplace;
        workplace.device.writeCfeIn(encoding, declared);
        signIn(unitIn(u"SP"_s));
        m_env->backend.on("GET", salePath, FakeBackend::json(200, productSale()));
        m_env->backend.on("PUT", reportPath, FakeBackend::json(200, reportAnswer(result)));

        // A second of slack before the call, for the emission-time range check below.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // The task and the snack bars are polled separately. The test only checks messages once
        // the task is ready and the list has filled.
        QCoro::Task<> issue = controller()->emitNfe(4821);
        QTRY_VERIFY(issue.isReady());
        QTRY_COMPARE(m_env->snackBars(), shown);

        // A single call: the sale is sent to the SAT once.
        QCOMPARE(workplace.device.callCount(), 1);
        QCOMPARE(workplace.device.received(0, "codigoDeAtivacao"), QByteArray("12345678"));
        // The document sent, byte for byte, as UTF-8.
        const QByteArray sent = workplace.device.received(0, "dados");
        // The ampersand in the pomada's name goes out escaped as &amp;.
        QVERIFY(sent.contains(pomadaXProd.toUtf8()));
        // The fiscal XML file holds exactly the document sent to the SAT.
        QCOMPARE(fiscalFileText(FiscalIssue::fiscalXmlFileName(4821)), QString::fromUtf8(sent));

        // The CF-e the SAT gave is kept as the SAT wrote it, and any XML reader reads it right.
        const QByteArray kept = fiscalFileBytes(FiscalIssue::heldCfeFileName(4821));
        // The ê in the emitter name is one byte in Latin-1 and two in UTF-8. The kept file must
        // hold the SAT's own bytes either way.
        const QByteArray ipe = encoding == "ISO-8859-1" ? QByteArray("Ip\xEA") : u"Ipê"_s.toUtf8();
        QVERIFY(kept.contains(QByteArray("<xNome>Studio ") + ipe + " Beleza Ltda</xNome>"));
        // A reader must still decode that ê correctly in every row, including the Latin-1 row
        // without a declaration.
        QCOMPARE(readElement(kept, u"xNome"), u"Studio Ipê Beleza Ltda"_s);
        // vCFe is the CF-e's total, 82.30 for productSale.
        QCOMPARE(readElement(kept, u"vCFe"), u"82.30"_s);
        // The report is UTF-8 JSON: the CF-e in it reads right as the XML text it is.
        const QList<FakeBackend::Request> reports = requestsTo(*m_env, "PUT", reportPath);
        QCOMPARE(reports.size(), 1);
        const QJsonObject body = bodyOf(reports.constFirst());
        QCOMPARE(body.value("sale_id"_L1).toInteger(), 4821);
        // The report carries the CF-e as a JSON string, so it is text whatever bytes the SAT
        // wrote. Re-encoding it as UTF-8 and reading it checks that it was decoded right.
        const QString cfe = body.value("authorization_xml"_L1).toString();
        QCOMPARE(readElement(cfe.toUtf8(), u"xNome"), u"Studio Ipê Beleza Ltda"_s);
        QVERIFY(cfe.contains(pomadaXProd));
        // The access key must be 44 digits and must match the CF-e's Id attribute, which is "CFe"
        // followed by the key.
        const QString key = body.value("access_key"_L1).toString();
        QVERIFY2(QRegularExpression(u"^[0-9]{44}$"_s).match(key).hasMatch(), qPrintable(key));
        QVERIFY(cfe.contains(u"Id=\"CFe"_s + key + u'"'));
        // Number and series are zero-padded texts of six and three digits.
        QCOMPARE(body.value("invoice_number"_L1).toString(), u"000001"_s);
        QCOMPARE(body.value("invoice_serie"_L1).toString(), u"001"_s);
        // The emission time must fall between the second of slack before the call and now.
        const QDateTime emission = QDateTime::fromString(body.value("emission_at"_L1).toString(),
                                                         u"yyyy-MM-dd HH:mm:ss.zzz"_s);
        QVERIFY2(emission >= before && emission <= QDateTime::currentDateTime(),
                 qPrintable(body.value("emission_at"_L1).toString()));

        // Exactly one print job.
        QCOMPARE(QDir(m_jobs->path()).entryList(QDir::Files).size(), 1);
    }

    // Each row makes the fake SAT answer without a CF-e: a device that is unplugged, an activation
    // code that is not the one it accepts, or a payment short of the total.
    void aSatAnswerWithoutCfeStopsWithItsReason_data()
    {
        QTest::addColumn<bool>("disconnected");
        QTest::addColumn<QString>("activationCode");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("shown");
        QTest::newRow("disconnected")
            << true << u"12345678"_s << u"82.30"_s << u"SAT não está conectado."_s;
        QTest::newRow("wrong activation code")
            << false << u"87654321"_s << u"82.30"_s
            << u"SAT recusou a venda: 06001 - Código de ativação inválido."_s;
        // 80.00 paid against a total of 82.30.
        QTest::newRow("paid short")
            << false << u"12345678"_s << u"80.00"_s
            << u"SAT recusou a venda: 06010 - Rejeição: Total dos pagamentos inferior ao total "
               u"do CF-e."_s;
    }

    void aSatAnswerWithoutCfeStopsWithItsReason()
    {
        QFETCH(bool, disconnected);
        QFETCH(QString, activationCode);
        QFETCH(QString, paid);
        QFETCH(QString, shown);
        testing::FakeSatWorkplace workplace;
        workplace.device.setDisconnected(disconnected);
        signIn(unitIn(u"SP"_s, activationCode));
        m_env->backend.on("GET", salePath,
                          FakeBackend::json(200, saleAnswer({shampoos, pomada}, u"82.30"_s, paid)));

        QCoro::Task<> issue = controller()->emitNfe(4821);
        QTRY_VERIFY(issue.isReady());

        QCOMPARE(m_env->snackBars(), QStringList{shown});
        // The device is asked once even when disconnected.
        QCOMPARE(workplace.device.callCount(), 1);
        // A refused sale leaves no report, no fiscal file and no print job.
        QVERIFY(requestsTo(*m_env, "PUT", reportPath).isEmpty());
        QVERIFY(QDir(fiscalFolder()).entryList(QDir::Files).isEmpty());
        QVERIFY(QDir(m_jobs->path()).entryList(QDir::Files).isEmpty());
    }

    // Each row gives a raw SAT answer and the refusal satRefusal should produce. An empty refusal
    // means there is none and the CF-e is usable.
    void onlyACfeOfMoreThan100CharactersIsKept_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("refusal");
        // 104 base64 characters is more than 100, so this CF-e counts.
        QTest::newRow("CF-e of 104 characters") << scriptedAnswer(base64OfLength(104)) << QString();
        // Exactly 100 is not more than 100. Despite its success code and message, the answer is
        // refused with that code and message.
        QTest::newRow("CF-e of exactly 100 characters")
            << scriptedAnswer(base64OfLength(100))
            << u"SAT recusou a venda: 06000 - Emitido com sucesso + conteúdo notas."_s;
        // Six fields hold no CF-e at all.
        QTest::newRow("six fields") << u"48213|06010|1004|Rejeição: CF-e sem itens.||"_s
                                    << u"SAT recusou a venda: 06010 - Rejeição: CF-e sem itens."_s;
        // With no separator, the whole text is the reason.
        QTest::newRow("no field separator")
            << u"Erro na comunicação com o SAT"_s
            << u"SAT recusou a venda: Erro na comunicação com o SAT"_s;
        // This answer gives the disconnected message even though a 104-character CF-e follows it.
        QTest::newRow("disconnected, whatever follows")
            << u"48213|06098|SAT Desconectado|Equipamento SAT não encontrado.|||"_s +
                   base64OfLength(104)
            << u"SAT não está conectado."_s;
    }

    void onlyACfeOfMoreThan100CharactersIsKept()
    {
        QFETCH(QString, answer);
        QFETCH(QString, refusal);
        // A static call, with no device or backend involved.
        const std::optional<QString> told = FiscalIssue::satRefusal(SatAnswer::fromText(answer));
        QCOMPARE(told.value_or(QString()), refusal);
        // Checked apart from the value, because value_or cannot tell no refusal from an empty one.
        QCOMPARE(told.has_value(), !refusal.isEmpty());
    }

    // The rows give the sale answer, the CF-e's encoding and declaration, and whether the fake SAT
    // cuts line values instead of rounding them.
    void aCfeNotReportedIsReportedLaterWithoutASecondOne_data()
    {
        QTest::addColumn<QByteArray>("sale");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("declared");
        QTest::addColumn<bool>("truncating");
        const QByteArray utf8("UTF-8");
        const QByteArray latin1("ISO-8859-1");
        QTest::newRow("products") << productSale() << utf8 << utf8 << false;
        // The CF-e lists the products alone, so its total is not the sale's.
        QTest::newRow("products and a service")
            << saleAnswer({shampoos, haircut, pomada}, u"162.30"_s, u"162.30"_s) << utf8 << utf8
            << false;
        QTest::newRow("CF-e in Latin-1 without declaration")
            << productSale() << latin1 << QByteArray() << false;
        QTest::newRow("CF-e in Latin-1 that says so") << productSale() << latin1 << latin1 << false;
        // A kept CF-e is the sale's whatever the arithmetic of the SAT that issued it: this one
        // rounds 0,345 kg at 13,00 (4,485) to the even 4,48, and a cutting SAT makes the sale's
        // 14,51 a CF-e of 14,50.
        QTest::newRow("a weighed sale")
            << saleAnswer({weighed}, u"4.48"_s, u"4.48"_s) << utf8 << utf8 << false;
        // The second line is where cutting and rounding part: 10.03 on the sale, 10.02 on the
        // CF-e.
        QTest::newRow("a weighed sale, a SAT that cuts its lines")
            << saleAnswer({weighed, pomadaByWeight}, u"14.51"_s, u"14.51"_s) << utf8 << utf8
            << true;
    }

    void aCfeNotReportedIsReportedLaterWithoutASecondOne()
    {
        QFETCH(QByteArray, sale);
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, declared);
        QFETCH(bool, truncating);
        testing::FakeSatWorkplace workplace;
        workplace.device.writeCfeIn(encoding, declared);
        workplace.device.truncateLines(truncating);
        signIn(unitIn(u"SP"_s));
        m_env->backend.on("GET", salePath, FakeBackend::json(200, sale));
        // The report fails with 500. The first issue should still keep the CF-e and print, but it
        // ends with the not-synchronized message.
        m_env->backend.on("PUT", reportPath,
                          FakeBackend::json(500, R"({"messages":["Serviço indisponível"]})"));

        QCoro::Task<> first = controller()->emitNfe(4821);
        QTRY_VERIFY(first.isReady());
        QTRY_COMPARE(m_env->snackBars(), QStringList({issued, notSynced}) + printed);
        // The print happens even though the report failed.
        QCOMPARE(QDir(m_jobs->path()).entryList(QDir::Files).size(), 1);
        // The first report's body and the kept bytes are the baseline the second issue must match.
        const QJsonObject firstReport = bodyOf(requestsTo(*m_env, "PUT", reportPath).constLast());
        const QByteArray kept = fiscalFileBytes(FiscalIssue::heldCfeFileName(4821));

        // Days later: the unit and the store have been read again, the SAT has issued since.
        m_env->backend.on("PUT", reportPath, FakeBackend::json(200, reportAnswer(u"success"_s)));
        // The same sale again, this time with the report accepted.
        QCoro::Task<> second = controller()->emitNfe(4821);
        QTRY_VERIFY(second.isReady());

        // Still one device call: the second issue uses the kept CF-e instead of asking the SAT.
        QCOMPARE(workplace.device.callCount(), 1);
        // The kept file is neither rewritten nor re-encoded.
        QCOMPARE(fiscalFileBytes(FiscalIssue::heldCfeFileName(4821)), kept);
        const QList<FakeBackend::Request> reports = requestsTo(*m_env, "PUT", reportPath);
        QCOMPARE(reports.size(), 2);
        const QJsonObject again = bodyOf(reports.constLast());
        // Every identifying field of the second report equals the first.
        for (const char *key :
             {"sale_id", "access_key", "authorization_xml", "invoice_number", "invoice_serie"}) {
            QCOMPARE(again.value(QLatin1String(key)), firstReport.value(QLatin1String(key)));
        }
        // The emission time is the one the CF-e itself gives.
        QDomDocument cfe;
        QVERIFY(cfe.setContent(again.value("authorization_xml"_L1).toString()));
        const QDomElement ide =
            cfe.documentElement().firstChildElement(u"infCFe"_s).firstChildElement(u"ide"_s);
        // dEmi (yyyyMMdd) and hEmi (HHmmss) together parse as one time. It is then formatted like
        // the report's emission_at, with .000 as milliseconds.
        const QString emitted = QDateTime::fromString(ide.firstChildElement(u"dEmi"_s).text() +
                                                          ide.firstChildElement(u"hEmi"_s).text(),
                                                      u"yyyyMMddHHmmss"_s)
                                    .toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
        QCOMPARE(again.value("emission_at"_L1).toString(), emitted);
        // The second issue adds the synced message and a second pair of print messages. It does
        // not show the issued message again.
        QTRY_COMPARE(m_env->snackBars(),
                     QStringList({issued, notSynced}) + printed + QStringList{synced} + printed);
    }

    // Each row changes one text, from → to, in a CF-e the test builds. An empty `to` deletes the
    // text.
    void aKeptCfeThatCannotBeUsedIsNeverReplaced_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Replaces the test emitter's CNPJ with another one.
        QTest::newRow("another emitter")
            << u"<emit><CNPJ>"_s + testEmitterCnpj << u"<emit><CNPJ>11222333000181"_s;
        // Without its closing tags, the document is not well formed.
        QTest::newRow("not complete") << u"</infCFe></CFe>"_s << QString();
        // Renames both the opening and the closing hEmi tag, since the pattern matches the end of
        // each.
        QTest::newRow("no emission time") << u"hEmi>"_s << u"hora>"_s;
        // Puts testing::nestedElements(300'000) inside infCFe, just before its closing tag.
        QTest::newRow("nested 300,000 deep")
            << u"</infCFe>"_s << testing::nestedElements(300'000) + u"</infCFe>"_s;
    }

    // The SAT has issued a CF-e for the sale, and a second one would be a second fiscal
    // document for one sale: the SAT is not asked, nothing is reported, the file stays.
    void aKeptCfeThatCannotBeUsedIsNeverReplaced()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        testing::FakeSatWorkplace workplace;
        signIn(unitIn(u"SP"_s));
        // A CF-e of the same products from this SAT, changed where the row says.
        Sale sold = testing::sale({testing::productLine(testing::shampoo(), 2, 34.90),
                                   testing::productLine(testing::pomada(), 1, 12.50)},
                                  {testing::payment(u"01"_s, 82.30)});
        // The CF-e comes from a real call to the fake SAT with the sale's XML. That is the one
        // device call counted later, so the issue itself must add none.
        const SatAnswer earlier = SatService(unitIn(u"SP"_s).satModel)
                                      .enviarDados(u"12345678"_s, NfcService::saleXml(sold));
        // Empty when the answer carries no CF-e, in which case the contains check below fails.
        const QString cfe = NfcService::decodeCfe(earlier.arquivoCFeBase64.value_or(QString()));
        QVERIFY(cfe.contains(from));
        // Stored as UTF-8 under the name the issue looks for.
        const QByteArray kept = QString(cfe).replace(from, to).toUtf8();
        placeFiscalFile(FiscalIssue::heldCfeFileName(4821), kept);
        m_env->backend.on("GET", salePath, FakeBackend::json(200, productSale()));
        m_env->backend.on("PUT", reportPath, FakeBackend::json(200, reportAnswer(u"success"_s)));

        QCoro::Task<> issue = controller()->emitNfe(4821);
        QTRY_VERIFY(issue.isReady());

        // The unusable-CF-e message, and nothing else.
        QTRY_COMPARE(m_env->snackBars(), QStringList{FiscalIssue::unusableHeldCfeMessage});
        QCOMPARE(workplace.device.callCount(), 1);
        QCOMPARE(fiscalFileBytes(FiscalIssue::heldCfeFileName(4821)), kept);
        QVERIFY(requestsTo(*m_env, "PUT", reportPath).isEmpty());
        // No print job either.
        QCOMPARE(QDir(m_jobs->path()).entryList(QDir::Files).size(), 0);
    }

    // Both states, so neither road issues a sale made only of services.
    void aSaleOfServicesIsNotIssued_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("SP") << u"SP"_s;
        QTest::newRow("MG") << u"MG"_s;
    }

    void aSaleOfServicesIsNotIssued()
    {
        QFETCH(QString, state);
        // No SAT library is placed: loading one would show that it is missing.
        signIn(unitIn(state, u"12345678"_s, u"AUSENTE"_s));
        m_env->backend.on("GET", salePath,
                          FakeBackend::json(200, saleAnswer({haircut}, u"80.00"_s, u"80.00"_s)));

        QCoro::Task<> issue = controller()->emitNfe(4821);
        QTRY_VERIFY(issue.isReady());

        // No message, and the only backend request is the sale read.
        QCOMPARE(m_env->snackBars(), QStringList());
        QCOMPARE(m_env->backend.requests().size(), 1);
        // The folder may not exist at all, since init removed it and nothing wrote to it.
        QVERIFY(!QDir(fiscalFolder()).exists() ||
                QDir(fiscalFolder()).entryList(QDir::Files).isEmpty());
    }

    // The rows give the backend's authorization_xml, the snack bars expected and the number of
    // print jobs.
    void theNfceRoadKeepsAndPrintsTheBackendsNfce_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("jobs");
        const QString authorized = fixtureText(u"nfce_authorized.xml"_s);
        QTest::newRow("authorized") << authorized << printed << 1;
        // The declaration names Latin-1, while the text itself travels as a JSON string.
        QTest::newRow("authorized, declared in Latin-1")
            << u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"_s + authorized << printed << 1;
        // Deep nesting inside infNFeSupl must end in the processing error message and no print.
        QTest::newRow("nested 300,000 deep")
            << QString(authorized)
                   .replace(u"</infNFeSupl>"_s,
                            testing::nestedElements(300'000) + u"</infNFeSupl>"_s)
            << QStringList{u"Erro ao processar o XML do Cupom Fiscal."_s} << 0;
    }

    void theNfceRoadKeepsAndPrintsTheBackendsNfce()
    {
        QFETCH(QString, xml);
        QFETCH(QStringList, shown);
        QFETCH(int, jobs);
        // Guards against an empty fixture. The word with ê is also what the encoding checks below
        // read.
        QVERIFY(xml.contains(u"Ipê"_s));
        // Model AUSENTE, so any attempt to load a SAT library would show up as a missing-library
        // message.
        signIn(unitIn(u"MG"_s, u"12345678"_s, u"AUSENTE"_s));
        m_env->backend.on("GET", salePath, FakeBackend::json(200, productSale()));
        m_env->backend.on(
            "POST", danfePath,
            FakeBackend::json(
                200, QJsonDocument(QJsonObject{{u"message"_s, u"NFC-e autorizada."_s},
                                               {u"authorization_xml"_s, xml},
                                               {u"invoice_number"_s, 421},
                                               {u"invoice_serie"_s, u"1"_s},
                                               {u"emission_at"_s, u"2026-12-16T09:41:07-03:00"_s},
                                               {u"access_key"_s,
                                                u"31261211222333000181650010000004211000004219"_s}})
                         .toJson(QJsonDocument::Compact)));

        QCoro::Task<> issue = controller()->emitNfe(4821);
        QTRY_VERIFY(issue.isReady());

        // One DANFE request and no CF-e report.
        QCOMPARE(requestsTo(*m_env, "POST", danfePath).size(), 1);
        QVERIFY(requestsTo(*m_env, "PUT", reportPath).isEmpty());
        // The document as it came, in a file any XML reader reads right.
        const QByteArray kept = fiscalFileBytes(FiscalIssue::fiscalXmlFileName(4821));
        // The file must end with the document from <nfeProc onward, as UTF-8. Whatever precedes
        // it, such as a declaration, may differ from what came.
        QVERIFY(kept.endsWith(xml.mid(xml.indexOf(u"<nfeProc"_s)).toUtf8()));
        QCOMPARE(readElement(kept, u"xNome"), u"Studio Ipê Beleza Ltda"_s);
        // No held CF-e is written on this road.
        QVERIFY(!QFile::exists(fiscalFilePath(FiscalIssue::heldCfeFileName(4821))));
        QTRY_COMPARE(m_env->snackBars(), shown);
        // One print job when the XML is processed, none for the nested row.
        QCOMPARE(QDir(m_jobs->path()).entryList(QDir::Files).size(), jobs);
    }

    // The rows give the library to place (empty means none) and the start and end of the single
    // message expected.
    void aSatLibraryThatCannotBeUsedIsNamed_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("ending");
        QTest::newRow("no file") << QString() << u"O arquivo "_s << u" não foi encontrado"_s;
        QTest::newRow("no EnviarDadosVenda")
            << QStringLiteral(PDV_NOT_A_SAT_PATH) << u"A biblioteca do SAT "_s
            << u" não tem a função EnviarDadosVenda."_s;
    }

    void aSatLibraryThatCannotBeUsedIsNamed()
    {
        QFETCH(QString, library);
        QFETCH(QString, opening);
        QFETCH(QString, ending);
        testing::FakeSatWorkplace workplace;
        // With no library placed, the row checks the message for a missing file.
        if (!library.isEmpty())
            testing::placeSatLibrary(library, QDir::currentPath(), false, u"OUTRO"_s);
        signIn(unitIn(u"SP"_s, u"12345678"_s, u"OUTRO"_s));
        m_env->backend.on("GET", salePath, FakeBackend::json(200, productSale()));

        QCoro::Task<> issue = controller()->emitNfe(4821);
        QTRY_VERIFY(issue.isReady());

        const QStringList shown = m_env->snackBars();
        QCOMPARE(shown.size(), 1);
        // The message must name SAT_OUTRO, which follows from model OUTRO.
        QVERIFY2(shown.constFirst().startsWith(opening) &&
                     shown.constFirst().contains(u"SAT_OUTRO"_s) &&
                     shown.constFirst().endsWith(ending),
                 qPrintable(shown.constFirst()));
        // The device is never called, since the library cannot give the function that sends the
        // sale.
        QCOMPARE(workplace.device.callCount(), 0);
        QVERIFY(requestsTo(*m_env, "PUT", reportPath).isEmpty());
    }

    // The rows give the unit's state and the statuses the sale read and the DANFE request answer
    // with.
    void aBackendFailureEndsTheIssueQuietly_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("saleStatus");
        QTest::addColumn<int>("danfeStatus");
        QTest::newRow("SP, the sale cannot be read") << u"SP"_s << 500 << 200;
        QTest::newRow("MG, the sale cannot be read") << u"MG"_s << 500 << 200;
        // The sale reads fine, but the backend refuses the NFC-e with 422.
        QTest::newRow("MG, the NFC-e is refused") << u"MG"_s << 200 << 422;
    }

    void aBackendFailureEndsTheIssueQuietly()
    {
        QFETCH(QString, state);
        QFETCH(int, saleStatus);
        QFETCH(int, danfeStatus);
        testing::FakeSatWorkplace workplace;
        signIn(unitIn(state));
        m_env->backend.on("GET", salePath,
                          saleStatus == 200
                              ? FakeBackend::json(200, productSale())
                              : FakeBackend::json(saleStatus, R"({"messages":["Falhou"]})"));
        m_env->backend.on("POST", danfePath,
                          FakeBackend::json(danfeStatus, R"({"message":"Rejeitada"})"));

        QCoro::Task<> issue = controller()->emitNfe(4821);
        QTRY_VERIFY(issue.isReady());

        // No message, no device call and no fiscal file.
        QCOMPARE(m_env->snackBars(), QStringList());
        QCOMPARE(workplace.device.callCount(), 0);
        QVERIFY(!QDir(fiscalFolder()).exists() ||
                QDir(fiscalFolder()).entryList(QDir::Files).isEmpty());
    }

private:
    // Each call asks the container for the SalesController, passing m_owner, which lives as long
    // as the test object.
    std::shared_ptr<SalesController> controller()
    {
        return ui::Container::instance().put<SalesController>(&m_owner);
    }

    // Print-job folder, replaced in each init.
    std::unique_ptr<QTemporaryDir> m_jobs;
    // Fake backend and UI state, rebuilt for each test.
    std::unique_ptr<testing::UiTestEnvironment> m_env;
    QWidget m_owner;
};

QTEST_MAIN(FiscalIssueTest)
#include "tst_fiscal_issue.moc"
