#pragma once

#include "services/print/esc_pos.h"
#include "services/print/fiscal_receipt.h"

#include <QByteArray>
#include <QDateTime>

namespace pdv {

// The printed fiscal receipt of a CF-e or an NFC-e, with its access key and QR code.
class CustomPrinter
{
public:
    explicit CustomPrinter(print::PaperProfile paper = {})
        : m_paper(paper)
    {}

    // The whole print job, laid out at once. "Data:" is the document's own emission time; printedAt
    // only stands in for a document without one. Fails with print::LayoutError for a value that is
    // not a number, or a QR text the printer cannot carry as it is: too long for it, or with a
    // character outside Latin-1.
    QByteArray bufferDanfe(const print::FiscalReceipt &receipt,
                           QDateTime printedAt = QDateTime::currentDateTime()) const;

private:
    print::PaperProfile m_paper;
};

} // namespace pdv
