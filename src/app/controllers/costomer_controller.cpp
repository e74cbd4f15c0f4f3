/*
 * Creates or updates a customer contact at the backend, each in a coroutine that a public method
 * starts and does not await. Both coroutines end in report, which picks the success card or the
 * error dialog from one flag and then notifies. So every request notifies once at its start and
 * once after its outcome is shown. The arguments are moved into coroutine parameters taken by
 * value, so the coroutine holds its own strings while it waits.
 */
#include "costomer_controller.h"

#include "services/api/api_service_back_office.h"
#include "ui/feedback.h"

#include <QDebug>

#include <exception>

namespace pdv {

void CostomerController::create(QString name, QString federalTaxId, QString phone, QString email,
                                qint64 cityId, qint64 stateId, QString address, QString zip,
                                QString neighborhood, qint64 addressNumber, QString complement)
{
    // The strings are moved because the coroutine takes them by value and keeps them across its
    // suspension; the task itself is discarded without being awaited.
    runCreate(std::move(name), std::move(federalTaxId), std::move(phone), std::move(email), cityId,
              stateId, std::move(address), std::move(zip), std::move(neighborhood), addressNumber,
              std::move(complement));
}

void CostomerController::updateCustomer(qint64 customerId, QString name, QString federalTaxId,
                                        QString phone, QString email, qint64 cityId, qint64 stateId,
                                        QString address, QString zip, QString neighborhood,
                                        qint64 addressNumber, QString complement)
{
    runUpdate(customerId, std::move(name), std::move(federalTaxId), std::move(phone),
              std::move(email), cityId, stateId, std::move(address), std::move(zip),
              std::move(neighborhood), addressNumber, std::move(complement));
}

QCoro::Task<> CostomerController::runCreate(QString name, QString federalTaxId, QString phone,
                                            QString email, qint64 cityId, qint64 stateId,
                                            QString address, QString zip, QString neighborhood,
                                            qint64 addressNumber, QString complement)
{
    // This local stays alive until the coroutine finishes, across the co_await below.
    const auto self = keepAlive(this);
    notify();
    // A thrown request leaves this false, so it is reported exactly like a backend refusal.
    bool registered = false;
    try {
        registered = co_await ApiService::postCustumers(name, federalTaxId, phone, email, cityId,
                                                        stateId, address, zip, neighborhood,
                                                        addressNumber, complement);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The customer could not be created:" << error.what();
    }
    // Report shows the dialog and then notifies, which is the second of the two notifications.
    report(registered);
}

QCoro::Task<> CostomerController::runUpdate(qint64 customerId, QString name, QString federalTaxId,
                                            QString phone, QString email, qint64 cityId,
                                            qint64 stateId, QString address, QString zip,
                                            QString neighborhood, qint64 addressNumber,
                                            QString complement)
{
    const auto self = keepAlive(this);
    notify();
    // This follows the same rule as runCreate: an exception counts as a failed registration and
    // shows the same message.
    bool registered = false;
    try {
        registered = co_await ApiService::updateCustomers(customerId, name, federalTaxId, phone,
                                                          email, cityId, stateId, address, zip,
                                                          neighborhood, addressNumber, complement);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The customer could not be updated:" << error.what();
    }
    report(registered);
}

// Create and update both end here, so a failed update also says the registration could not be
// made, and a successful one says it completed.
void CostomerController::report(bool registered)
{
    if (registered)
        showSuccessDialog();
    else
        showErrorDialog();
    notify();
}

void CostomerController::showSuccessDialog()
{
    ui::Feedback::success(QStringLiteral("Cadastro concluído com sucesso!"));
}

void CostomerController::showErrorDialog()
{
    ui::Feedback::result(QStringLiteral("Erro"),
                         QStringLiteral("Não foi possível realizar o cadastro!"));
}

} // namespace pdv
