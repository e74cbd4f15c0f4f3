#pragma once

#include "platform/spooler.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

namespace pdv::print {

// The operator installs the receipt printer under this name; its documents carry it too.
inline const QString receiptPrinterName = QStringLiteral("PRINTER_VELMIRAN");

// A spooler step that failed. The text, "Exception: " and the step's message, is what the
// operator is shown.
class PrintError : public std::runtime_error
{
public:
    explicit PrintError(const QString &message)
        : std::runtime_error((QStringLiteral("Exception: ") + message).toStdString())
    {}
};

// One raw job to one printer, made for each print.
class RawPrinter
{
public:
    RawPrinter(const QString &printerName, platform::Spooler &spooler);

    // Sends the byte lists as one document of the data type "RAW", named after the printer, on
    // one page, with one write each. Returns whether every step reported success; an empty list
    // starts no job. Fails with PrintError when the printer cannot be opened, the document
    // cannot be started or a write is short. The printer is closed on every path.
    bool printLines(const QList<QByteArray> &lines);

private:
    QString m_printerName;
    platform::Spooler &m_spooler;
};

} // namespace pdv::print
