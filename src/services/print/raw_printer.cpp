#include "services/print/raw_printer.h"

#include <cstddef>
#include <span>

namespace pdv::print {
namespace {

PrintError stepError(QStringView step, qint64 status, std::uint32_t error)
{
    return PrintError(
        QStringLiteral("%1 error, status: %2, error: %3").arg(step).arg(status).arg(error));
}

// Closes the printer when the job is over, however it ends.
class PrinterCloser
{
public:
    PrinterCloser(platform::Spooler &spooler, platform::SpoolerHandle handle)
        : m_spooler(spooler)
        , m_handle(handle)
    {}
    ~PrinterCloser() { m_spooler.close(m_handle); }
    PrinterCloser(const PrinterCloser &) = delete;
    PrinterCloser &operator=(const PrinterCloser &) = delete;

private:
    platform::Spooler &m_spooler;
    platform::SpoolerHandle m_handle;
};

} // namespace

RawPrinter::RawPrinter(const QString &printerName, platform::Spooler &spooler)
    : m_printerName(printerName)
    , m_spooler(spooler)
{}

// The spooler's last error is read right after the failing call: the clean-up calls after it
// overwrite it.
bool RawPrinter::printLines(const QList<QByteArray> &lines)
{
    if (lines.isEmpty())
        return false;

    const std::u16string name = m_printerName.toStdU16String();
    platform::SpoolerHandle handle = platform::SpoolerHandle::none;
    const int opened = m_spooler.open(name, handle);
    if (!opened)
        throw stepError(u"OpenPrint", opened, m_spooler.lastError());
    const PrinterCloser closer(m_spooler, handle);

    const std::uint32_t job = m_spooler.startDocument(handle, name, u"RAW");
    if (job == 0)
        throw stepError(u"StartDocPrinter", job, m_spooler.lastError());

    bool result = m_spooler.startPage(handle) != 0;
    if (!result) {
        m_spooler.endDocument(handle);
        return false;
    }
    for (const QByteArray &line : lines) {
        const auto bytes = std::as_bytes(
            std::span<const char>(line.constData(), static_cast<std::size_t>(line.size())));
        std::size_t written = 0;
        const int status = m_spooler.write(handle, bytes, written);
        if (written != bytes.size()) {
            const std::uint32_t error = m_spooler.lastError();
            // A receipt cut short must not reach the paper: a half-sent QR code command would
            // swallow the start of the next receipt.
            m_spooler.abort(handle);
            throw stepError(u"WritePrinter", status, error);
        }
        result = status != 0;
        if (!result)
            break;
    }
    m_spooler.endPage(handle);
    m_spooler.endDocument(handle);
    return result;
}

} // namespace pdv::print
