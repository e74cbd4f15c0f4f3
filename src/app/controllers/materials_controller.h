#pragma once

#include "ui/container.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace pdv {

// Registers new materials. It keeps no data: the registration tells the user its outcome
// itself, and notifies once when it starts and once when its request has completed.
class MaterialsController : public ui::Controller
{
    Q_OBJECT

public:
    // How long the success card of a new material stays.
    static constexpr int successMilliseconds = 1000;

    using ui::Controller::Controller;

    // Posts the new material and returns at once; the form that asked has closed by then.
    void submit(QString name, qint64 initialQuantity, qint64 minimumQuantity);
    // Closes the dialog on top: the new-material form, when its "CANCELAR" asks.
    void close();

private:
    QCoro::Task<> runSubmit(QString name, qint64 initialQuantity, qint64 minimumQuantity);
};

} // namespace pdv
