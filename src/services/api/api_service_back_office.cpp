/*
 * Sends the back-office requests: appointments, customers, states and cities, materials, stock
 * adjustments and the sales-per-professional report. Each function names an api::Request, awaits
 * api::send, and lets api::requireStatus throw the failure under "messages" for any status but the
 * one it accepts. It then decodes the JSON with declared or UTF-8 decoding and walks to the
 * payload. Lists go through api::convert, so a value of the wrong kind becomes an ApiError of its
 * own kind, and write calls return true once accepted. The two body helpers keep a record's create
 * and update requests to the same keys.
 */
#include "api_service_back_office.h"

#include "api_client.h"
#include "ordered_json.h"

namespace pdv::ApiService {

namespace {

using namespace Qt::Literals::StringLiterals;

// Formats an appointment's start or end for the wire. A WallClock is written as its date and time
// stand, with no zone conversion and no "Z": date 2024-05-03 and time 14:07:09.125 give
// "2024-05-03T14:07:09.125". Any other value is the QDateTime alternative and goes through
// api::isoDateTimeText.
QString appointmentTimeText(const AppointmentTime &time)
{
    if (const auto *clock = std::get_if<WallClock>(&time))
        return QDateTime(clock->date, clock->time, Qt::UTC).toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
    return api::isoDateTimeText(std::get<QDateTime>(time));
}

// Wraps the seven appointment fields in an object under the single key "appointment". Post and
// update share this body, so a key added here reaches both. The status is the caller's to give:
// postAppointment passes "SCHEDULED".
QByteArray appointmentBody(std::optional<qint64> professionalId, const QString &note,
                           std::optional<qint64> customerId, const QString &status,
                           std::optional<qint64> serviceId, const AppointmentTime &start,
                           const AppointmentTime &end)
{
    const OrderedJson appointment = OrderedJson()
                                        .add("professional_id", professionalId)
                                        .add("note", note)
                                        .add("customer_id", customerId)
                                        .add("status", status)
                                        .add("service_id", serviceId)
                                        .add("started_at", appointmentTimeText(start))
                                        .add("ended_at", appointmentTimeText(end));
    return OrderedJson().addJson("appointment", appointment.toJson()).toJson();
}

// The customer's keys after whatever body already holds (the id, for an update). The form has
// one name field: the backend keeps it as both the short and the full name.
QByteArray customerBody(OrderedJson body, const QString &name, const QString &federalTaxId,
                        const QString &phone, const QString &email, qint64 cityId, qint64 stateId,
                        const QString &address, const QString &zip, const QString &neighborhood,
                        qint64 addressNumber, const QString &complement)
{
    // country_id is always 1, the same country getState asks for. The single phone and the single
    // email each go out as a one-entry list of objects.
    return body.add("short_name", name)
        .add("full_name", name)
        .add("federal_tax_id", federalTaxId)
        .addJson("phones", OrderedJson::list({OrderedJson().add("number", phone).toJson()}))
        .addJson("emails", OrderedJson::list({OrderedJson().add("address", email).toJson()}))
        .add("city_id", cityId)
        .add("state_id", stateId)
        .add("country_id", 1)
        .add("address", address)
        .add("zip", zip)
        .add("neighborhood", neighborhood)
        .add("address_number", addressNumber)
        .add("complement", complement)
        .toJson();
}

} // namespace

QCoro::Task<QList<AppoitmentModel>> getAppointments()
{
    // Named before the co_await, as api::send's header requires. Any status but 200 throws the
    // error read under "messages". The list sits under "appointments" and is read with the charset
    // the answer declares.
    const api::Request request{"GET", u"/appointments"_s, {}, {}};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    const QJsonArray list = api::payloadArray(api::declaredJson(answer), {"appointments"_L1});
    co_return api::convert([&] { return appointementsFromJsonArray(list); });
}

QCoro::Task<QList<AppoitmentModel>> getHistoryAppointment(qint64 appointmentId)
{
    // The id is formatted into the path: 42 gives "/appointments/42/history".
    const api::Request request{"GET", u"/appointments/%1/history"_s.arg(appointmentId), {}, {}};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    // The history is the answer itself, not wrapped in a key.
    const QJsonArray list = api::payloadArray(api::declaredJson(answer), {});
    co_return api::convert([&] { return appointementsFromJsonArray(list); });
}

QCoro::Task<bool> postAppointment(std::optional<qint64> professionalId, QString note,
                                  std::optional<qint64> customerId, std::optional<qint64> serviceId,
                                  AppointmentTime start, AppointmentTime end)
{
    const api::Request request{
        "POST",
        u"/appointments"_s,
        {},
        appointmentBody(professionalId, note, customerId, u"SCHEDULED"_s, serviceId, start, end)};
    const api::Answer answer = co_await api::send(request);
    // Creation is accepted on 200, not on the 201 the contacts and adjusts calls require, so a 201
    // here throws.
    api::requireStatus(answer, 200, "messages"_L1);
    co_return true;
}

QCoro::Task<bool> updateAppointment(qint64 appointmentId, std::optional<qint64> professionalId,
                                    QString note, std::optional<qint64> customerId, QString status,
                                    std::optional<qint64> serviceId, AppointmentTime start,
                                    AppointmentTime end)
{
    // Sends the same body as creation, with the status the caller gives, by PUT to the
    // appointment's own path. As a PUT, api::send never sends it more than once.
    const api::Request request{
        "PUT",
        u"/appointments/%1"_s.arg(appointmentId),
        {},
        appointmentBody(professionalId, note, customerId, status, serviceId, start, end)};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    co_return true;
}

QCoro::Task<QList<Customer>> getCustomers(QString search)
{
    const api::Query query{{u"search"_s, search}};
    const api::Request request{"GET", u"/cms/v1/contacts/list"_s, query, {}};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    // The contacts answer is read as UTF-8 whatever its Content-Type says, and malformed UTF-8
    // throws. The list sits two levels down, under content and then contacts.
    const QJsonArray list = api::payloadArray(api::utf8Json(answer), {"content"_L1, "contacts"_L1});
    co_return api::convert([&] { return custumersFromJsonArray(list); });
}

QCoro::Task<QJsonObject> getCustomerById(qint64 customerId)
{
    const api::Request request{"GET", u"/cms/v1/contacts/%1"_s.arg(customerId), {}, {}};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    // Gives the content object as it stands, with no model conversion. A missing or null content
    // throws an ApiError of its own kind.
    co_return api::payloadObject(api::utf8Json(answer), {"content"_L1});
}

QCoro::Task<bool> postCustumers(QString name, QString federalTaxId, QString phone, QString email,
                                qint64 cityId, qint64 stateId, QString address, QString zip,
                                QString neighborhood, qint64 addressNumber, QString complement)
{
    // Creation sends the customer keys alone and is accepted only on 201.
    const api::Request request{"POST",
                               u"/cms/v1/contacts"_s,
                               {},
                               customerBody(OrderedJson(), name, federalTaxId, phone, email, cityId,
                                            stateId, address, zip, neighborhood, addressNumber,
                                            complement)};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 201, "messages"_L1);
    co_return true;
}

QCoro::Task<bool> updateCustomers(qint64 customerId, QString name, QString federalTaxId,
                                  QString phone, QString email, qint64 cityId, qint64 stateId,
                                  QString address, QString zip, QString neighborhood,
                                  qint64 addressNumber, QString complement)
{
    // The update puts the id both in the path and as the first key of the body, followed by the
    // same keys as creation. It is accepted on 200.
    const api::Request request{"PUT",
                               u"/cms/v1/contacts/%1"_s.arg(customerId),
                               {},
                               customerBody(OrderedJson().add("id", customerId), name, federalTaxId,
                                            phone, email, cityId, stateId, address, zip,
                                            neighborhood, addressNumber, complement)};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    co_return true;
}

QCoro::Task<QList<Statie>> getState()
{
    // The country is fixed at 1, the same id customerBody sends as country_id.
    const api::Query query{{u"country_id"_s, u"1"_s}};
    const api::Request request{"GET", u"/cms/v1/states/list"_s, query, {}};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    const QJsonArray list = api::payloadArray(api::utf8Json(answer), {"content"_L1});
    co_return api::convert([&] { return statesFromJsonArray(list); });
}

QCoro::Task<QList<City>> getCity(qint64 stateId)
{
    // The state id goes out as its decimal text, so 35 becomes "35". States and cities are both a
    // bare list under content, read as UTF-8.
    const api::Query query{{u"state_id"_s, QString::number(stateId)}};
    const api::Request request{"GET", u"/cms/v1/cities/list"_s, query, {}};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    const QJsonArray list = api::payloadArray(api::utf8Json(answer), {"content"_L1});
    co_return api::convert([&] { return citiesFromJsonArray(list); });
}

QCoro::Task<QList<Mymaterial>> getMymaterials()
{
    const api::Request request{"GET", u"/materials"_s, {}, {}};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    // Materials are read with the declared charset, under "materials" at the top level rather than
    // under content.
    const QJsonArray list = api::payloadArray(api::declaredJson(answer), {"materials"_L1});
    co_return api::convert([&] { return mymaterialsFromJsonArray(list); });
}

QCoro::Task<bool> postMaterials(QString name, qint64 initialQuantity, qint64 minimumQuantity)
{
    // The three fields are nested under "material", and creation is accepted on 200.
    const OrderedJson material = OrderedJson()
                                     .add("name", name)
                                     .add("initial_quantity", initialQuantity)
                                     .add("minimum_quantity", minimumQuantity);
    const api::Request request{
        "POST", u"/materials"_s, {}, OrderedJson().addJson("material", material.toJson()).toJson()};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    co_return true;
}

QCoro::Task<bool> postAdjusts(qint64 productId, QString reason, QString direction, qint64 quantity)
{
    // The product id goes both in the path and as "id" in the body. The direction is sent under
    // the key "operator", and the status is always "DONE". Accepted on 201.
    const OrderedJson adjust = OrderedJson()
                                   .add("id", productId)
                                   .add("reason", reason)
                                   .add("operator", direction)
                                   .add("quantity", quantity)
                                   .add("status", u"DONE"_s);
    const api::Request request{"POST", u"/cms/v1/adjusts/%1"_s.arg(productId), {}, adjust.toJson()};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 201, "messages"_L1);
    co_return true;
}

// Takes the end date before the start date, while the query lists start_date first. Both go out in
// the plain form of api::plainDateTimeText, such as "2024-05-03 14:07:09.125", and the rows are
// read under "professionals".
QCoro::Task<QList<SalePerProfessional>> getSalesPerProfessional(QDateTime endDate,
                                                                QDateTime startDate)
{
    const api::Query query{{u"start_date"_s, api::plainDateTimeText(startDate)},
                           {u"end_date"_s, api::plainDateTimeText(endDate)}};
    const api::Request request{"GET", u"/reports/sales_per_professional"_s, query, {}};
    const api::Answer answer = co_await api::send(request);
    api::requireStatus(answer, 200, "messages"_L1);
    const QJsonArray list = api::payloadArray(api::declaredJson(answer), {"professionals"_L1});
    co_return api::convert([&] { return salesProfissionalFromJsonArray(list); });
}

} // namespace pdv::ApiService
