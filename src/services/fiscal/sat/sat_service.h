#pragma once

#include "app/models/company.h"
#include "app/models/sale.h"
#include "platform/sat_library.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace pdv {

// The fields of a SAT answer, in the order the answer text gives them, separated by "|". An
// answer with fewer fields leaves the later ones empty; fields beyond the twelfth are ignored.
struct SatAnswer
{
    std::optional<QString> numeroSessao;
    std::optional<QString> EEEEE;
    std::optional<QString> CCCC;
    std::optional<QString> mensagem;
    std::optional<QString> cod;
    std::optional<QString> mensagemSEFAZ;
    std::optional<QString> arquivoCFeBase64;
    std::optional<QString> timeStamp;
    std::optional<QString> chaveConsulta;
    std::optional<QString> valorTotalCFe;
    std::optional<QString> CPFCNPJValue;
    std::optional<QString> assinaturaQRCODE;
    // Not a field of the answer: the decoded cancellation CF-e, set by
    // SatService::CancelarUltimaVenda when the answer carries one; empty when the CF-e it carries
    // cannot be read.
    std::optional<QString> xml;

    static SatAnswer fromText(const QString &answer);
};

// One operation on the unit's SAT device, through its maker's library. Made for each operation
// and not kept.
class SatService
{
public:
    // Reads the unit from the store and loads the library of the model, to be called in the
    // calling convention of the settings; fails with SatLibraryError "O arquivo <path> não foi
    // encontrado".
    explicit SatService(const std::optional<QString> &satModel);

    // The session number of the next sale call.
    std::int32_t sessionNumber() const { return m_sessionNumber; }

    // Sends the CF-e sale document under a new session number, which the object keeps.
    SatAnswer enviarDados(const QString &activationCode, const QString &saleDocument);

    // Cancels the sale's CF-e with the stored unit's activation code, under a session number of
    // its own that does not replace the object's. The answer's CF-e, when it has more than 10
    // characters, is decoded into "xml"; one that cannot be decoded gives an empty "xml".
    SatAnswer CancelarUltimaVenda(const Sale &sale);

private:
    std::int32_t m_sessionNumber;
    Company m_unit;
    SatLibrary m_library;
};

} // namespace pdv
