#include "open_register_flow.h"

#include "open_cash_modal.h"
#include "services/api/api_service_cashier.h"
#include "services/storage/signed_in_state.h"
#include "ui/feedback.h"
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

std::optional<qint64> OpenRegisterFlow::checkedRegisterId() const
{
    return m_cashierCheck.isEmpty() ? std::nullopt : m_cashierCheck.constFirst().id;
}

std::optional<qint64> OpenRegisterFlow::openRegisterId() const
{
    const std::optional<qint64> id = checkedRegisterId();
    return id == noRegister ? std::nullopt : id;
}

void OpenRegisterFlow::checkFor(Pay pay)
{
    if (m_opening)
        return;
    // Only the last press is waited for; a check already under way answers it.
    m_pay = std::move(pay);
    if (!m_checking)
        runCheck();
}

QCoro::Task<> OpenRegisterFlow::runCheck()
{
    const QPointer<OpenRegisterFlow> alive(this);
    m_checking = true;
    QList<CheckCashier> answer;
    bool answered = false;
    try {
        answer = co_await ApiService::checkCashier();
        answered = true;
    } catch (const std::exception &error) {
        qWarning().noquote() << "The open register could not be checked:" << error.what();
    }
    if (!alive)
        co_return;
    m_checking = false;
    Pay pay = std::exchange(m_pay, nullptr);
    if (answered) {
        m_cashierCheck = answer;
        emit checked();
    }
    const std::optional<qint64> id = answered ? checkedRegisterId() : std::nullopt;
    if (!id) {
        // At the screen's start a failed check shows nothing; a payment waiting on it is told.
        if (pay)
            ui::Feedback::result(QStringLiteral("Erro"),
                                 QStringLiteral("Não foi possível verificar o caixa aberto. "
                                                "Tente novamente."));
        co_return;
    }
    SignedInState::setCashierID(*id);
    if (*id == noRegister) {
        showDialog(std::move(pay));
        co_return;
    }
    emit registerOpen(*id);
    if (pay)
        pay(*id);
}

void OpenRegisterFlow::showDialog(Pay pay)
{
    // One opening at a time: a press while one is under way waits for its answer.
    if (m_dialog || m_opening)
        return;
    CashierController::Answered answered;
    if (pay) {
        const QPointer<OpenRegisterFlow> alive(this);
        answered = [alive, pay](bool opened) {
            if (!alive)
                return;
            alive->m_opening = false;
            // The "none open" answer is out of date, or may be: an opening whose answer was
            // lost may have opened one. Until a check answers, a press asks the backend rather
            // than opening another.
            alive->m_cashierCheck.clear();
            if (opened)
                alive->checkFor(pay);
        };
    }
    m_dialog = OpenCashModal::open(std::move(answered));
    if (pay) {
        connect(qobject_cast<OpenCashModal *>(m_dialog->card()), &OpenCashModal::sent, this,
                [this] { m_opening = true; });
    }
    // Forgotten as soon as it closes, not when it is deleted later, so the next press of
    // "Realizar Pagamento" can open it again.
    connect(m_dialog, &ui::Overlay::closed, this, [this] { m_dialog = nullptr; });
}

} // namespace pdv
