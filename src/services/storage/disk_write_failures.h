#pragma once

#include <QObject>
#include <QString>

namespace pdv {

// Where the writes of the signed-in state that the disk did not take are told. Memory then
// holds the key's value from before again, so the person has to know that what was just done
// was not kept; the root view shows it.
class DiskWriteFailures : public QObject
{
    Q_OBJECT

public:
    static DiskWriteFailures &instance();

signals:
    void failed(const QString &reason);
};

} // namespace pdv
