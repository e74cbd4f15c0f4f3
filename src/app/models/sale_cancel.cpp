#include "sale.h"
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
    return QStringLiteral("cancel_sale_%1_cfe.xml").arg(sale.id.value_or(0));
}

QCoro::Task<> keep(QString fileName, QString content)
{
    try {
        co_await IoService::write(fileName, content);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The cancellation CF-e could not be kept:" << error.what();
    }
}

// The key a cancellation CF-e cancels ("CFe" and 44 digits); none for a document that is not
// a whole, well-formed cancellation nested no deeper than a fiscal document may be.
std::optional<QString> cancelledKey(const QString &xml)
{
    if (!nestsWithinBound(xml))
        return std::nullopt;
    QXmlStreamReader reader(xml);
    std::optional<QString> key;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
            return std::nullopt;
        if (token == QXmlStreamReader::StartElement && reader.name() == u"infCFe" && !key)
            key = reader.attributes().value(QStringLiteral("chCanc")).toString();
    }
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
        answer = SatService(SignedInState::company().value_or(Company()).satModel)
                     .CancelarUltimaVenda(*this);
    } catch (const std::exception &error) {
        throw SaleCancelError(QString::fromUtf8(error.what()));
    }
    if (!answer.xml)
        throw SaleCancelError(answer.EEEEE.value_or(QString()) + QStringLiteral(" - ") +
                              answer.mensagem.value_or(QString()));
    reasonForCancel = reason;
    outAt = QDateTime::currentDateTime();
    cancelXml = *answer.xml;
    if (!cancelXml->isEmpty())
        keep(cancellationFile(*this), *cancelXml);
}

bool Sale::isCancelledAtSat() const
{
    if (!accessKey || accessKey->isEmpty())
        return false;
    const std::optional<QString> held = IoService::read(cancellationFile(*this));
    return held && cancelledKey(*held) == QStringLiteral("CFe") + *accessKey;
}

} // namespace pdv
