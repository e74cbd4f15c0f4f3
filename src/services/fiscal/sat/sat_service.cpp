/*
 * Carries out sale and cancellation calls on the unit's SAT device through its library and reads
 * each answer. SatAnswer::fromText splits the answer on "|" and assigns the parts to fields by
 * position through a table of member pointers. SatService reads the signed-in company once at
 * construction and opens the library in production mode only when its envId is 1. Each call draws
 * a fresh session number from SatSessionNumbers.
 */
#include "sat_service.h"

#include "sat_session_numbers.h"
#include "services/config/settings.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/storage/signed_in_state.h"

#include <QDebug>
#include <QDir>
#include <QStringList>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace pdv {

namespace {

// Position i of the answer text goes to the i-th member here, so this order must match the SAT's.
constexpr std::array answerFields{
    &SatAnswer::numeroSessao,     &SatAnswer::EEEEE,        &SatAnswer::CCCC,
    &SatAnswer::mensagem,         &SatAnswer::cod,          &SatAnswer::mensagemSEFAZ,
    &SatAnswer::arquivoCFeBase64, &SatAnswer::timeStamp,    &SatAnswer::chaveConsulta,
    &SatAnswer::valorTotalCFe,    &SatAnswer::CPFCNPJValue, &SatAnswer::assinaturaQRCODE,
};

// A shorter text cannot be a CF-e; the SAT puts such texts there when it has none to give.
constexpr qsizetype shortestCancellationCfe = 11;

} // namespace

SatAnswer SatAnswer::fromText(const QString &answer)
{
    SatAnswer fields;
    const QStringList parts = answer.split(u'|');
    // Stops at the shorter of table and parts; members not reached stay nullopt. An empty answer
    // still splits into one empty part, so numeroSessao becomes "".
    for (std::size_t i = 0; i < answerFields.size() && i < std::size_t(parts.size()); ++i)
        fields.*answerFields[i] = parts[qsizetype(i)];
    return fields;
}

// m_unit is declared before m_library, so it is already set when the library is opened with its
// envId.
SatService::SatService(const std::optional<QString> &satModel)
    : m_sessionNumber(SatSessionNumbers::draw())
    , m_unit(SignedInState::company().value_or(Company()))
    , m_library(SatLibrary::open(QDir::currentPath(), m_unit.envId == 1, satModel,
                                 Settings::satCallingConvention()))
{}

SatAnswer SatService::enviarDados(const QString &activationCode, const QString &saleDocument)
{
    // Kept in the object so sessionNumber() reports the number of the last sale call.
    m_sessionNumber = SatSessionNumbers::draw();
    return SatAnswer::fromText(
        m_library.enviarDadosVenda(m_sessionNumber, activationCode, saleDocument));
}

SatAnswer SatService::CancelarUltimaVenda(const Sale &sale)
{
    const std::int32_t sessionNumber = SatSessionNumbers::draw();
    // An absent access key gives an empty key, and the library gets "CFe" alone.
    const QString accessKey = sale.accessKey.value_or(QString());
    SatAnswer answer = SatAnswer::fromText(
        m_library.cancelarUltimaVenda(sessionNumber, m_unit.satActivationCode.value_or(QString()),
                                      u"CFe"_s + accessKey, NfcService::cancelXml(accessKey)));
    // Without a CF-e of at least 11 characters, xml stays nullopt.
    if (!answer.arquivoCFeBase64 || answer.arquivoCFeBase64->size() < shortestCancellationCfe)
        return answer;
    // The SAT has cancelled the sale once it returns a CF-e, whether or not it can be read: the
    // backend is still to be told.
    try {
        answer.xml = NfcService::decodeCfe(*answer.arquivoCFeBase64);
    } catch (const NfcError &error) {
        qWarning().noquote() << "The SAT cancelled the sale; its CF-e cannot be read:"
                             << error.what();
        // An empty string, not nullopt, marks a CF-e that was returned but could not be read.
        answer.xml = QString();
    }
    return answer;
}

} // namespace pdv
