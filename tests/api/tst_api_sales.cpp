/*
 * Table-driven tests for the sales API calls. endpoints() describes each call once: the request it
 * must send, the answer it accepts and the text it must decode from that answer, or how it must
 * fail. Each data function turns that table into rows. Each test then builds a fresh
 * ApiTestEnvironment, scripts its FakeBackend and runs the row's call coroutine to the end. The
 * rows cover the exact request, the ApiError kind for every other status, accepted answers the
 * call cannot use, charset handling, the size bound on sendDanfe and a cancel without an id.
 */
#include "services/api/api_service_sales.h"
#include "services/fiscal/xml/xml_nesting.h"
#include "services/storage/signed_in_state.h"
#include "support/api_test_environment.h"
#include "support/fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>
#include <tuple>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using testing::FakeBackend;

namespace {

// How an endpoint turns accepted bytes into text, judged by
// decodesTheAcceptedAnswerAsTheEndpointSays_data. It drives which charset rows are built and
// whether an HTML answer counts as unusable.
enum class Decoding
{
    // Honours the declared charset, so Latin-1 bytes declared as Latin-1 must decode.
    Declared,
    // Reads the bytes as UTF-8 whatever is declared, so Latin-1 bytes must fail with
    // ApiError::Kind::Own and UTF-8 bytes must succeed even when declared Latin-1 or undeclared.
    Utf8,
    // The body is never parsed. Such endpoints get no charset rows and no added HTML unusable
    // answer.
    NotRead,
};

// Where the failure of another status comes from.
enum class ErrorRule
{
    Messages,         // the value under "messages"
    Message,          // the value under "message"
    MessageException, // an exception whose message is the value under "messages"
    False,            // false, whatever the answer
};

// Starts an endpoint and gives a field or two of what it decoded.
using Call = std::function<QCoro::Task<QString>()>;

// One table row: the coroutine to run, the exact request it must produce, and what it must make of
// each kind of answer.
struct Endpoint
{
    // Returns the decoded fields as one string, so one QCOMPARE checks a whole result.
    Call call;
    // Method, path, raw (still percent-encoded) query and body are compared byte for byte with
    // what the backend received.
    QByteArray method;
    QString path;
    QByteArray rawQuery;
    QByteArray body;
    // The single status the call treats as success, 200 or 201.
    // failsWithTheErrorValueOnAnyOtherStatus_data derives the other 2xx from it.
    int accepted = 0;
    // Served with the accepted status in the success test and, re-encoded, in the charset tests.
    QByteArray answer;
    // The expected return of call when answer is served.
    QString decoded;
    Decoding decoding = Decoding::NotRead;
    // Chooses which key of an error body becomes the ApiError value, and its kind.
    ErrorRule errorRule = ErrorRule::Messages;
    // Accepted answers without what the endpoint reads, or with it in a shape that does not fit.
    QList<QByteArray> unusable;
};

} // namespace

// Lets QTest columns and QFETCH carry Endpoint and FakeBackend::Answer as QVariant data, which
// needs them to be default-constructible and copyable.
Q_DECLARE_METATYPE(Endpoint)
Q_DECLARE_METATYPE(pdv::testing::FakeBackend::Answer)

namespace {

// Joins every model's name with ", " and writes "-" for a missing one, so a list of two with the
// second unnamed gives "A, -".
template <class Model> QString names(const QList<Model> &models)
{
    QStringList result;
    for (const Model &model : models)
        result.append(model.name.value_or(u"-"_s));
    return result.join(", "_L1);
}

// Writes the id (or -1) and the payment method names joined by '+'. A sale 4821 paid in cash and
// by credit card gives "4821 Dinheiro+Cartão de Crédito".
QString saleText(const Sale &sale)
{
    QStringList methods;
    for (const SalePayment &payment : sale.salePayments)
        methods.append(payment.paymentMethodName.value_or(u"-"_s));
    return QString::number(sale.id.value_or(-1)) + u' ' + methods.join(u'+');
}

QString salesText(const QList<Sale> &sales)
{
    QStringList result;
    for (const Sale &sale : sales)
        result.append(saleText(sale));
    return result.join(", "_L1);
}

// A sale with every fiscal field set. Its 7 ms make the request show the emission time with three
// millisecond digits, ".007".
Sale reportedSale()
{
    Sale sale;
    sale.id = 4821;
    sale.accessKey = u"35240311222333000181590001234560004821123456"_s;
    sale.authorizationXml = u"<CFe versao=\"0.08\"><infCFe/></CFe>"_s;
    sale.invoiceNumber = u"004821"_s;
    sale.invoiceSerie = u"900123456"_s;
    sale.emissionAt = QDateTime(QDate(2024, 3, 5), QTime(14, 32, 41, 7));
    return sale;
}

// One moment used as both start and end of the sales query.
const QDateTime salesDay(QDate(2024, 5, 3), QTime(14, 7, 9, 125));
// The same moment as the query must carry it: the space becomes %20, each colon %3A, and the
// milliseconds stay after a dot.
const QByteArray salesDayQuery = "2024-05-03%2014%3A07%3A09.125";

// Accepted but without "content", so nothing is there to decode.
const QByteArray noContent = R"({"messages":[]})";

// Rebuilt on each call. All data functions iterate it, so a row keeps its name across the tests.
// The fixture files must decode to the names and sales listed here.
QList<std::pair<const char *, Endpoint>> endpoints()
{
    const QByteArray products = testing::fixtureBytes(u"products.json"_s);
    const QString productNames = u"Café em grãos torra média (kg), Shampoo hidratante 300 ml, "
                                 u"Pão de queijo congelado (kg)"_s;
    // Content as an object instead of a list, then an id as a string instead of a number.
    const QList<QByteArray> unusableProducts{noContent, R"({"content":{"id":207}})",
                                             R"({"content":[{"id":"207"}]})"};
    const QByteArray oneSale = testing::fixtureBytes(u"sale.json"_s);
    // An empty list where one sale is expected, then an id given as a string.
    const QList<QByteArray> unusableSale{noContent, R"({"content":[]})",
                                         R"({"content":{"id":"4821"}})"};
    // Content without an id, then an id as a string. Both must leave the stored XML id alone.
    const QList<QByteArray> unusablePost{noContent, R"({"content":{"status":"DONE"}})",
                                         R"({"content":{"id":"4822"}})"};
    // The content id 4822 is what postSales stores, and what the post rows read back from
    // SignedInState::idXML().
    const QByteArray postedSale =
        R"({"content":{"id":4822,"status":"DONE"},"messages":["Venda concluída"]})";
    const QByteArray issueAnswer =
        R"({"content":{"result":"success","message":"CF-e sincronizado às 14:32"},"messages":[]})";

    return {
        {"getProducts",
         {[]() -> QCoro::Task<QString> { co_return names(co_await ApiService::getProducts()); },
          "GET", u"/cms/v1/products/list"_s, "", "", 200, products, productNames, Decoding::Utf8,
          ErrorRule::Messages, unusableProducts}},
        {"getProductsLimit: eleven of page 1",
         {[]() -> QCoro::Task<QString> {
              // Same path as getProducts, with a fixed page size of 11 and page 1 in the query.
              co_return names(co_await ApiService::getProductsLimit());
          },
          "GET", u"/cms/v1/products/list"_s, "paginates_per=11&page=1", "", 200, products,
          productNames, Decoding::Utf8, ErrorRule::Messages, unusableProducts}},
        {"getProductsFilter: accents, blanks and delimiters",
         {[]() -> QCoro::Task<QString> {
              // The whole filter is one search value. Spaces, accents (as UTF-8 bytes) and the
              // delimiters &, #, ? and = are percent-encoded so none of them splits the query.
              co_return names(
                  co_await ApiService::getProductsFilter(u"Pão de queijo & café #1?=x"_s));
          },
          "GET", u"/cms/v1/products/list"_s,
          "search=P%C3%A3o%20de%20queijo%20%26%20caf%C3%A9%20%231%3F%3Dx", "", 200, products,
          productNames, Decoding::Utf8, ErrorRule::Messages, unusableProducts}},
        {"getServices",
         {[]() -> QCoro::Task<QString> { co_return names(co_await ApiService::getServices()); },
          "GET",
          u"/cms/v1/services/list"_s,
          "",
          "",
          200,
          R"({"content":[{"id":31,"name":"Hidratação capilar","amount":"85.00"},)"
          R"({"id":34,"name":"Escova progressiva","amount":"240.00"}],"messages":[]})",
          u"Hidratação capilar, Escova progressiva"_s,
          Decoding::Utf8,
          ErrorRule::Messages,
          {noContent, R"({"content":[{"name":5}]})"}}},
        {"getProfessionals",
         {[]() -> QCoro::Task<QString> {
              // This answer has no "messages" key and still decodes. Declared decoding means the
              // charset header is honoured.
              co_return names(co_await ApiService::getProfessionals());
          },
          "GET",
          u"/cms/v1/users/list"_s,
          "",
          "",
          200,
          R"({"content":[{"id":44,"name":"Rafael Simões","profile":"PROFESSIONAL"},)"
          R"({"id":47,"name":"Juliana Moraes","profile":"ADMIN"}]})",
          u"Rafael Simões, Juliana Moraes"_s,
          Decoding::Declared,
          ErrorRule::Messages,
          {noContent, R"({"content":[{"id":"44"}]})"}}},
        {"getPayment",
         {[]() -> QCoro::Task<QString> { co_return names(co_await ApiService::getPayment()); },
          "GET",
          u"/cms/v1/payment_methods/list"_s,
          "",
          "",
          200,
          R"({"content":[{"id":1,"name":"Dinheiro"},{"id":3,"name":"Cartão de Crédito"}]})",
          u"Dinheiro, Cartão de Crédito"_s,
          Decoding::Utf8,
          ErrorRule::Messages,
          {noContent, R"({"content":[{"id":"x"}]})"}}},
        {"getCredit",
         {[]() -> QCoro::Task<QString> { co_return names(co_await ApiService::getCredit()); },
          "GET",
          u"/cms/v1/payment_method_flags/list"_s,
          "",
          "",
          200,
          R"({"content":[{"id":2,"name":"Elo","image_url":"https://cdn.example.com.br/elo.png"},)"
          R"({"id":5,"name":"Cabal Crédito","image_url":null}]})",
          u"Elo, Cabal Crédito"_s,
          Decoding::Utf8,
          ErrorRule::Messages,
          {noContent, R"({"content":[{"name":["Elo"]}]})"}}},
        {"getSales of one salesman",
         {[]() -> QCoro::Task<QString> {
              // Sends the same moment as start_date and end_date plus salesman_id=27. The unusable
              // answers show that content must be an object holding a "sales" list of numeric ids.
              co_return salesText(co_await ApiService::getSales(salesDay, 27));
          },
          "GET",
          u"/cms/v1/sales/list"_s,
          "start_date=" + salesDayQuery + "&end_date=" + salesDayQuery + "&salesman_id=27",
          "",
          200,
          testing::fixtureBytes(u"sales.json"_s),
          u"4821 Dinheiro+Cartão de Crédito, 4822 Pix, 4823 Cartão de Débito"_s,
          Decoding::Utf8,
          ErrorRule::Messages,
          {R"({"content":[]})", R"({"content":{}})", R"({"content":{"sales":[{"id":"x"}]}})"}}},
        {"getSales of every salesman: empty salesman_id",
         {[]() -> QCoro::Task<QString> {
              // Without a salesman the key is still sent, with an empty value.
              co_return salesText(co_await ApiService::getSales(salesDay, std::nullopt));
          },
          "GET",
          u"/cms/v1/sales/list"_s,
          "start_date=" + salesDayQuery + "&end_date=" + salesDayQuery + "&salesman_id=",
          "",
          200,
          testing::fixtureBytes(u"sales.json"_s),
          u"4821 Dinheiro+Cartão de Crédito, 4822 Pix, 4823 Cartão de Débito"_s,
          Decoding::Utf8,
          ErrorRule::Messages,
          {noContent}}},
        {"saleShow",
         {[]() -> QCoro::Task<QString> {
              // Same request as getSale, but a failing status raises ApiError::Kind::Message
              // carrying the "messages" text.
              const Sale sale = co_await ApiService::saleShow(4821);
              co_return saleText(sale);
          },
          "GET", u"/cms/v1/sales/4821"_s, "", "", 200, oneSale,
          u"4821 Dinheiro+Cartão de Crédito"_s, Decoding::Utf8, ErrorRule::MessageException,
          unusableSale}},
        {"getSale",
         {[]() -> QCoro::Task<QString> {
              // Errors carry the "messages" value as they stand, unlike saleShow.
              const Sale sale = co_await ApiService::getSale(4821);
              co_return saleText(sale);
          },
          "GET", u"/cms/v1/sales/4821"_s, "", "", 200, oneSale,
          u"4821 Dinheiro+Cartão de Crédito"_s, Decoding::Utf8, ErrorRule::Messages, unusableSale}},
        {"postSales of a counter sale",
         {[]() -> QCoro::Task<QString> {
              // Subtotals are worked per item: 64.9 × 0.125 = 8.1125 for the product, and 85 × 1 −
              // 10 = 75 for the service. The expected body writes whole doubles without decimals
              // (85, 1, 10, 75) and adds "payment_condition":1, which is not an argument.
              const QList<ApiService::SaleItemRequest> items{
                  {u"Product"_s, 207, 64.9, 0.125, 0.0, 8.1125},
                  {u"Service"_s, 31, 85.0, 1.0, 10.0, 75.0}};
              const QList<ApiService::SalePaymentRequest> payments{{1, 20.0, 0, u" "_s},
                                                                   {3, 63.1125, 0, u"3"_s}};
              co_await ApiService::postSales(std::nullopt, 139.8, 149.8, 10.0, 317, 27, items,
                                             payments);
              // postSales returns nothing. Its effect is the content id it stores, 4822 from
              // postedSale.
              co_return QString::number(SignedInState::idXML().value_or(-1));
          },
          "POST", u"/cms/v1/pos"_s, "",
          R"({"customer_id":null,"total":139.8,"payment_condition":1,"subtotal":149.8,)"
          R"("discount":10,"cashier_id":317,"salesman_id":27,"sale_items":[)"
          R"({"item_type":"Product","item_id":207,"price":64.9,"qty":0.125,"discount":0,)"
          R"("subtotal":8.1125},)"
          R"({"item_type":"Service","item_id":31,"price":85,"qty":1,"discount":10,)"
          R"("subtotal":75}],"sale_payments":[)"
          R"({"payment_method_id":1,"amount":20,"change":0,"parcels":" "},)"
          R"({"payment_method_id":3,"amount":63.1125,"change":0,"parcels":"3"}]})",
          201, postedSale, u"4822"_s, Decoding::Declared, ErrorRule::Messages, unusablePost}},
        {"postSales with a customer",
         {[]() -> QCoro::Task<QString> {
              // A customer id is sent as a number where the counter sale sends null.
              const QList<ApiService::SaleItemRequest> items{
                  {u"Product"_s, 211, 32.5, 1.0, 0.0, 32.5}};
              const QList<ApiService::SalePaymentRequest> payments{{4, 32.5, 0, u" "_s}};
              co_await ApiService::postSales(905, 32.5, 32.5, 0.0, 317, 44, items, payments);
              co_return QString::number(SignedInState::idXML().value_or(-1));
          },
          "POST", u"/cms/v1/pos"_s, "",
          R"({"customer_id":905,"total":32.5,"payment_condition":1,"subtotal":32.5,)"
          R"("discount":0,"cashier_id":317,"salesman_id":44,"sale_items":[)"
          R"({"item_type":"Product","item_id":211,"price":32.5,"qty":1,"discount":0,)"
          R"("subtotal":32.5}],"sale_payments":[)"
          R"({"payment_method_id":4,"amount":32.5,"change":0,"parcels":" "}]})",
          201, postedSale, u"4822"_s, Decoding::Declared, ErrorRule::Messages, unusablePost}},
        {"cancelSale: the reason as one query value",
         {[]() -> QCoro::Task<QString> {
              // Only the id is needed. It goes into the path, and the reason goes as the one
              // reason_for_cancel query value, percent-encoded like the product filter.
              Sale sale;
              sale.id = 4821;
              const bool done = co_await ApiService::cancelSale(
                  sale, u"Cliente desistiu & pediu #estorno?=sim"_s);
              // The 200 answer is not JSON and the call still succeeds, because it does not read
              // the body. Any other status gives ApiError::Kind::False instead.
              co_return done ? u"true"_s : u"false"_s;
          },
          "DELETE",
          u"/cms/v1/pos/4821"_s,
          "reason_for_cancel=Cliente%20desistiu%20%26%20pediu%20%23estorno%3F%3Dsim",
          "",
          200,
          "not JSON at all",
          u"true"_s,
          Decoding::NotRead,
          ErrorRule::False,
          {}}},
        {"postIssueCfe of an issued sale",
         {[]() -> QCoro::Task<QString> {
              // Returns the answer's content object. The request body spells out every fiscal
              // field, with the XML's quotes escaped by JSON and the emission time as "yyyy-MM-dd
              // HH:mm:ss.zzz".
              const QJsonObject content = co_await ApiService::postIssueCfe(reportedSale());
              co_return content.value("result"_L1).toString() + u'|' +
                  content.value("message"_L1).toString();
          },
          "PUT",
          u"/cms/v1/pos/cfe_issue"_s,
          "",
          R"({"sale_id":4821,"access_key":"35240311222333000181590001234560004821123456",)"
          "\"authorization_xml\":\"<CFe versao=\\\"0.08\\\"><infCFe/></CFe>\","
          R"("invoice_number":"004821","invoice_serie":"900123456",)"
          R"("emission_at":"2024-03-05 14:32:41.007"})",
          200,
          issueAnswer,
          u"success|CF-e sincronizado às 14:32"_s,
          Decoding::Declared,
          ErrorRule::Messages,
          {noContent, R"({"content":"success"})"}}},
        {"postIssueCfe of a sale without fiscal data",
         {[]() -> QCoro::Task<QString> {
              // A sale with only an id: the expected body sends the text fields as JSON null.
              Sale sale;
              sale.id = 4822;
              const QJsonObject content = co_await ApiService::postIssueCfe(sale);
              co_return content.value("result"_L1).toString() + u'|' +
                  content.value("message"_L1).toString();
          },
          "PUT",
          u"/cms/v1/pos/cfe_issue"_s,
          "",
          R"({"sale_id":4822,"access_key":null,"authorization_xml":null,"invoice_number":null,)"
          R"("invoice_serie":null,"emission_at":"null"})",
          200,
          issueAnswer,
          u"success|CF-e sincronizado às 14:32"_s,
          Decoding::Declared,
          ErrorRule::Messages,
          {noContent}}},
        {"sendDanfe",
         {[]() -> QCoro::Task<QString> {
              // Lives outside /cms/v1 and reads the answer at top level, not under "content". A
              // list or a bare string there is unusable, and its errors use "message".
              const QJsonObject answer = co_await ApiService::sendDanfe(4821);
              co_return answer.value("invoice_number"_L1).toString() + u'|' +
                  answer.value("message"_L1).toString();
          },
          "POST",
          u"/sales/4821/send_danfe"_s,
          "",
          "",
          200,
          R"({"authorization_xml":"<NFe/>","invoice_number":"000123","invoice_serie":"1",)"
          R"("emission_at":"2024-03-05T14:32:41.000-03:00",)"
          R"("access_key":"35240311222333000181650010000001231000001234",)"
          R"("message":"NFC-e emitida às 14:32"})",
          u"000123|NFC-e emitida às 14:32"_s,
          Decoding::Declared,
          ErrorRule::Message,
          {R"(["000123"])", R"("emitida")"}}},
    };
}

// One row per endpoint, named by the table's label.
void addEndpointRows()
{
    QTest::addColumn<Endpoint>("endpoint");
    for (const auto &[name, endpoint] : endpoints())
        QTest::newRow(name) << endpoint;
}

// The decoded fields, or the failure in words: a call that fails unexpectedly fails its row
// instead of ending the test program.
QString outcomeOf(const Call &call)
{
    // The Call is taken by value, so the coroutine frame holds its own copy. Only ApiError is
    // caught, so any other exception still ends the program.
    auto caught = [](Call inner) -> QCoro::Task<QString> {
        try {
            co_return co_await inner();
        } catch (const ApiError &error) {
            co_return u"failed: "_s + QString::fromUtf8(error.what());
        }
    };
    // Runs an event loop until the coroutine finishes, so the fake backend can answer meanwhile.
    return QCoro::waitFor(caught(call));
}

// An answer with an explicit content type (empty for none) and no extra headers, for bodies and
// charsets FakeBackend::json is not given.
FakeBackend::Answer answerOf(int status, const QByteArray &body, const QByteArray &contentType)
{
    return FakeBackend::Answer{status, body, contentType, {}};
}

const QByteArray latin1Json = "application/json; charset=iso-8859-1";

} // namespace

class ApiSalesTest : public QObject
{
    Q_OBJECT

private slots:
    void sendsTheRequestAndReadsTheAcceptedAnswer_data() { addEndpointRows(); }

    // Besides the decoded text, exactly one request must reach the backend. Its method, path, raw
    // query and body must match the table byte for byte, so a change in key order or query
    // escaping fails here.
    void sendsTheRequestAndReadsTheAcceptedAnswer()
    {
        QFETCH(Endpoint, endpoint);
        testing::ApiTestEnvironment env;
        env.backend.on(endpoint.method, endpoint.path,
                       FakeBackend::json(endpoint.accepted, endpoint.answer));

        QCOMPARE(outcomeOf(endpoint.call), endpoint.decoded);

        QCOMPARE(env.backend.requests().size(), 1);
        const FakeBackend::Request &request = env.backend.lastRequest();
        QCOMPARE(request.method, endpoint.method);
        QCOMPARE(request.path, endpoint.path);
        QCOMPARE(request.rawQuery, endpoint.rawQuery);
        QCOMPARE(request.body, endpoint.body);
    }

    // Seven answers per endpoint, each paired with the JSON it carries in UTF-8. The expected kind
    // and value come from that JSON through the endpoint's ErrorRule.
    void failsWithTheErrorValueOnAnyOtherStatus_data()
    {
        QTest::addColumn<Endpoint>("endpoint");
        QTest::addColumn<FakeBackend::Answer>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QJsonValue>("value");

        const QByteArray both =
            R"({"messages":"Venda não encontrada","message":"Falha na emissão da NFC-e"})";
        const QByteArray list = R"({"messages":["Produto sem estoque","Caixa fechado"]})";
        const QByteArray nulls = R"({"messages":null,"message":null})";
        const QByteArray html = "<html><body>Internal Server Error</body></html>";

        for (const auto &[name, endpoint] : endpoints()) {
            // The 2xx the endpoint does not accept: 200 for a 201 endpoint, 201 for a 200 one.
            const int other2xx = endpoint.accepted == 200 ? 201 : 200;
            // Points back at the same path. The test expects one request, so the redirect must be
            // reported, not followed.
            FakeBackend::Answer redirect = FakeBackend::json(302, both);
            redirect.headers.append({"Location", endpoint.path.toUtf8()});
            // Each answer with the JSON it carries, in UTF-8.
            const QList<std::tuple<QString, FakeBackend::Answer, QByteArray>> answers{
                {u"%1 with both keys"_s.arg(other2xx), FakeBackend::json(other2xx, both), both},
                {u"204 without a body"_s, answerOf(204, {}, {}), {}},
                {u"302 to the same path"_s, redirect, both},
                {u"400 in Latin-1"_s, answerOf(400, QString::fromUtf8(both).toLatin1(), latin1Json),
                 both},
                {u"422 with a list"_s, FakeBackend::json(422, list), list},
                {u"404 with nulls"_s, FakeBackend::json(404, nulls), nulls},
                {u"500 not JSON"_s, answerOf(500, html, "text/html"), {}},
            };
            for (const auto &[variant, answer, json] : answers) {
                // Empty or HTML bytes give a null document and an empty object, so the looked-up
                // value is undefined and the row expects Kind::Own.
                const QJsonObject error = QJsonDocument::fromJson(json).object();
                const QJsonValue value = error.value(
                    endpoint.errorRule == ErrorRule::Message ? "message"_L1 : "messages"_L1);
                ApiError::Kind kind = ApiError::Kind::Value;
                QJsonValue expected = value;
                // For example, saleShow with "400 in Latin-1" finds "Venda não encontrada" under
                // "messages" and expects Kind::Message with that text. sendDanfe with "422 with a
                // list" finds no "message" and expects Kind::Own. cancelSale always expects
                // Kind::False with value false.
                if (endpoint.errorRule == ErrorRule::False) {
                    kind = ApiError::Kind::False;
                    expected = false;
                } else if (value.isUndefined() || value.isNull()) {
                    kind = ApiError::Kind::Own;
                    expected = QJsonValue::Undefined;
                } else if (endpoint.errorRule == ErrorRule::MessageException) {
                    kind = ApiError::Kind::Message;
                }
                QTest::addRow("%s, %s", name, qPrintable(variant))
                    << endpoint << answer << int(kind) << expected;
            }
        }
    }

    void failsWithTheErrorValueOnAnyOtherStatus()
    {
        QFETCH(Endpoint, endpoint);
        QFETCH(FakeBackend::Answer, answer);
        QFETCH(int, kind);
        QFETCH(QJsonValue, value);
        testing::ApiTestEnvironment env;
        // A stored XML id of 7 that no failing call may overwrite.
        SignedInState::setIdXML(7);
        env.backend.on(endpoint.method, endpoint.path, answer);

        // Only the call's first failure matters. Rows whose value is missing expect Kind::Own, and
        // the value is then not compared.
        const std::optional<ApiError> failure = testing::failureOf(endpoint.call());

        QVERIFY(failure);
        QCOMPARE(int(failure->kind()), kind);
        if (kind != int(ApiError::Kind::Own))
            QCOMPARE(failure->value(), value);
        // For Kind::Message, what() must be the error text itself, decoded from whatever charset
        // it arrived in.
        if (failure->kind() == ApiError::Kind::Message && value.isString())
            QCOMPARE(QString::fromUtf8(failure->what()), value.toString());
        // No redirect was followed, and a failed post leaves the last sale's id alone.
        QCOMPARE(env.backend.requests().size(), 1);
        QCOMPARE(SignedInState::idXML(), std::optional<qint64>(7));
    }

    // Each endpoint's unusable answers, plus an HTML page for every endpoint that reads its
    // answer. cancelSale reads nothing and lists none, so it gets no rows.
    void failsOfItsOwnKindOnAnAcceptedAnswerItCannotUse_data()
    {
        QTest::addColumn<Endpoint>("endpoint");
        QTest::addColumn<QByteArray>("answer");
        for (const auto &[name, endpoint] : endpoints()) {
            QList<QByteArray> answers = endpoint.unusable;
            if (endpoint.decoding != Decoding::NotRead)
                answers.append("<html>ok</html>");
            for (const QByteArray &answer : answers)
                QTest::addRow("%s: %s", name, answer.constData()) << endpoint << answer;
        }
    }

    // The unusable bytes come with the accepted status, so only decoding can fail. That failure
    // must be Kind::Own and must leave the stored XML id at 7.
    void failsOfItsOwnKindOnAnAcceptedAnswerItCannotUse()
    {
        QFETCH(Endpoint, endpoint);
        QFETCH(QByteArray, answer);
        testing::ApiTestEnvironment env;
        SignedInState::setIdXML(7);
        env.backend.on(endpoint.method, endpoint.path,
                       FakeBackend::json(endpoint.accepted, answer));

        const std::optional<ApiError> failure = testing::failureOf(endpoint.call());

        QVERIFY(failure);
        QCOMPARE(failure->kind(), ApiError::Kind::Own);
        QCOMPARE(SignedInState::idXML(), std::optional<qint64>(7));
    }

    // Re-encodes the accepted answer as Latin-1, so its accented characters become single bytes.
    // Declared endpoints must decode those, and UTF-8 endpoints must reject them. UTF-8 endpoints
    // get two more rows where correct UTF-8 bytes are declared Latin-1 or undeclared and must
    // still decode.
    void decodesTheAcceptedAnswerAsTheEndpointSays_data()
    {
        QTest::addColumn<Endpoint>("endpoint");
        QTest::addColumn<FakeBackend::Answer>("answer");
        QTest::addColumn<bool>("succeeds");
        for (const auto &[name, endpoint] : endpoints()) {
            if (endpoint.decoding == Decoding::NotRead)
                continue;
            const bool utf8 = endpoint.decoding == Decoding::Utf8;
            const QByteArray latin1 = QString::fromUtf8(endpoint.answer).toLatin1();
            QTest::addRow("%s: Latin-1 bytes, declared", name)
                << endpoint << answerOf(endpoint.accepted, latin1, latin1Json) << !utf8;
            if (!utf8)
                continue;
            QTest::addRow("%s: UTF-8 bytes, declared Latin-1", name)
                << endpoint << answerOf(endpoint.accepted, endpoint.answer, latin1Json) << true;
            QTest::addRow("%s: UTF-8 bytes, no content type", name)
                << endpoint << answerOf(endpoint.accepted, endpoint.answer, {}) << true;
        }
    }

    // A false succeeds means the call must fail with Kind::Own, as for any unusable answer.
    void decodesTheAcceptedAnswerAsTheEndpointSays()
    {
        QFETCH(Endpoint, endpoint);
        QFETCH(FakeBackend::Answer, answer);
        QFETCH(bool, succeeds);
        testing::ApiTestEnvironment env;
        env.backend.on(endpoint.method, endpoint.path, answer);

        if (succeeds) {
            QCOMPARE(outcomeOf(endpoint.call), endpoint.decoded);
        } else {
            const std::optional<ApiError> failure = testing::failureOf(endpoint.call());
            QVERIFY(failure);
            QCOMPARE(failure->kind(), ApiError::Kind::Own);
        }
    }

    // maxXmlSize comes from the fiscal XML code. An answer of exactly that many bytes is read. One
    // byte more fails with the size message even on 422, so the length is checked before the
    // status.
    void sendDanfeReadsNoAnswerPastTheBound_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<QString>("outcome");
        const QString tooLarge = u"failed: The NFC-e answer is larger than 10 MB."_s;
        QTest::newRow("200, as long as allowed") << 200 << maxXmlSize << u"000123"_s;
        QTest::newRow("200, a byte longer") << 200 << maxXmlSize + 1 << tooLarge;
        QTest::newRow("422, a byte longer") << 422 << maxXmlSize + 1 << tooLarge;
    }

    void sendDanfeReadsNoAnswerPastTheBound()
    {
        QFETCH(int, status);
        QFETCH(qsizetype, length);
        QFETCH(QString, outcome);
        // The answer's length is its authorization XML's, made up to the length of the row.
        const QByteArray head = "{\"invoice_number\":\"000123\",\"authorization_xml\":\"<NFe>";
        const QByteArray tail = "</NFe>\"}";
        const QByteArray answer = head + QByteArray(length - head.size() - tail.size(), 'x') + tail;
        testing::ApiTestEnvironment env;
        env.backend.on("POST", u"/sales/4821/send_danfe"_s, FakeBackend::json(status, answer));

        const Call call = []() -> QCoro::Task<QString> {
            const QJsonObject read = co_await ApiService::sendDanfe(4821);
            co_return read.value("invoice_number"_L1).toString();
        };
        QCOMPARE(outcomeOf(call), outcome);
    }

    // A default Sale has no id, so cancelSale must fail with Kind::Own before any request leaves.
    void cancelSaleOfASaleWithoutIdSendsNothing()
    {
        testing::ApiTestEnvironment env;
        const std::optional<ApiError> failure =
            testing::failureOf(ApiService::cancelSale(Sale{}, u"duplicada"_s));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), ApiError::Kind::Own);
        QVERIFY(env.backend.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(ApiSalesTest)
#include "tst_api_sales.moc"
