#pragma once

#include "services/print/fiscal_receipt.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

namespace pdv {

// A print that every spooler step reported done but one reported failure.
class PrintFailed : public std::runtime_error
{
public:
    PrintFailed()
        : std::runtime_error("Erro na impresão, tente novamente")
    {}
};

// Prints a receipt on the receipt printer, "PRINTER_VELMIRAN", as one raw job through the
// platform's spooler (or the file sink named by PDV_PRINT_TO_FILE). Made for each print.
class PrinterController
{
public:
    // The order receipt from its document read as a map; the fiscal receipt from its model.
    // Each shows "Cupom impresso com sucesso." once the job is written, and fails with the
    // layout's or the spooler's error, or PrintFailed, otherwise.
    void printCustomLayout(const QVariantMap &receipt);
    void printNFE(const print::FiscalReceipt &receipt);

    // The receipt model of a CF-e or an NFC-e; none for a text that cannot be read.
    std::optional<print::FiscalReceipt> parseXml(const QString &xml) const;

private:
    void print(const QByteArray &job);
};

} // namespace pdv
