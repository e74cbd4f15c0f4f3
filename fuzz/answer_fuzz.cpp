// A backend answer of any bytes, read the way the endpoint that the first byte names reads it:
// the status checked, the text decoded by the charset of the Content-Type that the second byte
// picks, the JSON parsed, the payload taken and converted into models, and what the callers
// then read of it. Reading fails with ApiError or gives the models; it never crashes, hangs or
// leaks.
#include "answer_endpoints.h"
#include "app/logic/customer_info_texts.h"
#include "app/models/appoitment_model.h"
#include "app/models/cashier.h"
#include "app/models/categorie.h"
#include "app/models/check_cashier.h"
#include "app/models/city.h"
#include "app/models/company.h"
#include "app/models/credit.h"
#include "app/models/customer.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"
#include "app/models/json_reader.h"
#include "app/models/mymaterial.h"
#include "app/models/payment.h"
#include "app/models/position_cashier.h"
#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/sale.h"
#include "app/models/sale_per_professional.h"
#include "app/models/service.h"
#include "app/models/statie.h"
#include "services/api/api_client.h"

#include <array>
#include <cstddef>
#include <cstdint>

using namespace pdv;
using namespace pdv::fuzzing;
using namespace Qt::Literals::StringLiterals;

namespace {

// readAnswer decodes the body with api::declaredText for Declared and with api::utf8Text for Utf8;
// readingOf fixes which one each endpoint takes.
enum class Decoding
{
    Declared,
    Utf8,
};

// How an endpoint reads its answer.
struct Reading
{
    // The status whose answer the endpoint reads; any other gives the failure under errorKey,
    // or, without one, a failure of the endpoint's own that reads nothing.
    int accepted;
    // Most endpoints take "messages", SendDanfe takes "message", and ForgotPassword and
    // CheckCashier leave it empty, so a refused status reads nothing for them.
    QLatin1StringView errorKey;
    Decoding decoding;
    // A plain function pointer, so only free functions and lambdas without captures fit. It gets
    // the parsed JSON, and the readers here throw ApiError when the answer lacks what they need.
    void (*read)(const QJsonValue &json);
};

// The error key that most readings in readingOf share.
const auto messages = "messages"_L1;

// api::convert gives back a result (an optional, as readSignIn uses it), which is dropped here:
// the fuzzer only needs the conversion to run.
template <class Convert> void convert(Convert conversion)
{
    api::convert(conversion);
}

// The list under key, converted element by element as Model::fromJson reads them.
template <class Model> void listUnder(const QJsonValue &json, QLatin1StringView key)
{
    // The array is taken before the conversion runs and outside api::convert, so a missing or
    // mistyped array fails in payloadArray before any element is read.
    const QJsonArray list = api::payloadArray(json, {key});
    convert([&] { return json::listFromJsonArray<Model>(list); });
}

// The most common shape, a list under "content". Since it takes only the JSON, it fits
// Reading::read directly.
template <class Model> void contentList(const QJsonValue &json)
{
    listUnder<Model>(json, "content"_L1);
}

void readSignIn(const QJsonValue &json)
{
    // The token is checked first, so an answer without a text under content.user.token is refused
    // before the unit or the user is read.
    if (!api::payload(json, {"content"_L1, "user"_L1, "token"_L1}).isString())
        throw ApiError::own(u"The sign-in answer holds no token."_s);
    const QJsonObject content = api::payloadObject(json, {"content"_L1});
    const QJsonObject user = api::payloadObject(json, {"content"_L1, "user"_L1});
    // Each object is taken by its full path from the root, not from the object above it.
    const QJsonObject unit =
        api::payloadObject(json, {"content"_L1, "user"_L1, "default_company"_L1});
    // The unit, its ids and the user's fields each go through their own convert call rather than
    // one call for all of them.
    convert([&] { return Company::fromJson(unit); });
    convert([&] { return json::integer(unit, "id"_L1); });
    convert([&] { return json::integer(unit, "pickup_category_id"_L1); });
    convert([&] { return json::integer(unit, "complement_category_id"_L1); });
    convert([&] { return json::integer(user, "id"_L1); });
    convert([&] { return json::text(user, "name"_L1); });
    convert([&] { return json::text(user, "avatar_url"_L1); });
    // The units are kept as they came and read when the person picks one.
    const std::optional<QJsonArray> units =
        api::convert([&] { return json::array(content, "companies"_L1); });
    if (units)
        convert([&] { return companiesFromJsonArray(*units); });
}

void readCheckCashier(const QJsonValue &json)
{
    // The "content" key must be present, but its value may be null.
    if (!json.isObject() || !json.toObject().contains("content"_L1))
        throw ApiError::own(u"The answer holds no \"content\"."_s);
    // A null content is replaced by the object {"id": -1}, so CheckCashier::fromJson sees an id of
    // -1 instead of the answer being refused. Any other content must be an object that
    // payloadObject gives.
    const QJsonObject check = json.toObject().value("content"_L1).isNull()
                                  ? QJsonObject{{"id"_L1, -1}}
                                  : api::payloadObject(json, {"content"_L1});
    convert([&] { return CheckCashier::fromJson(check); });
}

void readSendDanfe(const QJsonValue &json)
{
    // This answer has no "content" wrapper: the XML text and the ISO emission time are read at its
    // top level.
    if (!json.isObject())
        throw ApiError::own(u"The NFC-e answer is not a JSON map."_s);
    const QJsonObject answer = json.toObject();
    convert([&] { return json::text(answer, "authorization_xml"_L1); });
    convert([&] { return json::isoDateTime(answer, "emission_at"_L1); });
}

// Gives each endpoint its accepted status, error key, decoding and reader. Every enumerator but
// Count has a case. Count never arrives from the fuzz entry, because the first byte is taken
// modulo Count.
Reading readingOf(Endpoint endpoint)
{
    switch (endpoint) {
    case Endpoint::Products:
        return {200, messages, Decoding::Utf8, contentList<Product>};
    case Endpoint::Services:
        return {200, messages, Decoding::Utf8, contentList<Service>};
    case Endpoint::Professionals:
        return {200, messages, Decoding::Declared, contentList<Professional>};
    case Endpoint::PaymentMethods:
        return {200, messages, Decoding::Utf8, contentList<Payment>};
    case Endpoint::CardBrands:
        return {200, messages, Decoding::Utf8, contentList<Credit>};
    case Endpoint::Sales:
        return {200, messages, Decoding::Utf8, [](const QJsonValue &json) {
                    const QJsonArray sales = api::payloadArray(json, {"content"_L1, "sales"_L1});
                    convert([&] { return salesFromJsonArray(sales); });
                }};
    case Endpoint::Sale:
        return {200, messages, Decoding::Utf8, [](const QJsonValue &json) {
                    const QJsonObject sale = api::payloadObject(json, {"content"_L1});
                    convert([&] { return Sale::fromJson(sale); });
                }};
    case Endpoint::PostSale:
        // A created sale is accepted with 201, and its id is required, not optional.
        return {201, messages, Decoding::Declared, [](const QJsonValue &json) {
                    const QJsonObject content = api::payloadObject(json, {"content"_L1});
                    convert(
                        [&] { return json::required(json::integer(content, "id"_L1), "id"_L1); });
                }};
    case Endpoint::SignIn:
        return {201, messages, Decoding::Declared, readSignIn};
    case Endpoint::ChangeCompany:
        return {201, messages, Decoding::Declared, [](const QJsonValue &json) {
                    if (!api::payload(json, {"content"_L1}).isString())
                        throw ApiError::own(u"The unit change answer holds no token."_s);
                }};
    case Endpoint::ForgotPassword:
        // Only the refusal is read: 201 is the success and carries nothing.
        return {400, {}, Decoding::Declared, [](const QJsonValue &json) {
                    if (!json.isObject())
                        throw ApiError::own(u"The answer is not a JSON map."_s);
                    // The value under "error" is looked up and nothing more is checked of it.
                    json.toObject().value("error"_L1);
                }};
    case Endpoint::IssueCfe:
        return {200, messages, Decoding::Declared, [](const QJsonValue &json) {
                    // A result that is not a string gives an empty text through
                    // QJsonValue::toString, not a failure.
                    api::payloadObject(json, {"content"_L1}).value("result"_L1).toString();
                }};
    case Endpoint::SendDanfe:
        return {200, "message"_L1, Decoding::Declared, readSendDanfe};
    case Endpoint::Appointments:
        return {200, messages, Decoding::Declared, [](const QJsonValue &json) {
                    listUnder<AppoitmentModel>(json, "appointments"_L1);
                }};
    case Endpoint::AppointmentHistory:
        return {200, messages, Decoding::Declared, [](const QJsonValue &json) {
                    // The empty path makes the root of the answer the array itself.
                    const QJsonArray history = api::payloadArray(json, {});
                    convert([&] { return appointementsFromJsonArray(history); });
                }};
    case Endpoint::Customers:
        return {200, messages, Decoding::Utf8, [](const QJsonValue &json) {
                    const QJsonArray list = api::payloadArray(json, {"content"_L1, "contacts"_L1});
                    convert([&] { return custumersFromJsonArray(list); });
                }};
    case Endpoint::CustomerById:
        return {200, messages, Decoding::Utf8, [](const QJsonValue &json) {
                    // Read with CustomerInfoTexts::fromJson directly, outside convert.
                    CustomerInfoTexts::fromJson(api::payloadObject(json, {"content"_L1}));
                }};
    case Endpoint::States:
        return {200, messages, Decoding::Utf8, contentList<Statie>};
    case Endpoint::Cities:
        return {200, messages, Decoding::Utf8, contentList<City>};
    case Endpoint::Materials:
        return {200, messages, Decoding::Declared, [](const QJsonValue &json) {
                    listUnder<Mymaterial>(json, "materials"_L1);
                }};
    case Endpoint::SalesPerProfessional:
        return {200, messages, Decoding::Declared, [](const QJsonValue &json) {
                    listUnder<SalePerProfessional>(json, "professionals"_L1);
                }};
    case Endpoint::CheckCashier:
        // Any other status fails with a fixed text.
        return {200, {}, Decoding::Declared, readCheckCashier};
    case Endpoint::Cashiers:
        return {200, messages, Decoding::Declared, [](const QJsonValue &json) {
                    const QJsonArray list = api::payloadArray(json, {"content"_L1, "cashier"_L1});
                    convert([&] { return cashiersFromJsonArray(list); });
                }};
    case Endpoint::CashierPosition:
        return {200, messages, Decoding::Utf8, [](const QJsonValue &json) {
                    const QJsonObject position = api::payloadObject(json, {"content"_L1});
                    // The single position object is wrapped in a one-element array, because
                    // positionFromJsonArray reads an array.
                    convert([&] { return positionFromJsonArray(QJsonArray{position}); });
                }};
    case Endpoint::CashierSales:
        return {200, messages, Decoding::Utf8, [](const QJsonValue &json) {
                    const QJsonArray sales = api::payloadArray(json, {"content"_L1});
                    convert([&] { return salesFromJsonArray(sales); });
                }};
    case Endpoint::CashierEntries:
        return {200, messages, Decoding::Utf8, contentList<EntriesCashier>};
    case Endpoint::Entries:
        return {200, messages, Decoding::Utf8, contentList<Entries>};
    case Endpoint::Categories:
        return {
            200, messages, Decoding::Utf8, [](const QJsonValue &json) {
                const QJsonArray list = api::payloadArray(json, {"content"_L1, "categories"_L1});
                convert([&] { return categoriesFromJsonArray(list); });
            }};
    case Endpoint::Count:
        break;
    }
    // Reached only for Count or a value outside the enum, and qFatal ends the process.
    qFatal("No reading for endpoint %d", int(endpoint));
}

// The Content-Types an answer comes with: none, JSON's own, the charsets a backend or a proxy
// in front of it may name, and one that Qt does not know.
const std::array<QByteArray, 8> contentTypes = {
    QByteArray(),
    QByteArray("application/json"),
    QByteArray("application/json; charset=utf-8"),
    QByteArray("application/json; charset=ISO-8859-1"),
    QByteArray("text/html; charset=\"windows-1252\""),
    QByteArray("application/json; charset=UTF-16"),
    QByteArray("application/json;charset=utf-32be"),
    QByteArray("application/json; charset=x-unknown"),
};

void readAnswer(const Reading &reading, const api::Answer &answer)
{
    // The status is checked before anything is decoded. A refused status goes to errorUnder, or
    // nowhere, and returns without calling read.
    if (answer.status != reading.accepted) {
        if (!reading.errorKey.isEmpty())
            api::errorUnder(answer, reading.errorKey);
        return;
    }
    const QString text =
        reading.decoding == Decoding::Utf8 ? api::utf8Text(answer) : api::declaredText(answer);
    // Failures from decoding, parsing or the reader are left to propagate to the fuzz entry.
    reading.read(api::parseJson(text));
}

} // namespace

// Byte 0 picks the endpoint, byte 1 the flags, and the rest is the body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs under two bytes have no endpoint and flags, and are skipped.
    if (size < 2)
        return 0;
    // Any byte maps to an endpoint: with 28 endpoints before Count, byte 30 gives 30 % 28 = 2,
    // Professionals.
    const auto endpoint = Endpoint(data[0] % quint8(Endpoint::Count));
    const quint8 flags = data[1];
    const Reading reading = readingOf(endpoint);
    api::Answer answer;
    // 500 is accepted by no endpoint here (they take 200, 201 or 400), so bit 3 always leads to
    // the refusal path.
    answer.status = flags & otherStatusFlag ? 500 : reading.accepted;
    // Only bits 0-2 choose among the eight types: flags 0x0B gives 11 % 8 = 3, the ISO-8859-1
    // type, and its bit 3 also gives status 500.
    answer.contentType = contentTypes[flags % contentTypes.size()];
    // size is at least 2 here, so size - 2 does not wrap.
    answer.body = QByteArray(reinterpret_cast<const char *>(data) + 2, qsizetype(size - 2));
    // Only ApiError is caught. Any other exception escapes, and the fuzzer counts it as a crash.
    try {
        readAnswer(reading, answer);
    } catch (const ApiError &) {
        // an answer the endpoint refuses
    }
    return 0;
}
