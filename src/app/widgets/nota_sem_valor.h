#pragma once

#include "services/print/esc_pos.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariantMap>

namespace pdv {

// The non-fiscal order receipt, "CUPOM SEM VALOR FISCAL", laid out from the order-receipt
// document read as a map (Cupom, infCFe, ...).
class CupomPrinter
{
public:
    explicit CupomPrinter(print::PaperProfile paper = {})
        : m_paper(paper)
    {}

    // The whole print job, laid out at once. Fails with print::LayoutError for a value that is not
    // a number.
    QByteArray bufferDanfe(const QVariantMap &receipt,
                           QDateTime printedAt = QDateTime::currentDateTime()) const;

private:
    print::PaperProfile m_paper;
};

} // namespace pdv
