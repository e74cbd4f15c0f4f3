#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace pdv {

// What "Realizar Pagamento" opens.
enum class PaymentStep
{
    // The "Campos Vazios" dialog with missingFieldsMessage.
    MissingFields,
    // The "Abrir Caixa" dialog: no sale is posted against a register that is not open.
    OpenRegister,
    // The open-register check has not answered, or failed: the backend is asked again before
    // anything else, so a register that is open is never opened a second time.
    CheckRegister,
    // The payment dialog.
    Payment,
};

// `checkedRegisterId` is the open-register check's answer: absent while it has not answered or
// when it failed, -1 when no register is open.
PaymentStep paymentStep(bool hasProfessional, bool hasOperator, bool hasRows,
                        std::optional<qint64> checkedRegisterId);

// "Por favor, preencha o campo " followed by what is missing, in this order: "'Profissional' ",
// "'Operador' ", "Produto/Serviço"; nothing when all three are there.
std::optional<QString> missingFieldsMessage(bool hasProfessional, bool hasOperator, bool hasRows);

} // namespace pdv
