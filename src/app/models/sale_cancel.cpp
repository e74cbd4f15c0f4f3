/*
 * Cancels a sale at the SAT, records the result on the Sale and later checks whether that
 * cancellation holds. cancel asks SatService to cancel the last sale. Only after an answer with
 * XML does it set the reason, the time and the document, then hand the decoded CF-e to keep.
 * isCancelledAtSat reads the file cancellationFile names for the same sale and parses it with
 * cancelledKey. It then compares the cancelled key with the sale's own access key.
 */
#include "sale.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/fiscal/sat/sat_service.h"
#include "services/fiscal/xml/xml_nesting.h"
#include "services/io/io_service.h"
#include "services/storage/signed_in_state.h"

#include <QDebug>
#include <QXmlStreamReader>

#include <exception>

namespace pdv {

namespace {

QString cancellationFile(const Sale &sale)
{
    // A sale without an id gives "cancel_sale_0_cfe.xml", so every such sale shares that one file.
    return QStringLiteral("cancel_sale_%1_cfe.xml").arg(sale.id.value_or(0));
}

// Kept byte for byte as the SAT wrote it, and never over a cancellation CF-e kept before.
QCoro::Task<> keep(QString fileName, QByteArray content)
{
    try {
        // Errors are caught here because cancel starts this task without awaiting it, and nothing
        // else would see them. A false answer is logged as an existing file.
        if (!co_await IoService::keep(fileName, std::move(content)))
            qWarning().noquote() << "A cancellation CF-e is kept already as" << fileName;
    } catch (const std::exception &error) {
        qWarning().noquote() << "The cancellation CF-e could not be kept:" << error.what();
    }
}

// The key a cancellation CF-e cancels ("CFe" and 44 digits); none for a document that is not
// a whole, well-formed cancellation nested no deeper than a fiscal document may be.
std::optional<QString> cancelledKey(const QString &xml)
{
    if (!withinXmlBounds(xml))
        return std::nullopt;
    QXmlStreamReader reader(xml);
    std::optional<QString> key;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // A DTD anywhere rejects the whole document, even after the key was found.
        if (token == QXmlStreamReader::DTD)
            return std::nullopt;
        // Only the first infCFe counts. If it has no chCanc attribute, the key is set to the empty
        // text, which never equals "CFe" plus a non-empty access key.
        if (token == QXmlStreamReader::StartElement && reader.name() == u"infCFe" && !key)
            key = reader.attributes().value(QStringLiteral("chCanc")).toString();
    }
    // A parse error anywhere in the text, even after the key was read, gives no key.
    if (reader.hasError())
        return std::nullopt;
    return key;
}

} // namespace

SaleCancelError::SaleCancelError(const QString &why)
    : std::runtime_error(
          (QStringLiteral("Erro no cancelamento da ultima venda\n") + why).toStdString())
{}

void Sale::cancel(const QString &reason)
{
    SatAnswer answer;
    try {
        // With no signed-in company, a default Company's SAT model is used. Any std::exception
        // from the SAT call becomes a SaleCancelError carrying its text.
        answer = SatService(SignedInState::company().value_or(Company()).satModel)
                     .CancelarUltimaVenda(*this);
    } catch (const std::exception &error) {
        throw SaleCancelError(QString::fromUtf8(error.what()));
    }
    // Without XML, the message joins the two parts with " - ". When both are absent the reason is
    // just " - ".
    if (!answer.xml)
        throw SaleCancelError(answer.EEEEE.value_or(QString()) + QStringLiteral(" - ") +
                              answer.mensagem.value_or(QString()));
    // The sale changes only from here on, after the SAT has given its XML.
    reasonForCancel = reason;
    outAt = QDateTime::currentDateTime();
    cancelXml = *answer.xml;
    // An empty XML text is kept on the sale, but no file is written.
    if (!cancelXml->isEmpty())
        keep(cancellationFile(*this),
             NfcService::cfeFileBytes(NfcService::cfeBytes(*answer.arquivoCFeBase64)));
}

bool Sale::isCancelledAtSat() const
{
    // A missing or empty access key answers false without reading any file.
    if (!accessKey || accessKey->isEmpty())
        return false;
    const std::optional<QByteArray> held = IoService::readBytes(cancellationFile(*this));
    // The file must exist and its cancelled key must be exactly "CFe" followed by the access key.
    // An unreadable or rejected document gives no key, so the answer is false.
    return held && cancelledKey(NfcService::cfeText(*held)) == QStringLiteral("CFe") + *accessKey;
}

} // namespace pdv
