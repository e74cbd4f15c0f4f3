#pragma once

// No Qt here: the Windows implementation includes this header and is built by the Windows
// toolchain alone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace pdv::platform {

// A printer opened by Spooler::open. Zero is never a valid handle.
enum class SpoolerHandle : std::uintptr_t
{
    none = 0
};

// The operating system's print spooler, shaped like the Windows spooler calls so that every
// platform runs the same job sequence: open the printer, start a document, start a page, write,
// end the page, end the document, close. Each call returns its status as the Windows call does
// (0 on failure, nonzero on success); after a failure, lastError() is the platform's error code
// of that call until the next call.
class Spooler
{
public:
    virtual ~Spooler() = default;

    // Sets `handle` on success.
    virtual int open(const std::u16string &printerName, SpoolerHandle &handle) = 0;
    // Returns the job id, 0 on failure.
    virtual std::uint32_t startDocument(SpoolerHandle handle, const std::u16string &documentName,
                                        const std::u16string &dataType) = 0;
    virtual int startPage(SpoolerHandle handle) = 0;
    // Sets `written` to the count of bytes the spooler took, which may be fewer than given.
    virtual int write(SpoolerHandle handle, std::span<const std::byte> bytes,
                      std::size_t &written) = 0;
    virtual int endPage(SpoolerHandle handle) = 0;
    virtual int endDocument(SpoolerHandle handle) = 0;
    // Cancels the document being written, so that none of it is printed.
    virtual int abort(SpoolerHandle handle) = 0;
    virtual int close(SpoolerHandle handle) = 0;
    virtual std::uint32_t lastError() const = 0;
};

// The file sink when PDV_PRINT_TO_FILE names a folder; otherwise the Windows spooler on
// Windows and CUPS elsewhere.
std::unique_ptr<Spooler> systemSpooler();

} // namespace pdv::platform
