#include "open_register_flow.h"

#include "open_cash_modal.h"
#include "services/api/api_service_cashier.h"
#include "services/storage/signed_in_state.h"
#include "ui/overlay_host.h"

#include <QDebug>
#include <QWidget>

#include <exception>

namespace pdv {

namespace {

constexpr qint64 noRegister = -1;

} // namespace

OpenRegisterFlow::OpenRegisterFlow(QWidget *screen)
    : QObject(screen)
{}

void OpenRegisterFlow::check()
{
    runCheck();
}

std::optional<qint64> OpenRegisterFlow::openRegisterId() const
{
    if (m_cashierCheck.isEmpty())
        return std::nullopt;
    const std::optional<qint64> id = m_cashierCheck.constFirst().id;
    return id == noRegister ? std::nullopt : id;
}

bool OpenRegisterFlow::requireOpenRegister()
{
    if (openRegisterId())
        return true;
    showDialog();
    return false;
}

QCoro::Task<> OpenRegisterFlow::runCheck()
{
    const QPointer<OpenRegisterFlow> alive(this);
    QList<CheckCashier> answer;
    try {
        answer = co_await ApiService::checkCashier();
    } catch (const std::exception &error) {
        qWarning().noquote() << "The open register could not be checked:" << error.what();
        co_return;
    }
    if (!alive)
        co_return;
    m_cashierCheck = answer;
    emit checked();
    const std::optional<qint64> id = m_cashierCheck.value(0).id;
    if (!id)
        co_return;
    SignedInState::setCashierID(*id);
    if (*id == noRegister) {
        showDialog();
        co_return;
    }
    // A dialog opened before the answer came asks for a register that is open after all.
    if (m_dialog)
        m_dialog->dismiss();
    emit registerOpen(*id);
}

void OpenRegisterFlow::showDialog()
{
    if (m_dialog)
        return;
    m_dialog = OpenCashModal::open();
    // Forgotten as soon as it closes, not when it is deleted later, so the next press of
    // "Realizar Pagamento" can open it again.
    connect(m_dialog, &ui::Overlay::closed, this, [this] { m_dialog = nullptr; });
}

} // namespace pdv
