// Built with the Windows toolchain alone: no Qt header, and nothing of ours that includes one.

#include "platform/spooler_win32.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <algorithm>
#include <string>
#include <vector>
#include <windows.h>
#include <winspool.h>

namespace pdv::platform {
namespace {

HANDLE nativeHandle(SpoolerHandle handle)
{
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(handle));
}

// The W calls take writable strings.
std::wstring wide(const std::u16string &text)
{
    return std::wstring(text.begin(), text.end());
}

} // namespace

// Each call keeps GetLastError() at once: anything run after it may overwrite the thread's
// last error.

int Win32Spooler::open(const std::u16string &printerName, SpoolerHandle &handle)
{
    std::wstring name = wide(printerName);
    HANDLE printer = nullptr;
    const BOOL status = OpenPrinterW(name.data(), &printer, nullptr);
    m_lastError = GetLastError();
    if (status)
        handle = static_cast<SpoolerHandle>(reinterpret_cast<std::uintptr_t>(printer));
    return status;
}

std::uint32_t Win32Spooler::startDocument(SpoolerHandle handle, const std::u16string &documentName,
                                          const std::u16string &dataType)
{
    std::wstring name = wide(documentName);
    std::wstring type = wide(dataType);
    DOC_INFO_1W document{};
    document.pDocName = name.data();
    document.pOutputFile = nullptr;
    document.pDatatype = type.data();
    const DWORD job =
        StartDocPrinterW(nativeHandle(handle), 1, reinterpret_cast<LPBYTE>(&document));
    m_lastError = GetLastError();
    return job;
}

int Win32Spooler::startPage(SpoolerHandle handle)
{
    const BOOL status = StartPagePrinter(nativeHandle(handle));
    m_lastError = GetLastError();
    return status;
}

int Win32Spooler::write(SpoolerHandle handle, std::span<const std::byte> bytes,
                        std::size_t &written)
{
    // WritePrinter takes a writable buffer and a 32-bit length; anything beyond that length is
    // reported as not written.
    const std::span<const std::byte> taken =
        bytes.first(std::min<std::size_t>(bytes.size(), MAXDWORD));
    std::vector<std::byte> buffer(taken.begin(), taken.end());
    DWORD count = 0;
    const BOOL status = WritePrinter(nativeHandle(handle), buffer.data(),
                                     static_cast<DWORD>(buffer.size()), &count);
    m_lastError = GetLastError();
    written = count;
    return status;
}

int Win32Spooler::endPage(SpoolerHandle handle)
{
    const BOOL status = EndPagePrinter(nativeHandle(handle));
    m_lastError = GetLastError();
    return status;
}

int Win32Spooler::endDocument(SpoolerHandle handle)
{
    const BOOL status = EndDocPrinter(nativeHandle(handle));
    m_lastError = GetLastError();
    return status;
}

int Win32Spooler::abort(SpoolerHandle handle)
{
    const BOOL status = AbortPrinter(nativeHandle(handle));
    m_lastError = GetLastError();
    return status;
}

int Win32Spooler::close(SpoolerHandle handle)
{
    const BOOL status = ClosePrinter(nativeHandle(handle));
    m_lastError = GetLastError();
    return status;
}

} // namespace pdv::platform
