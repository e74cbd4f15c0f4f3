// A postal-code service's answer of any bytes: read into its JSON object, then the texts that the
// customer form fills in from it. Anything but a JSON object fails with CepError; nothing
// crashes, hangs or leaks.
#include "services/cep/search_cep.h"

#include <cstddef>
#include <cstdint>

using namespace pdv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    std::optional<QJsonObject> answer;
    try {
        answer = readCepAnswer(body);
    } catch (const CepError &) {
        return 0; // an answer that is not a JSON object
    }
    if (!answer)
        return 0;
    for (const char *key : {"logradouro", "bairro", "uf", "localidade"}) {
        const QJsonValue value = answer->value(QLatin1StringView(key));
        if (value.isString())
            value.toString();
    }
    return 0;
}
