/*
 * Decides what the payment button opens. Missing fields are checked first, so the register answer
 * matters only once professional, operator and rows are all present. After that, an absent answer
 * or -1 leads to the register check, and any other id opens the payment.
 */
#include "payment_gate.h"

namespace pdv {

PaymentStep paymentStep(bool hasProfessional, bool hasOperator, bool hasRows,
                        std::optional<qint64> checkedRegisterId)
{
    if (missingFieldsMessage(hasProfessional, hasOperator, hasRows))
        return PaymentStep::MissingFields;
    if (!checkedRegisterId || *checkedRegisterId == -1)
        return PaymentStep::CheckRegister;
    return PaymentStep::Payment;
}

std::optional<QString> missingFieldsMessage(bool hasProfessional, bool hasOperator, bool hasRows)
{
    if (hasProfessional && hasOperator && hasRows)
        return std::nullopt;
    QString message = QStringLiteral("Por favor, preencha o campo ");
    if (!hasProfessional)
        message += QStringLiteral("'Profissional' ");
    if (!hasOperator)
        message += QStringLiteral("'Operador' ");
    if (!hasRows)
        message += QStringLiteral("Produto/Serviço");
    return message;
}

} // namespace pdv
