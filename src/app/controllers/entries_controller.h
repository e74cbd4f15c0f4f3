#pragma once

#include "ui/container.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace pdv {

// Books the entries of the open register and deletes them. It keeps no data: each operation
// tells the user its outcome itself, and notifies once when it starts and once when its request
// has completed.
class EntriesController : public ui::Controller
{
    Q_OBJECT

public:
    using ui::Controller::Controller;

    // Posts an entry of the category and returns at once. Once the backend has it, the success
    // card shows for two seconds; a failure shows the error dialog.
    void create(qint64 categoryId, QString description, double amount);

    // Deletes the entry and returns at once, telling its outcome the same way.
    void cancelEntry(qint64 entryId);

private:
    QCoro::Task<> runCreate(qint64 categoryId, QString description, double amount);
    QCoro::Task<> runCancelEntry(qint64 entryId);
};

} // namespace pdv
