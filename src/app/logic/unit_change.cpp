#include "unit_change.h"

#include "app/models/company.h"
#include "app/models/json_reader.h"
#include "platform/freed_memory.h"
#include "services/api/api_client.h"
#include "services/api/api_service_account.h"
#include "services/api/api_service_sales.h"
#include "services/storage/signed_in_state.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace pdv {

namespace {

using namespace Qt::Literals::StringLiterals;

// The chosen unit's map from the list kept at sign-in, its secrets already opened.
QJsonObject unitMap(qint64 companyId)
{
    const std::optional<QJsonArray> units = SignedInState::companies();
    if (units) {
        for (const QJsonValue &unit : *units) {
            const QJsonObject map = api::convert([&] { return json::elementObject(unit); });
            if (api::convert([&] { return json::integer(map, "id"_L1); }) == companyId)
                return map;
        }
    }
    throw ApiError::own(u"The unit %1 is not among the units of the user."_s.arg(companyId));
}

std::optional<qint64> categoryId(const QJsonObject &unit, QLatin1StringView key)
{
    return api::convert([&] { return json::integer(unit, key); });
}

} // namespace

QCoro::Task<> changeUnit(qint64 companyId)
{
    co_await ApiService::postChangeCompany(companyId);

    // Everything read from the unit's map is read before the lists load, so that a map that
    // does not fit fails the change before anything is asked or stored.
    const QJsonObject unit = unitMap(companyId);
    const Company company = api::convert([&] { return Company::fromJson(unit); });
    const std::optional<qint64> pickupId = categoryId(unit, "pickup_category_id"_L1);
    const std::optional<qint64> complementId = categoryId(unit, "complement_category_id"_L1);

    QList<Product> products = co_await ApiService::getProducts();
    QList<Service> services = co_await ApiService::getServices();
    QList<Professional> professionals = co_await ApiService::getProfessionals();

    QList<QFuture<void>> writes;
    writes << SignedInState::setCompany(company);
    // A unit that names no category of its own keeps the ones in use.
    if (pickupId)
        writes << SignedInState::setPickupID(pickupId);
    if (complementId)
        writes << SignedInState::setComplementID(complementId);
    writes << SignedInState::setProducts(std::move(products))
           << SignedInState::setServices(std::move(services))
           << SignedInState::setProfessionals(std::move(professionals));
    co_await SignedInState::onDisk(writes);
    // The unit's catalogue download frees as much as a sign-in's.
    platform::releaseFreedMemory();
}

} // namespace pdv
