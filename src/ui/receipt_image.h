#pragma once

#include "services/print/receipt_render.h"

#include <QImage>

namespace pdv::ui {

// The paper as a picture: a strip of receipt paper with its lines in a fixed-width font, bold
// where the printer prints bold, a box where a QR code prints and a dashed line at a cut.
QImage receiptImage(const QList<print::PaperLine> &paper, print::PaperProfile profile = {});

} // namespace pdv::ui
