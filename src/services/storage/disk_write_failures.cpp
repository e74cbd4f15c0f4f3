#include "disk_write_failures.h"

namespace pdv {

DiskWriteFailures::Hold::Hold()
{
    DiskWriteFailures::instance().m_holds.append(this);
}

DiskWriteFailures::Hold::~Hold()
{
    DiskWriteFailures &failures = DiskWriteFailures::instance();
    failures.m_holds.removeOne(this);
    if (m_held)
        emit failures.failed(*m_held);
}

DiskWriteFailures &DiskWriteFailures::instance()
{
    static DiskWriteFailures failures;
    return failures;
}

void DiskWriteFailures::tell(const QString &reason)
{
    if (m_holds.isEmpty()) {
        emit failed(reason);
        return;
    }
    // The writes of one step fail together: the first reason stands for them.
    for (Hold *hold : std::as_const(m_holds)) {
        if (!hold->m_held)
            hold->m_held = reason;
    }
}

} // namespace pdv
