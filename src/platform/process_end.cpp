#include "process_end.h"

#include <QtGlobal>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace pdv::platform {

void endWithoutLibraryTeardown(int status)
{
#ifdef Q_OS_WIN
    // The C runtime's buffers are the only ones left that the ending would have written.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), UINT(status));
#else
    Q_UNUSED(status);
#endif
}

} // namespace pdv::platform
