/*
 * Books and deletes register entries, each in a coroutine that a public method starts and returns
 * from at once. Booking tells three outcomes apart through outcomeOf. Deletion only knows success
 * or failure, and an exception counts as failure.
 */
#include "entries_controller.h"

#include "app/controllers/request_outcome.h"
#include "services/api/api_service_cashier.h"
#include "ui/feedback.h"

#include <QDebug>

#include <exception>

namespace pdv {

namespace {

// Shared by all three error dialogs in this file.
const QString errorTitle = QStringLiteral("Erro");

} // namespace

void EntriesController::create(qint64 categoryId, QString description, double amount)
{
    runCreate(categoryId, std::move(description), amount);
}

QCoro::Task<> EntriesController::runCreate(qint64 categoryId, QString description, double amount)
{
    // The dialog that asked has closed before the answer comes.
    const auto self = keepAlive(this);
    notify();
    const RequestOutcome outcome = co_await outcomeOf(
        ApiService::postEntries(categoryId, description, amount), "The entry could not be booked:");
    switch (outcome) {
    case RequestOutcome::Done:
        ui::Feedback::success(QStringLiteral("Realizado com sucesso!"));
        break;
    case RequestOutcome::Failed:
        ui::Feedback::result(errorTitle,
                             QStringLiteral("Não foi possivel realizar! Tente novamente!"));
        break;
    // The answer was lost, so the entry may exist. The user is warned not to book it twice, and
    // entriesMayHaveChanged lets a list reread the register's entries; Failed emits nothing.
    case RequestOutcome::Unknown:
        ui::Feedback::result(errorTitle, unknownEntryMessage);
        emit entriesMayHaveChanged();
        break;
    }
    notify();
}

void EntriesController::cancelEntry(qint64 entryId)
{
    runCancelEntry(entryId);
}

QCoro::Task<> EntriesController::runCancelEntry(qint64 entryId)
{
    const auto self = keepAlive(this);
    notify();
    // A request that throws leaves this false and shows the same dialog as a refused deletion.
    bool deleted = false;
    try {
        deleted = co_await ApiService::cancelEntry(entryId);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The entry could not be deleted:" << error.what();
    }
    if (deleted)
        ui::Feedback::success(QStringLiteral("Deletado com sucesso!"));
    else
        ui::Feedback::result(errorTitle, QStringLiteral("Não foi possivel deletar!"));
    notify();
}

} // namespace pdv
