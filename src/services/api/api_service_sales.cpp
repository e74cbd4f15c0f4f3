#include "api_service_sales.h"

#include "api_client.h"
#include "app/models/json_reader.h"
#include "ordered_json.h"
#include "services/fiscal/xml/xml_declaration.h"
#include "services/fiscal/xml/xml_nesting.h"
#include "services/storage/signed_in_state.h"

#include <QJsonDocument>

namespace pdv::ApiService {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString productsPath = u"/cms/v1/products/list"_s;

QString salePath(qint64 saleId)
{
    return u"/cms/v1/sales/"_s + QString::number(saleId);
}

// A GET answered with 200 whose JSON text is read as UTF-8, whatever the header says.
QCoro::Task<QJsonValue> getUtf8(QString path, api::Query query)
{
    // Requests are named before they are awaited: g++ 12 frees the members of a braced
    // temporary inside a co_await expression twice.
    const api::Request request{"GET", path, query, std::nullopt};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    co_return api::utf8Json(answer);
}

QCoro::Task<QList<Product>> productList(api::Query query)
{
    const QJsonValue json = co_await getUtf8(productsPath, query);
    const QJsonArray content = api::payloadArray(json, {"content"_L1});
    co_return api::convert([&] { return productsFromJsonArray(content); });
}

// The list functions of payment methods and card brands are asynchronous, so their failure
// comes out of the co_await rather than out of api::convert.
template <class Model> QCoro::Task<QList<Model>> convertAwaited(QCoro::Task<QList<Model>> list)
{
    try {
        co_return co_await std::move(list);
    } catch (const ModelError &error) {
        throw ApiError::own(u"The answer does not fit: %1"_s.arg(QString::fromUtf8(error.what())));
    }
}

QCoro::Task<Sale> saleById(qint64 saleId)
{
    const QJsonValue json = co_await getUtf8(salePath(saleId), {});
    const QJsonObject content = api::payloadObject(json, {"content"_L1});
    co_return api::convert([&] { return Sale::fromJson(content); });
}

QByteArray itemsJson(const QList<SaleItemRequest> &items)
{
    QList<QByteArray> elements;
    for (const SaleItemRequest &item : items) {
        elements.append(OrderedJson()
                            .add("item_type", item.itemType)
                            .add("item_id", item.itemId)
                            .add("price", item.price)
                            .add("qty", item.qty)
                            .add("discount", item.discount)
                            .add("subtotal", item.subtotal)
                            .toJson());
    }
    return OrderedJson::list(elements);
}

QByteArray paymentsJson(const QList<SalePaymentRequest> &payments)
{
    QList<QByteArray> elements;
    for (const SalePaymentRequest &payment : payments) {
        OrderedJson element = OrderedJson()
                                  .add("payment_method_id", payment.paymentMethodId)
                                  .add("amount", payment.amount)
                                  .add("change", payment.change)
                                  .add("parcels", payment.parcels);
        // Only a card payment carries its NSU, and only when the operator typed one.
        if (payment.nsu)
            element.add("nsu", *payment.nsu);
        elements.append(element.toJson());
    }
    return OrderedJson::list(elements);
}

// An exception's message is a text: a value of another kind gives its JSON text.
QString messageText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    return QString::fromUtf8(
        QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).sliced(1).chopped(1));
}

} // namespace

QCoro::Task<QList<Product>> getProducts()
{
    return productList({});
}

QCoro::Task<QList<Product>> getProductsLimit()
{
    return productList({{u"paginates_per"_s, u"11"_s}, {u"page"_s, u"1"_s}});
}

QCoro::Task<QList<Product>> getProductsFilter(QString search)
{
    return productList({{u"search"_s, search}});
}

QCoro::Task<QList<Service>> getServices()
{
    const QJsonValue json = co_await getUtf8(u"/cms/v1/services/list"_s, {});
    const QJsonArray content = api::payloadArray(json, {"content"_L1});
    co_return api::convert([&] { return servicesFromJsonArray(content); });
}

QCoro::Task<QList<Professional>> getProfessionals()
{
    const api::Request request{"GET", u"/cms/v1/users/list"_s, {}, std::nullopt};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    const QJsonArray content = api::payloadArray(api::declaredJson(answer), {"content"_L1});
    co_return api::convert([&] { return professionalsFromJsonArray(content); });
}

QCoro::Task<QList<Payment>> getPayment()
{
    const QJsonValue json = co_await getUtf8(u"/cms/v1/payment_methods/list"_s, {});
    const QJsonArray content = api::payloadArray(json, {"content"_L1});
    co_return co_await convertAwaited(paymentFromJsonArray(content));
}

QCoro::Task<QList<Credit>> getCredit()
{
    const QJsonValue json = co_await getUtf8(u"/cms/v1/payment_method_flags/list"_s, {});
    const QJsonArray content = api::payloadArray(json, {"content"_L1});
    co_return co_await convertAwaited(creditFromJsonArray(content));
}

QCoro::Task<QList<Sale>> getSales(QDateTime date, std::optional<qint64> salesmanId)
{
    // One moment as both ends: the backend answers the sales of its day.
    const QString day = api::plainDateTimeText(date);
    const api::Query query{
        {u"start_date"_s, day},
        {u"end_date"_s, day},
        {u"salesman_id"_s, salesmanId ? QString::number(*salesmanId) : QString()},
    };
    const QJsonValue json = co_await getUtf8(u"/cms/v1/sales/list"_s, query);
    const QJsonArray sales = api::payloadArray(json, {"content"_L1, "sales"_L1});
    co_return api::convert([&] { return salesFromJsonArray(sales); });
}

QCoro::Task<Sale> saleShow(qint64 saleId)
{
    try {
        co_return co_await saleById(saleId);
    } catch (const ApiError &error) {
        if (error.kind() != ApiError::Kind::Value)
            throw;
        throw ApiError(ApiError::Kind::Message, error.value(), messageText(error.value()));
    }
}

QCoro::Task<Sale> getSale(qint64 saleId)
{
    return saleById(saleId);
}

QCoro::Task<bool> postSales(std::optional<qint64> customerId, double total, double subtotal,
                            double discount, qint64 cashierId, qint64 salesmanId,
                            QList<SaleItemRequest> items, QList<SalePaymentRequest> payments)
{
    const QByteArray body = OrderedJson()
                                .add("customer_id", customerId)
                                .add("total", total)
                                .add("payment_condition", 1)
                                .add("subtotal", subtotal)
                                .add("discount", discount)
                                .add("cashier_id", cashierId)
                                .add("salesman_id", salesmanId)
                                .addJson("sale_items", itemsJson(items))
                                .addJson("sale_payments", paymentsJson(payments))
                                .toJson();
    const api::Request request{"POST", u"/cms/v1/pos"_s, {}, body};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 201, "messages"_L1);
    // The fiscal issue and the printing of the sale find it by this id: without one the post
    // cannot count as done. The backend took the sale all the same, so posting it again would
    // register it twice.
    qint64 saleId = 0;
    try {
        const QJsonObject content = api::payloadObject(api::declaredJson(answer), {"content"_L1});
        saleId =
            api::convert([&] { return json::required(json::integer(content, "id"_L1), "id"_L1); });
    } catch (const ApiError &error) {
        throw ApiError::unknownOutcome(
            u"The backend took the sale, but its answer cannot be read: %1"_s.arg(
                QString::fromUtf8(error.what())));
    }
    SignedInState::setIdXML(saleId);
    co_return true;
}

QCoro::Task<bool> cancelSale(Sale sale, QString reason)
{
    if (!sale.id)
        throw ApiError::own(u"A sale without an id cannot be cancelled."_s);
    const api::Query query{{u"reason_for_cancel"_s, reason}};
    const api::Request request{"DELETE", u"/cms/v1/pos/"_s + QString::number(*sale.id), query,
                               std::nullopt};
    const api::Answer answer = co_await api::send(request);
    if (answer.status != 200)
        throw ApiError(
            ApiError::Kind::False, false,
            u"The backend answered the cancellation with status %1."_s.arg(answer.status));
    co_return true;
}

QCoro::Task<QJsonObject> postIssueCfe(Sale sale)
{
    // The backend takes a missing emission time as the text "null", not as JSON null.
    const QString emissionAt =
        sale.emissionAt ? api::plainDateTimeText(*sale.emissionAt) : u"null"_s;
    // The body is UTF-8, whatever encoding the SAT wrote the CF-e in.
    const std::optional<QString> authorizationXml =
        sale.authorizationXml ? std::optional(declaredAsUtf8(*sale.authorizationXml))
                              : std::nullopt;
    const QByteArray body = OrderedJson()
                                .add("sale_id", sale.id)
                                .add("access_key", sale.accessKey)
                                .add("authorization_xml", authorizationXml)
                                .add("invoice_number", sale.invoiceNumber)
                                .add("invoice_serie", sale.invoiceSerie)
                                .add("emission_at", emissionAt)
                                .toJson();
    const api::Request request{"PUT", u"/cms/v1/pos/cfe_issue"_s, {}, body};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    co_return api::payloadObject(api::declaredJson(answer), {"content"_L1});
}

QCoro::Task<QJsonObject> sendDanfe(qint64 saleId)
{
    const api::Request request{
        "POST", u"/sales/"_s + QString::number(saleId) + u"/send_danfe"_s, {}, std::nullopt};
    const api::Answer answer = co_await api::send(request);
    // No NFC-e comes near the bound; an answer past it is not read, whatever its status.
    if (answer.body.size() > maxXmlSize) {
        throw ApiError::own(
            u"The NFC-e answer is larger than %1."_s.arg(QLatin1StringView(maxXmlSizeText)));
    }
    api::requireStatus(answer, 200, "message"_L1);
    const QJsonValue json = api::declaredJson(answer);
    // The caller reads the authorization data from the top level of a map.
    if (!json.isObject())
        throw ApiError::own(u"The NFC-e answer is not a JSON map."_s);
    co_return json.toObject();
}

} // namespace pdv::ApiService
