/*
 * Wraps the backend's cash-register and finance-entry endpoints as coroutines. Each one builds an
 * api::Request, awaits api::send, checks the status, then reads the JSON payload and turns it into
 * models inside api::convert. GET requests go through sendGet. Request bodies are written with
 * OrderedJson so their keys keep the order they are added in, while the DELETE calls carry their
 * values in the query instead. A wrong status raises api::requireStatus with the backend's
 * "messages", except in checkCashier and cancelEntry, which throw an ApiError of their own.
 */
#include "api_service_cashier.h"

#include "api_client.h"
#include "ordered_json.h"

namespace pdv::ApiService {

namespace {

using namespace Qt::Literals::StringLiterals;

// For example, id 42 gives "/cms/v1/cashiers/42"; the position, sales and entries requests append
// their own segment to this path.
QString cashierPath(qint64 cashierId)
{
    return u"/cms/v1/cashiers/"_s + QString::number(cashierId);
}

// Names the request before it is awaited, as api::send asks of every caller.
QCoro::Task<api::Answer> sendGet(QString path)
{
    api::Request request{"GET", std::move(path), {}, std::nullopt};
    co_return co_await api::send(std::move(request));
}

} // namespace

QCoro::Task<QList<CheckCashier>> checkCashier()
{
    const api::Answer answer = co_await sendGet(u"/cms/v1/cashiers/check_cashier"_s);
    if (answer.status != 200) {
        throw ApiError(ApiError::Kind::Message, u"Failed to load check cashiers"_s,
                       u"Failed to load check cashiers"_s);
    }
    const QJsonValue json = api::declaredJson(answer);
    // A null content is how the backend says that no register is open; an answer without
    // content at all is one we cannot read.
    if (!json.isObject() || !json.toObject().contains("content"_L1))
        throw ApiError::own(u"The answer holds no \"content\"."_s);
    // A null content becomes an object holding only id -1, so the caller always gets exactly one
    // CheckCashier and tells "no open register" by that id. Any other content is read through
    // payloadObject.
    const QJsonObject check = json.toObject().value("content"_L1).isNull()
                                  ? QJsonObject{{"id"_L1, -1}}
                                  : api::payloadObject(json, {"content"_L1});
    // The model is built inside api::convert, so a JSON that does not fit the model comes out as
    // the API's error rather than as a model exception.
    co_return QList<CheckCashier>{api::convert([&] { return CheckCashier::fromJson(check); })};
}

QCoro::Task<bool> postNewCashier(double startAmount)
{
    // The start amount goes out as a plain decimal through OrderedJson: 100000 stays "100000" and
    // 150.5 stays "150.5", never in exponent form.
    api::Request request{
        "POST", u"/cms/v1/cashiers"_s, {}, OrderedJson().add("start_amount", startAmount).toJson()};
    const api::Answer answer = co_await api::send(std::move(request));
    // Opening a register is answered with 201; any other status fails with the backend's
    // "messages".
    api::requireStatus(answer, 201, "messages"_L1);
    co_return true;
}

QCoro::Task<bool> postCloseCashier(double deposit, double endAmount)
{
    // Closing is a DELETE on the collection path with no register id. The end amount and the
    // deposit travel in the query, written by api::queryNumber, and there is no body.
    api::Request request{
        "DELETE",
        u"/cms/v1/cashiers"_s,
        {{u"end_amount"_s, api::queryNumber(endAmount)}, {u"deposit"_s, api::queryNumber(deposit)}},
        std::nullopt};
    const api::Answer answer = co_await api::send(std::move(request));
    api::requireStatus(answer, 200, "messages"_L1);
    co_return true;
}

QCoro::Task<bool> postNewStartAmount(qint64 cashierId, double startAmount)
{
    // A PUT on the register's own path sends the new start amount for that register.
    api::Request request{
        "PUT", cashierPath(cashierId), {}, OrderedJson().add("start_amount", startAmount).toJson()};
    const api::Answer answer = co_await api::send(std::move(request));
    api::requireStatus(answer, 200, "messages"_L1);
    co_return true;
}

QCoro::Task<bool> postReopenCashier()
{
    // Reopening is a plain GET with no parameters and no id.
    const api::Answer answer = co_await sendGet(u"/cms/v1/cashiers/reopen"_s);
    api::requireStatus(answer, 200, "messages"_L1);
    co_return true;
}

QCoro::Task<QList<Cashier>> getCashiers()
{
    const api::Answer answer = co_await sendGet(u"/cms/v1/cashiers/list"_s);
    api::requireStatus(answer, 200, "messages"_L1);
    // Unlike the other lists here, the registers sit one level deeper, under content.cashier.
    const QJsonArray cashiers =
        api::payloadArray(api::declaredJson(answer), {"content"_L1, "cashier"_L1});
    co_return api::convert([&] { return cashiersFromJsonArray(cashiers); });
}

QCoro::Task<QList<PositionCashier>> getCashierPosition(qint64 cashierId)
{
    const api::Answer answer = co_await sendGet(cashierPath(cashierId));
    api::requireStatus(answer, 200, "messages"_L1);
    // The position is a single object under content. Wrapping it in a one-element array lets the
    // array converter be reused, so the result holds exactly one element.
    const QJsonObject position = api::payloadObject(api::utf8Json(answer), {"content"_L1});
    co_return api::convert([&] { return positionFromJsonArray(QJsonArray{position}); });
}

QCoro::Task<QList<Sale>> getSaleByCashier(qint64 cashierId)
{
    const api::Answer answer = co_await sendGet(cashierPath(cashierId) + u"/sales"_s);
    api::requireStatus(answer, 200, "messages"_L1);
    const QJsonArray sales = api::payloadArray(api::utf8Json(answer), {"content"_L1});
    co_return api::convert([&] { return salesFromJsonArray(sales); });
}

QCoro::Task<QList<EntriesCashier>> getEntries(qint64 cashierId)
{
    const api::Answer answer = co_await sendGet(cashierPath(cashierId) + u"/entries"_s);
    api::requireStatus(answer, 200, "messages"_L1);
    const QJsonArray entries = api::payloadArray(api::utf8Json(answer), {"content"_L1});
    co_return api::convert([&] { return entriesCashierFromJsonArray(entries); });
}

QCoro::Task<QList<Entries>> getEntriesIndex(QDateTime startDate)
{
    // The start date is sent in the query as api::plainDateTimeText gives it.
    api::Request request{"GET",
                         u"/cms/v1/entries/list"_s,
                         {{u"start_date"_s, api::plainDateTimeText(startDate)}},
                         std::nullopt};
    const api::Answer answer = co_await api::send(std::move(request));
    api::requireStatus(answer, 200, "messages"_L1);
    const QJsonArray entries = api::payloadArray(api::utf8Json(answer), {"content"_L1});
    co_return api::convert([&] { return entriesFromJsonArray(entries); });
}

QCoro::Task<bool> postEntries(qint64 categoryId, QString description, double amount)
{
    api::Request request{"POST",
                         u"/cms/v1/entries"_s,
                         {},
                         OrderedJson()
                             .add("category_id", categoryId)
                             .add("description", description)
                             .add("amount", amount)
                             .toJson()};
    const api::Answer answer = co_await api::send(std::move(request));
    // A new entry is answered with 201, not 200.
    api::requireStatus(answer, 201, "messages"_L1);
    co_return true;
}

QCoro::Task<bool> cancelEntry(qint64 entryId)
{
    api::Request request{"DELETE", u"/entries/"_s + QString::number(entryId), {}, std::nullopt};
    const api::Answer answer = co_await api::send(std::move(request));
    if (answer.status != 200)
        throw ApiError(ApiError::Kind::False, false, u"The entry could not be deleted."_s);
    co_return true;
}

QCoro::Task<QList<Categorie>> getCategories()
{
    const api::Answer answer = co_await sendGet(u"/cms/v1/categories/list"_s);
    api::requireStatus(answer, 200, "messages"_L1);
    // The categories sit under content.categories rather than directly under content.
    const QJsonArray categories =
        api::payloadArray(api::utf8Json(answer), {"content"_L1, "categories"_L1});
    co_return api::convert([&] { return categoriesFromJsonArray(categories); });
}

} // namespace pdv::ApiService
