/*
 * Posts a new material and shows how it went. submit starts runSubmit without awaiting it, so the
 * call returns at its first suspension. runSubmit notifies before and after the request, then
 * shows a timed success card when the answer is true. A false answer or a thrown exception shows
 * an error dialog instead. close dismisses whatever overlay sits on top of the main host.
 */
#include "materials_controller.h"

#include "services/api/api_service_back_office.h"
#include "ui/feedback.h"
#include "ui/overlay_host.h"

#include <QDebug>

#include <exception>

namespace pdv {

void MaterialsController::submit(QString name, qint64 initialQuantity, qint64 minimumQuantity)
{
    runSubmit(std::move(name), initialQuantity, minimumQuantity);
}

void MaterialsController::close()
{
    if (ui::Overlay *top = ui::OverlayHost::main()->top())
        top->dismiss();
}

QCoro::Task<> MaterialsController::runSubmit(QString name, qint64 initialQuantity,
                                             qint64 minimumQuantity)
{
    const auto self = keepAlive(this);
    notify();
    bool registered = false;
    try {
        registered = co_await ApiService::postMaterials(name, initialQuantity, minimumQuantity);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The material could not be registered:" << error.what();
    }
    // A thrown request and a false answer end alike: registered stays false and the same error
    // dialog shows.
    if (registered)
        ui::Feedback::success(QStringLiteral("Cadastro concluído com sucesso!"),
                              successMilliseconds);
    else
        ui::Feedback::result(QStringLiteral("Erro"),
                             QStringLiteral("Não foi possivel realizar o cadastro"));
    notify();
}

} // namespace pdv
