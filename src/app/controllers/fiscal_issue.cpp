#include "fiscal_issue.h"

#include "app/models/json_reader.h"
#include "services/api/api_service_sales.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/fiscal/xml/xml_declaration.h"
#include "services/fiscal/xml/xml_nesting.h"
#include "services/io/io_service.h"
#include "services/print/fiscal_receipt_reader.h"
#include "services/storage/signed_in_state.h"
#include "ui/feedback.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QJsonDocument>
#include <QRegularExpression>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

// The SAT puts shorter texts in the CF-e field when it has no CF-e to give.
constexpr qsizetype longestNonCfe = 100;

const QString cfePrefix = u"CFe"_s;

// Keeps a fiscal file, never replacing one already kept; one that cannot be written does not
// stop the issue, so its failure goes to the console.
QCoro::Task<> keepFiscalFile(QString fileName, QByteArray content)
{
    try {
        if (!co_await IoService::keep(fileName, std::move(content)))
            qInfo().noquote() << "The fiscal file" << fileName << "is kept already.";
    } catch (const std::exception &error) {
        qWarning().noquote() << "A fiscal file could not be written:" << error.what();
    }
}

// Prints the receipt without holding up the issue.
QCoro::Task<> printReceipt(FiscalIssue::PrintReceipt print, Sale sale)
{
    try {
        QCoro::Task<> printing = print(std::move(sale));
        co_await std::move(printing);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The fiscal receipt could not be printed:" << error.what();
    }
}

// The backend sends these numbers as texts or as JSON numbers.
std::optional<QString> textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return json::numberText(value.toDouble());
    return std::nullopt;
}

std::optional<QString> elementText(const QDomElement &parent, const QString &name)
{
    const QDomElement element = parent.firstChildElement(name);
    if (element.isNull())
        return std::nullopt;
    return element.text();
}

QDomElement infCFeOf(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    return root.tagName() == cfePrefix ? root.firstChildElement(u"infCFe"_s) : QDomElement();
}

// The emitter the sale document names, whose CF-e the SAT returns.
QString emitterOf(const QString &saleDocument)
{
    QDomDocument document;
    if (!document.setContent(saleDocument))
        return QString();
    return elementText(infCFeOf(document).firstChildElement(u"emit"_s), u"CNPJ"_s)
        .value_or(QString());
}

// A CF-e kept from an earlier issue of the sale, with what the sale takes from it.
struct HeldCfe
{
    QString xml;
    QString accessKey;
    QDateTime emittedAt;
    std::optional<QString> invoiceNumber;
    std::optional<QString> invoiceSerie;
};

// The kept CF-e of the sale, when it is a complete CF-e of the unit that issues the sale
// document. Its totals are the SAT's own arithmetic and are not judged: a CF-e kept for the sale
// is that sale's CF-e.
std::optional<HeldCfe> heldCfe(const QByteArray &bytes, const QString &saleDocument)
{
    const QString xml = NfcService::cfeText(bytes);
    if (!withinXmlBounds(xml))
        return std::nullopt;
    static const QRegularExpression accessKeyForm(u"^[0-9]{44}$"_s);
    const std::optional<print::FiscalReceipt> receipt = print::readFiscalReceipt(xml);
    if (!receipt || receipt->kind != cfePrefix || !receipt->emittedAt ||
        !accessKeyForm.match(receipt->accessKey).hasMatch() ||
        receipt->emitterCnpj != emitterOf(saleDocument)) {
        return std::nullopt;
    }
    QDomDocument document;
    if (!document.setContent(xml))
        return std::nullopt;
    const QDomElement ide = infCFeOf(document).firstChildElement(u"ide"_s);
    return HeldCfe{xml, receipt->accessKey, *receipt->emittedAt, elementText(ide, u"nCFe"_s),
                   elementText(ide, u"numeroCaixa"_s)};
}

// Tells the backend of the sale's CF-e; the receipt is printed whether or not it was told.
QCoro::Task<> reportCfe(Sale sale, FiscalIssue::PrintReceipt printCfe)
{
    std::optional<QJsonObject> answer;
    try {
        answer = co_await ApiService::postIssueCfe(sale);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The CF-e of the sale could not be reported:" << error.what();
    }
    if (answer) {
        qInfo().noquote() << QJsonDocument(*answer).toJson(QJsonDocument::Compact);
        if (answer->value("result"_L1).toString() == "success"_L1)
            ui::Feedback::snackBar(u"Cupom Fiscal Sincronizado com sucesso"_s);
    } else {
        ui::Feedback::snackBar(
            u"Cupom Fiscal emitido, mas não sincronizado. Emita novamente para sincronizar."_s);
    }
    printReceipt(std::move(printCfe), std::move(sale));
}

// The SAT's CF-e for the sale document, set on the sale; false when the SAT gave none (the
// operator has been told why) or the answer cannot be kept.
QCoro::Task<bool> issueThroughSat(const Company &unit, qint64 saleId, const QString &saleDocument,
                                  Sale &sale)
{
    SatAnswer answer;
    try {
        SatService sat(unit.satModel);
        answer = sat.enviarDados(unit.satActivationCode.value_or(QString()), saleDocument);
    } catch (const SatLibraryError &error) {
        ui::Feedback::snackBar(QString::fromUtf8(error.what()));
        co_return false;
    }
    qInfo() << "XML Sat";
    qInfo().noquote() << answer.mensagem.value_or(QString());
    if (const std::optional<QString> refusal = FiscalIssue::satRefusal(answer)) {
        ui::Feedback::snackBar(*refusal);
        co_return false;
    }
    // Only an answer that is not base64 fails here, before it is called a success.
    const QByteArray cfe = NfcService::cfeFileBytes(NfcService::cfeBytes(*answer.arquivoCFeBase64));
    ui::Feedback::snackBar(u"Cupom Fiscal Emitido com sucesso"_s);
    // Kept as the SAT wrote it, before anything else can fail, reading it included: this CF-e
    // exists now, and the sale must not get another one. What is reported now is what will be
    // read back from the file for a report later.
    co_await keepFiscalFile(FiscalIssue::heldCfeFileName(saleId), cfe);
    const CfeInfo info = NfcService::getInfo(NfcService::cfeText(cfe));
    sale.authorizationXml = info.xml;
    sale.invoiceNumber = info.invoiceNumber;
    sale.invoiceSerie = info.invoiceSerie;
    sale.emissionAt = info.emissionAt;
    if (!answer.chaveConsulta || answer.chaveConsulta->isEmpty()) {
        qWarning() << "The SAT answer has no access key; the CF-e is reported at the next issue.";
        co_return false;
    }
    const QString &key = *answer.chaveConsulta;
    sale.accessKey = key.startsWith(cfePrefix) ? key.mid(cfePrefix.size()) : key;
    co_return true;
}

QCoro::Task<> satRoad(Company unit, qint64 saleId, FiscalIssue::PrintReceipt printCfe)
{
    Sale sale = co_await ApiService::getSale(saleId);
    // A CF-e lists products only, and the SAT refuses one without any.
    if (!sale.hasProducts())
        co_return;
    const QString saleDocument = NfcService::saleXml(sale);

    if (const std::optional<QByteArray> kept =
            IoService::readBytes(FiscalIssue::heldCfeFileName(saleId))) {
        // The SAT issued a CF-e for this sale before: it is reported, and the SAT is never asked
        // for a second one.
        const std::optional<HeldCfe> held = heldCfe(*kept, saleDocument);
        if (!held) {
            qWarning() << "The CF-e kept for sale" << saleId << "cannot be used.";
            ui::Feedback::snackBar(FiscalIssue::unusableHeldCfeMessage);
            co_return;
        }
        qInfo() << "The CF-e kept for sale" << saleId << "is reported again.";
        sale.authorizationXml = held->xml;
        sale.invoiceNumber = held->invoiceNumber;
        sale.invoiceSerie = held->invoiceSerie;
        sale.emissionAt = held->emittedAt;
        sale.accessKey = held->accessKey;
    } else {
        QCoro::Task<bool> issuing = issueThroughSat(unit, saleId, saleDocument, sale);
        if (!co_await std::move(issuing))
            co_return;
    }
    keepFiscalFile(FiscalIssue::fiscalXmlFileName(saleId), saleDocument.toUtf8());
    QCoro::Task<> reporting = reportCfe(std::move(sale), std::move(printCfe));
    co_await std::move(reporting);
}

QCoro::Task<> nfceRoad(qint64 saleId, FiscalIssue::PrintReceipt printCfe)
{
    Sale sale = co_await ApiService::getSale(saleId);
    if (!sale.hasProducts())
        co_return;
    const QJsonObject answer = co_await ApiService::sendDanfe(saleId);
    sale.authorizationXml = json::text(answer, "authorization_xml"_L1);
    sale.invoiceNumber = textOf(answer.value("invoice_number"_L1));
    sale.invoiceSerie = textOf(answer.value("invoice_serie"_L1));
    sale.emissionAt = json::isoDateTime(answer, "emission_at"_L1);
    sale.accessKey = textOf(answer.value("access_key"_L1));
    if (sale.authorizationXml) {
        keepFiscalFile(FiscalIssue::fiscalXmlFileName(saleId),
                       declaredAsUtf8(*sale.authorizationXml).toUtf8());
    }
    printReceipt(std::move(printCfe), std::move(sale));
    qInfo().noquote() << QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

} // namespace

QCoro::Task<> FiscalIssue::emitNfe(qint64 saleId, PrintReceipt printCfe)
{
    const Company unit = SignedInState::company().value_or(Company());
    try {
        if (unit.state == u"SP"_s) {
            QCoro::Task<> road = satRoad(unit, saleId, std::move(printCfe));
            co_await std::move(road);
        } else {
            QCoro::Task<> road = nfceRoad(saleId, std::move(printCfe));
            co_await std::move(road);
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "The fiscal issue of sale" << saleId << "ended:" << error.what();
    }
}

std::optional<QString> FiscalIssue::satRefusal(const SatAnswer &answer)
{
    if (answer.CCCC == u"SAT Desconectado"_s)
        return u"SAT não está conectado."_s;
    if (answer.arquivoCFeBase64 && answer.arquivoCFeBase64->size() > longestNonCfe)
        return std::nullopt;
    // An answer without "|" is all in its first field.
    const QString reason = answer.EEEEE
                               ? *answer.EEEEE + u" - "_s + answer.mensagem.value_or(QString())
                               : answer.numeroSessao.value_or(QString());
    return u"SAT recusou a venda: "_s + reason;
}

QString FiscalIssue::heldCfeFileName(qint64 saleId)
{
    return u"sale_"_s + QString::number(saleId) + u"_cfe_sat.xml"_s;
}

QString FiscalIssue::fiscalXmlFileName(qint64 saleId)
{
    return u"sale_"_s + QString::number(saleId) + u"_cfe.xml"_s;
}

} // namespace pdv
