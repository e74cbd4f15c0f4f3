#pragma once

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pdv::platform {

// Gives the pages of freed heap memory back to the system. glibc keeps what a burst of
// allocations freed inside the process for reuse, and raises its bar for giving memory back
// with every large block that is freed: after the catalogue download of a sign-in, whose answer,
// JSON and records reach a hundred megabytes at their peak, the program would hold that peak for
// the rest of its run. Other C libraries give freed pages back on their own.
inline void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace pdv::platform
