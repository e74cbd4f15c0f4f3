#pragma once

#if defined(_WIN32)

#include <windows.h>

namespace pdv::testing {

// Whether this Windows program runs under Wine, whose ntdll has a function no Windows has: for
// the cases where Wine cannot show what Windows does, and says so.
inline bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace pdv::testing

#endif
