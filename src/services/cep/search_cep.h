#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace pdv {

// A postal-code lookup that got no usable answer.
class CepError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Looks the postal code up at the postal-code service (the PDV_CEP_URL setting), with none of
// the backend's headers. The code is its 8 digits, or the same written "#####-###"; any other
// text throws CepError without a request. Completes with the service's answer, or with nothing
// when the service does not know the code ("erro" in its answer). A status other than 200, no
// answer at all, an answer not ended within Settings::requestTimeout or one that is not a JSON
// object throws CepError("Erro ao buscar CEP").
QCoro::Task<std::optional<QJsonObject>> buscarCep(QString cep);

// The body of the service's answer with status 200: its JSON object, or nothing when it holds
// "erro". Anything but a JSON object throws CepError("Erro ao buscar CEP").
std::optional<QJsonObject> readCepAnswer(const QByteArray &answer);

} // namespace pdv
