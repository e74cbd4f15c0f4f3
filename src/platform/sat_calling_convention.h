#pragma once

namespace pdv {

// How a SAT maker's library takes its arguments. The makers' 32-bit Windows libraries do not
// agree: most are cdecl, some stdcall, and a call in the other one corrupts the stack. Other
// platforms, 64-bit Windows among them, have one convention, which both names mean there.
enum class SatCallingConvention
{
    Cdecl,
    Stdcall,
};

} // namespace pdv
