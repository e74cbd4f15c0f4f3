#pragma once

#include "fiscal_receipt.h"

#include <QString>

#include <optional>

namespace pdv::print {

// Reads a CF-e (root CFe) or an NFC-e (root nfeProc holding NFe, or NFe) into what its printed
// receipt shows; none for any other document, one that is not well-formed XML, one that nests
// deeper than maxXmlDepth or one longer than maxXmlSize.
std::optional<FiscalReceipt> readFiscalReceipt(const QString &xml);

} // namespace pdv::print
