// A SAT answer of any bytes, as the maker's library returns it for a sale or a cancellation:
// split into its fields, judged a refusal or not, and its CF-e decoded from base64 and read for
// what the sale keeps of it. A CF-e that is not base64 or not XML fails with NfcError; nothing
// crashes, hangs or leaks.
#include "app/controllers/fiscal_issue.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/fiscal/sat/sat_service.h"

#include <cstddef>
#include <cstdint>

using namespace pdv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The library's answer is a zero-terminated text: nothing after a zero byte reaches us.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const SatAnswer answer = SatAnswer::fromText(QString::fromUtf8(bytes.constData()));
    if (FiscalIssue::satRefusal(answer) || !answer.arquivoCFeBase64)
        return 0;
    try {
        NfcService::getInfo(NfcService::decodeCfe(*answer.arquivoCFeBase64));
    } catch (const NfcError &) {
        // a CF-e that cannot be read
    }
    return 0;
}
