#pragma once

#include "app/models/check_cashier.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace pdv {

namespace ui {
class Overlay;
} // namespace ui

// The new-sale screen's open-register check: it asks the backend whether a register is open,
// opens the "Abrir Caixa" dialog when none is, and keeps the answer for the screen. It goes with
// the screen it runs for, and an answer that comes after the screen has gone changes nothing.
class OpenRegisterFlow : public QObject
{
    Q_OBJECT

public:
    // What goes on once a register is known to be open: the payment, with that register.
    using Pay = std::function<void(qint64 cashierId)>;

    explicit OpenRegisterFlow(QWidget *screen);

    // Asks the backend for the open register and returns at once. The answer is written under
    // the store key cashierID, -1 when no register is open, and with -1 the dialog opens. A
    // failed check is only logged: no dialog, cashierID keeps its value, and cashierCheck()
    // stays empty.
    void check();

    // The check's answer, one element; empty until it answers, and after a failed check.
    const QList<CheckCashier> &cashierCheck() const { return m_cashierCheck; }
    // The id the check answered, -1 when no register is open; nothing while it has not
    // answered and after it failed.
    std::optional<qint64> checkedRegisterId() const;

    // The register a sale goes to: the one the check found open. Nothing while the check has
    // not answered, after it failed and when it found no register open.
    std::optional<qint64> openRegisterId() const;

    // The payment asks for a register: the backend is asked again, since an earlier answer may
    // be out of date, and `pay` follows an open register. With none open the "Abrir Caixa"
    // dialog opens, and once it has opened one the check runs again and `pay` follows, over the
    // cart as the operator left it; "Cancelar" then only closes the dialog. A check that fails
    // is told to the operator. While an opening is under way this does nothing; after one whose
    // answer was lost, the next call checks before anything else is sent.
    void checkFor(Pay pay);

    // The "Abrir Caixa" dialog this screen opened, while it is shown, or null.
    ui::Overlay *dialog() const { return m_dialog; }

signals:
    // The check has answered; cashierCheck() holds the answer.
    void checked();
    // The check found the register cashierId open.
    void registerOpen(qint64 cashierId);

private:
    QCoro::Task<> runCheck();
    void showDialog(Pay pay);

    QList<CheckCashier> m_cashierCheck;
    QPointer<ui::Overlay> m_dialog;
    bool m_checking = false;
    // A register opening asked for by a payment has been sent and not answered yet.
    bool m_opening = false;
    // The payment waiting on the check under way.
    Pay m_pay;
};

} // namespace pdv
