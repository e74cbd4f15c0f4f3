#include "api_service_account.h"

#include "api_service_sales.h"
#include "app/models/json_reader.h"
#include "ordered_json.h"
#include "platform/freed_memory.h"
#include "services/storage/signed_in_state.h"

namespace pdv::ApiService {

namespace {

using namespace Qt::Literals::StringLiterals;

// A value at the end of its path, or nothing when it is missing: sign-in stores that as
// absent rather than keep an earlier user's value.
template <class Read> auto optionalAt(const QJsonObject &object, QLatin1StringView key, Read read)
{
    return api::convert([&] { return read(object, key); });
}

} // namespace

QCoro::Task<api::Headers> authHeader()
{
    return api::authHeader();
}

QCoro::Task<bool> signin(QString email, QString password)
{
    api::Request request{"POST",
                         u"/auth/v1/authentications/signin"_s,
                         {},
                         OrderedJson().add("email", email).add("password", password).toJson()};
    const api::Answer answer = co_await api::send(std::move(request));
    api::requireStatus(answer, 201, "messages"_L1);
    const QJsonValue json = api::declaredJson(answer);

    // A sign-in without a token is no sign-in: the earlier token stays.
    const QJsonValue token = api::payload(json, {"content"_L1, "user"_L1, "token"_L1});
    if (!token.isString())
        throw ApiError::own(u"The sign-in answer holds no token."_s);
    QList<QFuture<void>> writes;
    writes << SignedInState::setAuthToken(token.toString());

    const QJsonObject content = api::payloadObject(json, {"content"_L1});
    const QJsonObject user = api::payloadObject(json, {"content"_L1, "user"_L1});
    const QJsonObject unit =
        api::payloadObject(json, {"content"_L1, "user"_L1, "default_company"_L1});
    writes << SignedInState::setCompany(api::convert([&] { return Company::fromJson(unit); }))
           << SignedInState::setCompanyId(optionalAt(unit, "id"_L1, json::integer))
           << SignedInState::setCompanies(optionalAt(content, "companies"_L1, json::array))
           << SignedInState::setOperatorId(optionalAt(user, "id"_L1, json::integer))
           << SignedInState::setOperatorName(optionalAt(user, "name"_L1, json::text))
           << SignedInState::setOperatorPhoto(optionalAt(user, "avatar_url"_L1, json::text))
           << SignedInState::setPickupID(optionalAt(unit, "pickup_category_id"_L1, json::integer))
           << SignedInState::setComplementID(
                  optionalAt(unit, "complement_category_id"_L1, json::integer));
    // A write the disk does not take puts the earlier user's value back: nothing is asked or
    // kept further in a mix of two users' names.
    co_await SignedInState::onDisk(writes);

    // Each list moves into the store, which keeps it on file only: none is held in memory
    // while the next one downloads.
    QList<Product> products = co_await getProducts();
    co_await SignedInState::onDisk(SignedInState::setProducts(std::move(products)));
    QList<Service> services = co_await getServices();
    co_await SignedInState::onDisk(SignedInState::setServices(std::move(services)));
    QList<Professional> professionals = co_await getProfessionals();
    co_await SignedInState::onDisk(SignedInState::setProfessionals(std::move(professionals)));
    // What the downloads freed would otherwise stay with the program for its whole run.
    platform::releaseFreedMemory();
    co_return true;
}

QCoro::Task<bool> signout()
{
    co_return true;
}

QCoro::Task<bool> forgetPassword(QString email)
{
    api::Request request{"POST",
                         u"/auth/v1/authentications/forgot_password"_s,
                         {},
                         OrderedJson().add("email", email).toJson()};
    const api::Answer answer = co_await api::send(std::move(request));
    if (answer.status == 201)
        co_return true;
    const QJsonValue json = api::declaredJson(answer);
    if (!json.isObject())
        throw ApiError::own(u"The answer is not a JSON map."_s);
    if (json.toObject().contains("error"_L1))
        throw ApiError(ApiError::Kind::Value, json.toObject().value("error"_L1),
                       u"The password could not be recovered."_s);
    throw ApiError(ApiError::Kind::FixedText, u"Unknown error occurred."_s,
                   u"Unknown error occurred."_s);
}

QCoro::Task<bool> changePassword(QString password, QString newPassword)
{
    api::Request request{
        "POST",
        u"/cms/v1/users/change_password"_s,
        {},
        OrderedJson().add("password", password).add("new_password", newPassword).toJson()};
    const api::Answer answer = co_await api::send(std::move(request));
    api::requireStatus(answer, 201, "message"_L1);
    co_return true;
}

QCoro::Task<bool> postChangeCompany(qint64 companyId)
{
    api::Request request{"POST",
                         u"/cms/v1/users/change_company"_s,
                         {},
                         OrderedJson().add("company_id", companyId).toJson()};
    const api::Answer answer = co_await api::send(std::move(request));
    api::requireStatus(answer, 201, "messages"_L1);
    // An accepted answer without a token must not sign the user out of every later request.
    const QJsonValue token = api::payload(api::declaredJson(answer), {"content"_L1});
    if (!token.isString())
        throw ApiError::own(u"The unit change answer holds no token."_s);
    // A token the disk does not take leaves the earlier one in use, which is not the unit's.
    co_await SignedInState::onDisk(SignedInState::setAuthToken(token.toString()));
    co_return true;
}

} // namespace pdv::ApiService
