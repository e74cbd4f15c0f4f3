/*
 * Passes each call straight to the Windows spooler, with the SpoolerHandle carrying the printer's
 * HANDLE; open, startDocument and the rest return what the Windows call returned.
 */
#pragma once

// No Qt here, as in spooler.h.

#include "platform/spooler.h"

namespace pdv::platform {

// The Windows print spooler (winspool), through its UTF-16 calls.
class Win32Spooler final : public Spooler
{
public:
    int open(const std::u16string &printerName, SpoolerHandle &handle) override;
    std::uint32_t startDocument(SpoolerHandle handle, const std::u16string &documentName,
                                const std::u16string &dataType) override;
    int startPage(SpoolerHandle handle) override;
    int write(SpoolerHandle handle, std::span<const std::byte> bytes,
              std::size_t &written) override;
    int endPage(SpoolerHandle handle) override;
    int endDocument(SpoolerHandle handle) override;
    int abort(SpoolerHandle handle) override;
    int close(SpoolerHandle handle) override;
    std::uint32_t lastError() const override { return m_lastError; }

private:
    // GetLastError() taken right after the latest call, whether it succeeded or failed.
    std::uint32_t m_lastError = 0;
};

} // namespace pdv::platform
