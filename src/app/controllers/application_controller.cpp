/*
 * Reads the signed-in state through SignedInState and keeps each value after its first successful
 * read. The change of unit runs as a coroutine: it waits for the id's disk write, then calls
 * changeUnit. After that it opens the home shell, or shows a dialog that tells a disk failure
 * apart from any other.
 */
#include "application_controller.h"

#include "app/logic/unit_change.h"
#include "app/tarvik_pdv.h"
#include "app/views/home_page/home_page.h"
#include "services/storage/disk_write_failures.h"
#include "services/storage/signed_in_state.h"
#include "services/storage/store_error.h"
#include "ui/feedback.h"
#include "ui/navigator.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

namespace pdv {

QList<Company> ApplicationController::getCompanies()
{
    // The cache is filled only after a successful read; a throw leaves m_companies empty, so the
    // next call reads the store again.
    if (!m_companies) {
        const std::optional<QJsonArray> stored = SignedInState::companies();
        if (!stored)
            throw std::runtime_error("The store holds no list of units.");
        m_companies = companiesFromJsonArray(*stored);
    }
    return *m_companies;
}

QList<Professional> ApplicationController::getOperators()
{
    if (!m_operators) {
        std::optional<QList<Professional>> stored = SignedInState::professionals();
        if (!stored)
            throw std::runtime_error("The store holds no staff list.");
        m_operators = std::move(*stored);
    }
    return *m_operators;
}

// The outer optional marks whether the store was read and the inner one holds what it gave, so a
// store with no id is read once and nullopt is kept.
std::optional<qint64> ApplicationController::getCompanyId()
{
    if (!m_companyId)
        m_companyId = SignedInState::companyId();
    return *m_companyId;
}

QFuture<void> ApplicationController::setCompanyId(qint64 id)
{
    QFuture<void> written = SignedInState::setCompanyId(id);
    // The cache takes the new id at once, before the write reaches the disk, so getCompanyId
    // answers the new id even while that write is pending.
    m_companyId = std::optional<qint64>(id);
    return written;
}

std::optional<qint64> ApplicationController::getOperatorId()
{
    if (!m_operatorId)
        m_operatorId = SignedInState::operatorId();
    return *m_operatorId;
}

void ApplicationController::changeCompany(qint64 id, QFuture<void> idStored)
{
    runChangeCompany(id, std::move(idStored));
}

QCoro::Task<> ApplicationController::runChangeCompany(qint64 id, QFuture<void> idStored)
{
    const auto self = keepAlive(this);
    notify();
    // A write of the change that the disk does not take is told in its dialog, not in a snack
    // bar behind it.
    DiskWriteFailures::Hold diskFailures;
    bool changed = false;
    bool diskWrite = false;
    try {
        // If the write failed this throws, and changeUnit is never called.
        co_await SignedInState::onDisk(idStored);
        co_await changeUnit(id);
        changed = true;
    } catch (const std::exception &error) {
        qWarning().noquote() << "The unit could not be changed:" << error.what();
        // Only a StoreFileError gets the disk message; any other exception, backend ones included,
        // gets the generic retry message.
        diskWrite = dynamic_cast<const storage::StoreFileError *>(&error) != nullptr;
    }
    if (changed) {
        // replaceAll drops every route, so no screen opened under the previous unit stays on the
        // stack.
        ui::Navigator::main()->replaceAll(new HomePage(HomePage::newSale));
    } else if (diskWrite) {
        ui::Feedback::result(QStringLiteral("Erro"),
                             QString::fromUtf8(TarvikPDV::diskWriteFailure));
        diskFailures.told();
    } else {
        ui::Feedback::result(QStringLiteral("Erro"),
                             QStringLiteral("Não foi selecionar a unidade! Tente novamente!"));
    }
    notify();
}

} // namespace pdv
