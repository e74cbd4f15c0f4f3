#include "disk_write_failures.h"

namespace pdv {

DiskWriteFailures &DiskWriteFailures::instance()
{
    static DiskWriteFailures failures;
    return failures;
}

} // namespace pdv
