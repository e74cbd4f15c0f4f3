/*
 * Serves the back-office screens: appointments with their change history, customers with their
 * places and sales, states and cities, materials and stock adjustments, and the
 * sales-per-professional report. Handlers read the body or query and refuse bad input before
 * writing any record. They store records through DevBackendState and answer through render
 * functions that turn stored milliseconds and centavos into the client's forms. An appointment
 * change is stored, described against its earlier copy by describedChanges and recorded with a
 * full snapshot, which appointmentHistory later renders. All these routes need a signed-in session
 * and report failures under "messages".
 */
#include "router.h"
#include "sale_records.h"
#include "wire_format.h"

#include <QJsonArray>
#include <QTimeZone>

#include <numeric>
#include <utility>

namespace pdv::devbackend {

namespace {

using namespace Qt::Literals::StringLiterals;

// --- appointments

QJsonObject renderAppointment(const DevBackendState &state, const QJsonObject &appointment)
{
    // A customer is looked up only for a numeric customer_id. An unknown one gives an empty
    // object, so the customer fields below come out null.
    const QJsonValue customerId = appointment.value("customer_id"_L1);
    const QJsonObject customer =
        customerId.isDouble()
            ? state.find(u"customers"_s, customerId.toInteger()).value_or(QJsonObject())
            : QJsonObject();
    // Empty text answers null, so the client sees null both for a missing customer and for an
    // empty field.
    const auto textOrNull = [&customer](QLatin1StringView key) {
        const QString text = customer.value(key).toString();
        return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
    };
    const auto utcOrNull = [&appointment](QLatin1StringView key) {
        return appointment.value(key).isDouble()
                   ? QJsonValue(utcText(appointment.value(key).toInteger()))
                   : QJsonValue(QJsonValue::Null);
    };
    // created_at is always written through utcText, of 0 when absent. The other times are null
    // when not stored as numbers.
    return {
        {"id"_L1, appointment.value("id"_L1)},
        {"customer_id"_L1, customerId.isDouble() ? customerId : QJsonValue(QJsonValue::Null)},
        {"professional_id"_L1, appointment.value("professional_id"_L1)},
        {"service_id"_L1, appointment.value("service_id"_L1)},
        {"created_by_id"_L1, appointment.value("created_by_id"_L1)},
        {"updated_by_id"_L1, appointment.value("updated_by_id"_L1)},
        {"note"_L1, appointment.value("note"_L1)},
        {"status"_L1, appointment.value("status"_L1)},
        {"started_at"_L1, utcOrNull("started_at"_L1)},
        {"ended_at"_L1, utcOrNull("ended_at"_L1)},
        {"deleted_at"_L1, utcOrNull("deleted_at"_L1)},
        {"customer_federal_tax_id"_L1, textOrNull("federal_tax_id"_L1)},
        {"customer_name"_L1, textOrNull("name"_L1)},
        {"customer_phone"_L1, textOrNull("phone"_L1)},
        {"customer_email"_L1, textOrNull("email"_L1)},
        {"created_at"_L1, utcText(appointment.value("created_at"_L1).toInteger())},
    };
}

QJsonObject unitAppointment(const Context &context, qint64 id)
{
    const std::optional<QJsonObject> appointment = context.state.find(u"appointments"_s, id);
    // An appointment of another unit answers the same 404 as a missing id, so other units'
    // bookings cannot be told from absent ones.
    if (!appointment ||
        appointment->value("unit_id"_L1).toInteger() != context.signedIn().companyId())
        refuse(404, u"Agendamento %1 não encontrado."_s.arg(id));
    return *appointment;
}

void requireIn(const DevBackendState &state, const QString &collection,
               const std::optional<qint64> &id, const QString &what)
{
    // An absent id (nullopt) passes, for fields that may be empty. A present id must exist in the
    // collection, or the request is refused with 422.
    if (id && !state.find(collection, *id))
        refuse(422, u"%1 %2 não existe."_s.arg(what).arg(*id));
}

QString shownTime(qint64 msecsSinceEpoch)
{
    // The times as the business's wall clock shows them, UTC-3.
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, QTimeZone(-3 * 3600))
        .toString(u"dd/MM/yyyy HH:mm"_s);
}

// A booking value as the history tells it: names for ids, the wall clock for times.
QString shownValue(const DevBackendState &state, QLatin1StringView key, const QJsonValue &value)
{
    // Null and absent values show as an em dash, and so does empty text at the end.
    if (value.isNull() || value.isUndefined())
        return u"—"_s;
    // A record no longer stored shows as empty text, not as the dash.
    const auto nameIn = [&state, &value](const QString &collection) {
        return state.find(collection, value.toInteger())
            .value_or(QJsonObject())
            .value("name"_L1)
            .toString();
    };
    if (key == "professional_id"_L1)
        return nameIn(u"users"_s);
    if (key == "customer_id"_L1)
        return nameIn(u"customers"_s);
    if (key == "service_id"_L1)
        return nameIn(u"services"_s);
    if (key == "started_at"_L1 || key == "ended_at"_L1)
        return shownTime(value.toInteger());
    if (key == "status"_L1) {
        const QString status = value.toString();
        // Any status other than the two named, SCHEDULED included, shows as Agendado.
        return status == "CONFIRMED"_L1  ? u"Confirmado"_s
               : status == "CANCELED"_L1 ? u"Cancelado"_s
                                         : u"Agendado"_s;
    }
    const QString text = value.toString();
    return text.isEmpty() ? u"—"_s : text;
}

// One paragraph per booking value that differs between before and after, as HTML. A value
// that before lacks altogether (a new booking) is given alone; a changed one with its old value.
QString describedChanges(const DevBackendState &state, const QJsonObject &before,
                         const QJsonObject &after)
{
    // The order of this list is the order of the paragraphs in the history text.
    static const QList<std::pair<QLatin1StringView, QString>> fields{
        {"status"_L1, u"Situação"_s},     {"professional_id"_L1, u"Profissional"_s},
        {"customer_id"_L1, u"Cliente"_s}, {"service_id"_L1, u"Serviço"_s},
        {"started_at"_L1, u"Início"_s},   {"ended_at"_L1, u"Fim"_s},
        {"note"_L1, u"Observação"_s},
    };
    QString html;
    for (const auto &[key, label] : fields) {
        const QJsonValue old = before.value(key);
        const QJsonValue now = after.value(key);
        if (old == now)
            continue;
        const QString shown = shownValue(state, key, now).toHtmlEscaped();
        // On creation, before lacks every booking key, so null and empty-text values are left out
        // instead of showing a dash.
        if (old.isUndefined()) {
            if (!now.isNull() && now != QJsonValue(QString()))
                html += u"<p>%1: <b>%2</b></p>"_s.arg(label, shown);
        } else {
            // Example: a note changed from empty to "ok" gives the label "Observação", the dash
            // struck through, an arrow, and "ok" in bold.
            html += u"<p>%1: <s>%2</s> → <b>%3</b></p>"_s.arg(
                label, shownValue(state, key, old).toHtmlEscaped(), shown);
        }
    }
    return html;
}

// Reads the booking from the body and applies it to appointment.
void applyBooking(const Context &context, QJsonObject &appointment)
{
    // Every field is read and checked before appointment is touched, so a refused request leaves
    // it as it was.
    const BodyReader body = BodyReader(context.request.body).object("appointment");
    const std::optional<qint64> professional = body.integerOrNull("professional_id");
    const QString note = body.text("note");
    const std::optional<qint64> customer = body.integerOrNull("customer_id");
    const QString status = body.text("status");
    const std::optional<qint64> service = body.integerOrNull("service_id");
    const std::optional<QDateTime> start = wallClockDateTime(body.text("started_at"));
    const std::optional<QDateTime> end = wallClockDateTime(body.text("ended_at"));
    if (!start || !end)
        refuse(400, u"Os campos \"started_at\" e \"ended_at\" devem ser datas ISO 8601."_s);
    // An end equal to the start passes; only an earlier end is refused.
    if (*end < *start)
        refuse(422, u"O fim do agendamento não pode ser antes do início."_s);
    if (!QStringList{u"SCHEDULED"_s, u"CONFIRMED"_s, u"CANCELED"_s}.contains(status))
        refuse(422, u"Situação de agendamento desconhecida: %1."_s.arg(status));
    requireIn(context.state, u"users"_s, professional, u"O profissional"_s);
    requireIn(context.state, u"customers"_s, customer, u"O cliente"_s);
    requireIn(context.state, u"services"_s, service, u"O serviço"_s);

    // wasCanceled is read before status is overwritten, because it decides whether deleted_at
    // keeps an earlier cancel time.
    const bool wasCanceled = appointment.value("status"_L1).toString() == "CANCELED"_L1;
    appointment.insert("professional_id"_L1, orNull(professional));
    appointment.insert("note"_L1, note);
    appointment.insert("customer_id"_L1, orNull(customer));
    appointment.insert("status"_L1, status);
    appointment.insert("service_id"_L1, orNull(service));
    appointment.insert("started_at"_L1, start->toMSecsSinceEpoch());
    appointment.insert("ended_at"_L1, end->toMSecsSinceEpoch());
    // Uncancelling clears deleted_at, a first cancel stamps now, and a repeated cancel keeps the
    // first stamp. Example: canceled at t1 and saved canceled again at t2 keeps t1.
    if (status != "CANCELED"_L1)
        appointment.insert("deleted_at"_L1, QJsonValue::Null);
    else if (!wasCanceled)
        appointment.insert("deleted_at"_L1, context.now);
    appointment.insert("updated_by_id"_L1, context.signedIn().userId());
}

void recordHistory(Context &context, const QJsonObject &appointment, const QString &changes)
{
    // The snapshot is the whole appointment after the change, so the history can show each version
    // as it then was. History ids come from their own counter.
    context.state.put(u"appointment_history"_s,
                      QJsonObject{{"id"_L1, context.state.nextId(u"appointment_history"_s)},
                                  {"appointment_id"_L1, appointment.value("id"_L1)},
                                  {"user_id"_L1, context.signedIn().userId()},
                                  {"changes"_L1, changes},
                                  {"created_at"_L1, context.now},
                                  {"snapshot"_L1, appointment}});
}

// Every appointment of the signed-in unit, as the list answers give them.
QJsonObject unitAppointments(const Context &context)
{
    const qint64 unit = context.signedIn().companyId();
    QJsonArray list;
    for (const QJsonObject &appointment :
         context.state.select(u"appointments"_s, [unit](const QJsonObject &a) {
             return a.value("unit_id"_L1).toInteger() == unit;
         }))
        list.append(renderAppointment(context.state, appointment));
    return {{"appointments"_L1, list}};
}

Reply appointments(Context &context)
{
    return Reply::of(200, unitAppointments(context));
}

Reply postAppointment(Context &context)
{
    QJsonObject appointment{{"id"_L1, context.state.nextId(u"appointments"_s)},
                            {"unit_id"_L1, context.signedIn().companyId()},
                            {"created_by_id"_L1, context.signedIn().userId()},
                            {"created_at"_L1, context.now}};
    // before holds none of the booking keys, so describedChanges lists every non-empty booking
    // field as set at creation.
    const QJsonObject before = appointment;
    applyBooking(context, appointment);
    context.state.put(u"appointments"_s, appointment);
    recordHistory(context, appointment,
                  u"<p><b>Agendamento criado.</b></p>"_s +
                      describedChanges(context.state, before, appointment));
    // Both create and update answer the unit's whole list with 200, not the single appointment.
    return Reply::of(200, unitAppointments(context));
}

Reply updateAppointment(Context &context)
{
    QJsonObject appointment = unitAppointment(context, context.id());
    const QJsonObject before = appointment;
    applyBooking(context, appointment);
    context.state.put(u"appointments"_s, appointment);
    // updated_by_id is not among the described fields, so a save by another user alone still
    // counts as no change.
    const QString changes = describedChanges(context.state, before, appointment);
    recordHistory(context, appointment,
                  changes.isEmpty() ? u"<p>Agendamento salvo sem alterações.</p>"_s : changes);
    return Reply::of(200, unitAppointments(context));
}

Reply appointmentHistory(Context &context)
{
    // Looking the appointment up first applies the unit check, so another unit's history answers
    // 404.
    const qint64 id = unitAppointment(context, context.id()).value("id"_L1).toInteger();
    QJsonArray list;
    for (const QJsonObject &change :
         context.state.select(u"appointment_history"_s, [id](const QJsonObject &h) {
             return h.value("appointment_id"_L1).toInteger() == id;
         })) {
        // Each entry is its snapshot rendered like an appointment. The id and created_at are then
        // replaced by the history entry's own, and the author's name and the change text are
        // added.
        QJsonObject record =
            renderAppointment(context.state, change.value("snapshot"_L1).toObject());
        record.insert("id"_L1, change.value("id"_L1));
        record.insert("user_name"_L1,
                      userName(context.state, change.value("user_id"_L1).toInteger()));
        record.insert("changes_to_text"_L1, change.value("changes"_L1));
        record.insert("created_at"_L1, utcText(change.value("created_at"_L1).toInteger()));
        list.append(record);
    }
    // The history is the answer itself, not wrapped in a key.
    return Reply::of(200, list);
}

// --- customers, states and cities

QJsonObject renderCustomer(const DevBackendState &state, const QJsonObject &customer)
{
    const qint64 id = customer.value("id"_L1).toInteger();
    const QJsonValue cityId = customer.value("city_id"_L1);
    const QJsonValue stateId = customer.value("state_id"_L1);
    // A non-numeric place id answers null, and an unknown one an empty object. state_id is dropped
    // from the found record.
    const auto place = [&state](const QString &collection, const QJsonValue &placeId) {
        if (!placeId.isDouble())
            return QJsonValue(QJsonValue::Null);
        QJsonObject record = state.find(collection, placeId.toInteger()).value_or(QJsonObject());
        record.remove("state_id"_L1);
        return QJsonValue(record);
    };
    // The single phone and e-mail are answered as lists of at most one entry carrying the
    // customer's id, empty when the text is empty.
    const auto listOf = [id](QLatin1StringView key, const QJsonValue &value) {
        if (value.toString().isEmpty())
            return QJsonArray();
        return QJsonArray{QJsonObject{{"id"_L1, id}, {key, value}}};
    };
    return {
        {"id"_L1, id},
        {"short_name"_L1, customer.value("name"_L1)},
        {"full_name"_L1, customer.value("name"_L1)},
        {"federal_tax_id"_L1, customer.value("federal_tax_id"_L1)},
        {"phones"_L1, listOf("number"_L1, customer.value("phone"_L1))},
        {"emails"_L1, listOf("address"_L1, customer.value("email"_L1))},
        {"zip"_L1, customer.value("zip"_L1)},
        {"address"_L1, customer.value("address"_L1)},
        {"address_number"_L1, customer.value("address_number"_L1)},
        {"complement"_L1, customer.value("complement"_L1)},
        {"neighborhood"_L1, customer.value("neighborhood"_L1)},
        {"city"_L1, place(u"cities"_s, cityId)},
        {"state"_L1, place(u"states"_s, stateId)},
        {"country"_L1, QJsonObject{{"id"_L1, 1}, {"name"_L1, u"Brasil"_s}}},
        {"gender"_L1, customer.value("gender"_L1).toString().isEmpty()
                          ? QJsonValue(QJsonValue::Null)
                          : customer.value("gender"_L1)},
        {"birthdate"_L1, QJsonValue::Null},
        {"channel_id"_L1, QJsonValue::Null},
    };
}

// Decomposes the text, drops non-spacing marks and lowers case: "São José" becomes "sao jose".
QString folded(const QString &text)
{
    QString result;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            result.append(c.toLower());
    }
    return result;
}

Reply customers(Context &context)
{
    // A missing search becomes empty text, which every value contains, so all customers are
    // listed.
    const QString search = folded(context.request.queryValue(u"search"_s).value_or(QString()));
    QJsonArray list;
    for (const QJsonObject &customer :
         context.state.select(u"customers"_s, [&search](const QJsonObject &c) {
             // Tax id and phone are matched as stored, without folding, against the folded search.
             return folded(c.value("name"_L1).toString()).contains(search) ||
                    c.value("federal_tax_id"_L1).toString().contains(search) ||
                    folded(c.value("email"_L1).toString()).contains(search) ||
                    c.value("phone"_L1).toString().contains(search);
         }))
        list.append(renderCustomer(context.state, customer));
    return Reply::of(200, QJsonObject{{"content"_L1, QJsonObject{{"contacts"_L1, list}}}});
}

Reply customerById(Context &context)
{
    const std::optional<QJsonObject> customer = context.state.find(u"customers"_s, context.id());
    if (!customer)
        refuse(404, u"Cliente %1 não encontrado."_s.arg(context.id()));
    const qint64 unit = context.signedIn().companyId();
    const qint64 id = context.id();
    QJsonArray sales;
    // The customer record is shared by all units, but only this unit's DONE sales are listed.
    // prepend answers them in the reverse of their stored order.
    for (const QJsonObject &sale :
         context.state.select(u"sales"_s, [unit, id](const QJsonObject &s) {
             // toInteger(-1) gives sales without a customer the value -1, which no path id can
             // equal, since path ids are digits only.
             return s.value("unit_id"_L1).toInteger() == unit &&
                    s.value("customer_id"_L1).toInteger(-1) == id &&
                    s.value("status"_L1).toString() == "DONE"_L1;
         }))
        sales.prepend(renderSale(context.state, sale));
    QJsonObject answer = renderCustomer(context.state, *customer);
    answer.insert("sales"_L1, sales);
    return Reply::of(200, QJsonObject{{"content"_L1, answer}});
}

// The customer as the body gives it, after every key has been checked.
QJsonObject customerFrom(const Context &context, const BodyReader &body, qint64 id)
{
    // Every key is read before any refusal, so a missing or mistyped key is reported ahead of
    // content rules. full_name and country_id are read only to be checked and are not stored.
    const QString name = body.text("short_name").trimmed();
    body.text("full_name");
    const QString taxId = body.text("federal_tax_id");
    const QList<BodyReader> phones = body.objects("phones");
    const QList<BodyReader> emails = body.objects("emails");
    const qint64 cityId = body.integer("city_id");
    const qint64 stateId = body.integer("state_id");
    body.integer("country_id");
    const QString address = body.text("address");
    const QString zip = body.text("zip");
    const QString neighborhood = body.text("neighborhood");
    // address_number is read as an integer and stored as its decimal text.
    const qint64 number = body.integer("address_number");
    const QString complement = body.text("complement");
    // Only the first phone and the first e-mail are kept.
    const QString phone = phones.isEmpty() ? QString() : phones.constFirst().text("number");
    const QString email = emails.isEmpty() ? QString() : emails.constFirst().text("address");
    if (name.isEmpty())
        refuse(422, u"O nome do cliente é obrigatório."_s);
    // The form sends 0 for a city or state left empty.
    const std::optional<qint64> city = cityId ? std::optional(cityId) : std::nullopt;
    const std::optional<qint64> place = stateId ? std::optional(stateId) : std::nullopt;
    requireIn(context.state, u"cities"_s, city, u"A cidade"_s);
    requireIn(context.state, u"states"_s, place, u"O estado"_s);
    // The dereference is backed by the requireIn check just above. Example: city 10 stored with
    // state_id 2, sent with state 3, answers 422.
    if (city && place &&
        context.state.find(u"cities"_s, *city)->value("state_id"_L1).toInteger() != *place)
        refuse(422, u"A cidade %1 não fica no estado %2."_s.arg(*city).arg(*place));
    return {{"id"_L1, id},
            {"name"_L1, name},
            {"federal_tax_id"_L1, taxId},
            {"phone"_L1, phone},
            {"email"_L1, email},
            {"zip"_L1, zip},
            {"address"_L1, address},
            {"address_number"_L1, QString::number(number)},
            {"complement"_L1, complement},
            {"neighborhood"_L1, neighborhood},
            {"city_id"_L1, orNull(city)},
            {"state_id"_L1, orNull(place)}};
}

Reply postCustomer(Context &context)
{
    const BodyReader body(context.request.body);
    QJsonObject customer = customerFrom(context, body, 0);
    // The id is drawn only after customerFrom has checked the body, so a refused body takes no id.
    customer.insert("id"_L1, context.state.nextId(u"customers"_s));
    context.state.put(u"customers"_s, customer);
    return Reply::of(201, QJsonObject{{"messages"_L1, u"Cliente cadastrado."_s},
                                      {"content"_L1, renderCustomer(context.state, customer)}});
}

Reply updateCustomer(Context &context)
{
    const BodyReader body(context.request.body);
    if (body.integer("id") != context.id())
        refuse(422, u"O id do corpo não é o do endereço."_s);
    const std::optional<QJsonObject> old = context.state.find(u"customers"_s, context.id());
    if (!old)
        refuse(404, u"Cliente %1 não encontrado."_s.arg(context.id()));
    QJsonObject customer = customerFrom(context, body, context.id());
    // gender is not read from the body, so the stored one is carried over; every other field is
    // replaced.
    customer.insert("gender"_L1, old->value("gender"_L1));
    context.state.put(u"customers"_s, customer);
    return Reply::of(200, QJsonObject{{"messages"_L1, u"Cliente atualizado."_s},
                                      {"content"_L1, renderCustomer(context.state, customer)}});
}

Reply states(Context &context)
{
    const std::optional<QString> country = context.request.queryValue(u"country_id"_s);
    // Only country 1 has states. An absent country_id counts as 1, and any other id gets an empty
    // list.
    if (country && *country != "1"_L1)
        return Reply::of(200, QJsonObject{{"content"_L1, QJsonArray()}});
    return Reply::of(200, QJsonObject{{"content"_L1, context.state.records(u"states"_s)}});
}

Reply cities(Context &context)
{
    bool ok = false;
    // A missing state_id is empty text, which fails the conversion and answers 400. An unknown
    // state answers an empty list.
    const qint64 stateId =
        context.request.queryValue(u"state_id"_s).value_or(QString()).toLongLong(&ok);
    if (!ok)
        refuse(400, u"O parâmetro \"state_id\" deve ser um inteiro."_s);
    QJsonArray list;
    for (QJsonObject city : context.state.select(u"cities"_s, [stateId](const QJsonObject &c) {
             return c.value("state_id"_L1).toInteger() == stateId;
         })) {
        city.remove("state_id"_L1);
        list.append(city);
    }
    return Reply::of(200, QJsonObject{{"content"_L1, list}});
}

// --- materials, stock, report

// Products and materials draw their ids from one space, so that the id of a stock adjustment
// names exactly one item.
qint64 nextStockItemId(DevBackendState &state)
{
    // The next id is bounded by both collections' ids and by every id handed out under the
    // stockItems counter.
    return state.nextId(u"stockItems"_s, {u"products"_s, u"materials"_s});
}

Reply materials(Context &context)
{
    return Reply::of(200, QJsonObject{{"materials"_L1, context.state.records(u"materials"_s)}});
}

Reply postMaterial(Context &context)
{
    const BodyReader body = BodyReader(context.request.body).object("material");
    const QString name = body.text("name").trimmed();
    const qint64 initial = body.integer("initial_quantity");
    const qint64 minimum = body.integer("minimum_quantity");
    if (name.isEmpty())
        refuse(422, u"O nome do insumo é obrigatório."_s);
    if (initial < 0 || minimum < 0)
        refuse(422, u"As quantidades não podem ser negativas."_s);
    // The id is drawn only after the checks. available starts at the initial quantity in the
    // body's units, without the thousandths scaling of product stock.
    const QJsonObject material{{"id"_L1, nextStockItemId(context.state)},
                               {"name"_L1, name},
                               {"available"_L1, initial},
                               {"minimum_quantity"_L1, minimum}};
    context.state.put(u"materials"_s, material);
    return Reply::of(200, QJsonObject{{"material"_L1, material}});
}

Reply postAdjust(Context &context)
{
    const BodyReader body(context.request.body);
    const qint64 id = body.integer("id");
    const QString reason = body.text("reason");
    const QString direction = body.text("operator");
    const qint64 quantity = body.integer("quantity");
    const QString status = body.text("status");
    if (id != context.id())
        refuse(422, u"O id do corpo não é o do endereço."_s);
    if (direction != "true"_L1 && direction != "false"_L1)
        refuse(400, u"O campo \"operator\" deve ser \"true\" ou \"false\"."_s);
    if (quantity <= 0)
        refuse(422, u"A quantidade deve ser maior que zero."_s);
    const qint64 signedQuantity = direction == "true"_L1 ? quantity : -quantity;
    // Products are searched first, and the shared id space means an id names at most one of the
    // two. Products keep thousandths and materials whole units: quantity 3 with operator "false"
    // takes 3000 from a product's stock or 3 from a material's available.
    if (std::optional<QJsonObject> product = context.state.find(u"products"_s, id)) {
        product->insert("stock"_L1, product->value("stock"_L1).toInteger() + signedQuantity * 1000);
        context.state.put(u"products"_s, *product);
    } else if (std::optional<QJsonObject> material = context.state.find(u"materials"_s, id)) {
        material->insert("available"_L1,
                         material->value("available"_L1).toInteger() + signedQuantity);
        context.state.put(u"materials"_s, *material);
    } else {
        refuse(404, u"Produto ou insumo %1 não encontrado."_s.arg(id));
    }
    // The adjustment records the signed quantity in the body's units, and is stored only after the
    // item itself has been changed.
    const QJsonObject adjust{{"id"_L1, context.state.nextId(u"adjusts"_s)},
                             {"item_id"_L1, id},
                             {"reason"_L1, reason},
                             {"quantity"_L1, signedQuantity},
                             {"status"_L1, status},
                             {"created_by_id"_L1, context.signedIn().userId()},
                             {"created_at"_L1, context.now}};
    context.state.put(u"adjusts"_s, adjust);
    return Reply::of(201,
                     QJsonObject{{"messages"_L1, u"Estoque ajustado."_s}, {"content"_L1, adjust}});
}

QDate queryDay(const Context &context, const QString &key)
{
    const std::optional<QString> text = context.request.queryValue(key);
    // A missing key and an unparsable day both answer 400.
    const std::optional<QDate> day = text ? clientDay(*text) : std::nullopt;
    if (!day)
        refuse(400, u"O parâmetro \"%1\" deve ser uma data válida."_s.arg(key));
    return *day;
}

Reply salesPerProfessional(Context &context)
{
    const QDate first = queryDay(context, u"start_date"_s);
    const QDate last = queryDay(context, u"end_date"_s);
    const qint64 unit = context.signedIn().companyId();
    const QJsonArray methods = context.state.records(u"payment_methods"_s);
    QJsonArray rows;
    // There is one candidate row per user of the unit, in stored order, and each row scans all
    // sales.
    for (const QJsonObject &user : context.state.select(u"users"_s, [unit](const QJsonObject &u) {
             return u.value("company_ids"_L1).toArray().contains(unit);
         })) {
        const qint64 userId = user.value("id"_L1).toInteger();
        qint64 count = 0;
        qint64 products = 0;
        qint64 services = 0;
        qint64 total = 0;
        QList<qint64> byMethod(methods.size(), 0);
        for (const QJsonObject &sale : context.state.select(u"sales"_s, [&](const QJsonObject &s) {
                 // The sale's day is taken in the machine's local zone, and both ends of the range
                 // are included.
                 const QDate day =
                     QDateTime::fromMSecsSinceEpoch(s.value("created_at"_L1).toInteger()).date();
                 return s.value("unit_id"_L1).toInteger() == unit &&
                        s.value("salesman_id"_L1).toInteger() == userId &&
                        s.value("status"_L1).toString() == "DONE"_L1 && day >= first && day <= last;
             })) {
            ++count;
            total += sale.value("total"_L1).toInteger();
            for (const QJsonValue &item : sale.value("items"_L1).toArray()) {
                // Items of any type other than "Product" count as services.
                const qint64 subtotal = item.toObject().value("subtotal"_L1).toInteger();
                (item.toObject().value("item_type"_L1).toString() == "Product"_L1 ? products
                                                                                  : services) +=
                    subtotal;
            }
            for (const QJsonValue &value : sale.value("payments"_L1).toArray()) {
                const QJsonObject payment = value.toObject();
                const qint64 method = payment.value("payment_method_id"_L1).toInteger();
                // What the method took in: the change went back to the customer.
                const qint64 kept =
                    payment.value("amount"_L1).toInteger() - payment.value("change"_L1).toInteger();
                // A payment whose method is not in payment_methods counts nowhere; the sums follow
                // the list's positions.
                for (qsizetype index = 0; index < methods.size(); ++index) {
                    if (methods.at(index).toObject().value("id"_L1).toInteger() == method)
                        byMethod[index] += kept;
                }
            }
        }
        // Users with no sales in the range are left out unless their profile is PROFESSIONAL, so
        // every professional gets a row, zeros included.
        if (count == 0 && user.value("profile"_L1).toString() != "PROFESSIONAL"_L1)
            continue;
        // Positional: the first element is the total of every method; element k + 1 is the
        // k-th method of the payment-method list.
        QJsonArray payments{
            amountNumber(std::accumulate(byMethod.cbegin(), byMethod.cend(), qint64(0)))};
        // Example: methods [1, 2] and one sale paying 5000 by method 1 with 1000 change and 3000
        // by method 2 give byMethod [4000, 3000]. payments then holds 7000, 4000 and 3000
        // centavos, through amountNumber.
        for (const qint64 amount : byMethod)
            payments.append(amountNumber(amount));
        rows.append(QJsonObject{{"professional_name"_L1, user.value("name"_L1)},
                                {"sales_count"_L1, count},
                                {"services_total"_L1, amountNumber(services)},
                                {"products_total"_L1, amountNumber(products)},
                                {"products_services_total"_L1, amountNumber(total)},
                                {"payments"_L1, payments}});
    }
    return Reply::of(200, QJsonObject{{"professionals"_L1, rows}});
}

} // namespace

void addBackOfficeRoutes(Router &router)
{
    const auto route = [&router](const char *method, const char *path, auto handler) {
        router.add({method, QString::fromLatin1(path), "messages"_L1, Access::SignedIn, handler});
    };
    route("GET", "/appointments", appointments);
    route("POST", "/appointments", postAppointment);
    route("PUT", "/appointments/{id}", updateAppointment);
    route("GET", "/appointments/{id}/history", appointmentHistory);
    // Because {id} takes digits only, "/cms/v1/contacts/list" can never be read as an id, whatever
    // the order of the two GET routes.
    route("GET", "/cms/v1/contacts/list", customers);
    route("GET", "/cms/v1/contacts/{id}", customerById);
    route("POST", "/cms/v1/contacts", postCustomer);
    route("PUT", "/cms/v1/contacts/{id}", updateCustomer);
    route("GET", "/cms/v1/states/list", states);
    route("GET", "/cms/v1/cities/list", cities);
    route("GET", "/materials", materials);
    route("POST", "/materials", postMaterial);
    route("POST", "/cms/v1/adjusts/{id}", postAdjust);
    route("GET", "/reports/sales_per_professional", salesPerProfessional);
}

} // namespace pdv::devbackend
