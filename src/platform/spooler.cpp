/*
 * A non-empty PDV_PRINT_TO_FILE sends jobs to files in that folder on any platform, and an empty
 * or unset one picks the system's spooler.
 */
#include "platform/spooler.h"

#include "platform/spooler_file.h"

#include <QString>

#ifdef Q_OS_WIN
#include "platform/spooler_win32.h"
#else
#include "platform/spooler_cups.h"
#endif

namespace pdv::platform {

std::unique_ptr<Spooler> systemSpooler()
{
    const QString folder = qEnvironmentVariable("PDV_PRINT_TO_FILE");
    if (!folder.isEmpty())
        return std::make_unique<FileSpooler>(folder);
#ifdef Q_OS_WIN
    return std::make_unique<Win32Spooler>();
#else
    return std::make_unique<CupsSpooler>();
#endif
}

} // namespace pdv::platform
