#pragma once

#include "ui/container.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace pdv {

// Records stock movements of products and materials. It keeps no data: each adjustment tells
// the user its outcome itself, and notifies once when it starts and once when its request has
// completed.
class AdjustController : public ui::Controller
{
    Q_OBJECT

public:
    using ui::Controller::Controller;

    // Posts the adjustment of the item and returns at once. direction is "true" for an entry
    // into stock and "false" for an exit.
    void create(qint64 itemId, QString reason, QString direction, qint64 quantity);

    static void showSuccessDialog();
    static void showErrorDialog();

private:
    QCoro::Task<> run(qint64 itemId, QString reason, QString direction, qint64 quantity);
};

} // namespace pdv
