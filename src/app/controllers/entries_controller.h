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

    // An entry whose answer was lost.
    static inline const QString unknownEntryMessage =
        QStringLiteral("O lançamento pode ter sido registrado. Confira os lançamentos do caixa "
                       "antes de lançar de novo.");

    // Posts an entry of the category and returns at once. Once the backend has it, the success
    // card shows for two seconds; a failure shows the error dialog.
    void create(qint64 categoryId, QString description, double amount);

    // Deletes the entry and returns at once, telling its outcome the same way.
    void cancelEntry(qint64 entryId);

signals:
    // An entry may have been booked without its answer reaching us: a list of the register's
    // entries reads them again.
    void entriesMayHaveChanged();

private:
    QCoro::Task<> runCreate(qint64 categoryId, QString description, double amount);
    QCoro::Task<> runCancelEntry(qint64 entryId);
};

} // namespace pdv
