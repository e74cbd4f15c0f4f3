// A fiscal document of any bytes (the NFC-e the backend authorized, the CF-e the SAT returned
// or the copy kept of either), read into its receipt and laid out as printing lays it out, into
// the bytes that would go to the printer. A document that cannot be read gives no receipt, a
// value that cannot be printed a LayoutError; nothing crashes, hangs or leaks.
#include "app/widgets/custom_printer.h"
#include "fuzz_support.h"
#include "services/print/fiscal_receipt_reader.h"

#include <cstddef>
#include <cstdint>

using namespace pdv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString xml = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<print::FiscalReceipt> receipt = print::readFiscalReceipt(xml);
    if (!receipt)
        return 0;
    try {
        CustomPrinter().bufferDanfe(*receipt, fuzzing::printedAt());
    } catch (const print::LayoutError &) {
        // a value the receipt cannot print
    }
    return 0;
}
