/*
 * Turns a receipt into one raw byte job and sends it to the receipt printer through the system
 * spooler. The two public methods differ only in the layout that builds the job: CupomPrinter
 * reads a map, and CustomPrinter reads a fiscal receipt model.
 */
#include "printer_controller.h"

#include "app/widgets/custom_printer.h"
#include "app/widgets/nota_sem_valor.h"
#include "platform/spooler.h"
#include "services/print/fiscal_receipt_reader.h"
#include "services/print/raw_printer.h"
#include "ui/feedback.h"

namespace pdv {

void PrinterController::printCustomLayout(const QVariantMap &receipt)
{
    print(CupomPrinter().bufferDanfe(receipt));
}

void PrinterController::printNFE(const print::FiscalReceipt &receipt)
{
    print(CustomPrinter().bufferDanfe(receipt));
}

std::optional<print::FiscalReceipt> PrinterController::parseXml(const QString &xml) const
{
    return print::readFiscalReceipt(xml);
}

void PrinterController::print(const QByteArray &job)
{
    const std::unique_ptr<platform::Spooler> spooler = platform::systemSpooler();
    print::RawPrinter printer(print::receiptPrinterName, *spooler);
    // A false from printLines becomes PrintFailed, so callers only ever see failure as an
    // exception and the snack bar is skipped.
    if (!printer.printLines({job}))
        throw PrintFailed();
    ui::Feedback::snackBar(QStringLiteral("Cupom impresso com sucesso."));
}

} // namespace pdv
