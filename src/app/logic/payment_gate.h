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
    // No register is known to be open: the check has not answered, failed, or found none. The
    // backend is asked again before anything else, and only its "none open" opens the "Abrir
    // Caixa" dialog, so a register that is open is never opened a second time, not even one
    // opened by an opening whose answer was lost. No sale is posted against a register that is
    // not open.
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
