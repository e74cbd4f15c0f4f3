#pragma once

#include "ui/container.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace pdv {

// Every action on the unit's cash register. It keeps no data: each operation tells the user its
// outcome itself, and notifies once when it starts and once when its request has completed.
class CashierController : public ui::Controller
{
    Q_OBJECT

public:
    using ui::Controller::Controller;

    static constexpr int homeDelayMilliseconds = 2000;
    // An opening whose answer was lost.
    static inline const QString unknownOpeningMessage = QStringLiteral(
        "A resposta do servidor não chegou e o caixa pode ter sido aberto. Ao tentar de novo, o "
        "sistema verifica o caixa aberto antes de abrir outro.");

    // Told whether the register was opened, in place of the new-sale screen shown afresh.
    using Answered = std::function<void(bool opened)>;

    // Opens a register holding startAmount in cash and returns at once. Once the backend has
    // opened it, the success card shows and the new-sale screen is opened afresh two seconds
    // later, or, given `answered`, the card closes then and `answered` is told; a failure shows
    // the error dialog and changes nothing else.
    void create(double startAmount, Answered answered = {});

    // Closes the open register, with the cash taken to the bank and the closing amount, and
    // returns at once. Once the backend has closed it, no register is open in the store, the
    // success card shows and the sales list opens two seconds later; a failure shows the error
    // dialog and leaves the store as it was.
    void closeCashier(double deposit, double endAmount);

    // Replaces the opening amount of the register and returns at once. Once the backend has it,
    // the success card shows and the new-sale screen opens two seconds later.
    void newStartAmount(qint64 cashierId, double startAmount);

private:
    QCoro::Task<> runCreate(double startAmount, Answered answered);
    QCoro::Task<> runCloseCashier(double deposit, double endAmount);
    QCoro::Task<> runNewStartAmount(qint64 cashierId, double startAmount);
};

} // namespace pdv
