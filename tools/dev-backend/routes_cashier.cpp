/*
 * Serves the cash-register and cash-entry endpoints of the development backend, keeping every
 * register, entry, sale, payment method and category as a JSON record in the shared state
 * collections. Each handler scopes its work to the signed-in user's company id, which is stored
 * and compared as the record's unit_id. A register counts as open while its closed_at is null or
 * absent: close stamps it, reopen clears it, and open and reopen both refuse while openCashier
 * finds an open register. totalsOf sums one register's live entries and finished sales, which
 * history and position render, and closingOf turns into the expected drawer amount.
 * addCashierRoutes binds every handler to its method and path with signed-in access.
 */
#include "router.h"
#include "sale_records.h"
#include "wire_format.h"

#include <QJsonArray>

namespace pdv::devbackend {

namespace {

using namespace Qt::Literals::StringLiterals;

// Treats both a stored null and a missing key as still open, so open (which writes null) and
// reopen (which writes null back) both leave a register that this accepts.
bool isOpen(const QJsonObject &cashier)
{
    return cashier.value("closed_at"_L1).isNull() || cashier.value("closed_at"_L1).isUndefined();
}

// Matches on unit_id against the company id; a record without a numeric unit_id reads as 0 and so
// matches no real unit.
QList<QJsonObject> unitCashiers(const Context &context)
{
    const qint64 unit = context.signedIn().companyId();
    return context.state.select(u"cashiers"_s, [unit](const QJsonObject &cashier) {
        return cashier.value("unit_id"_L1).toInteger() == unit;
    });
}

// Returns the first open register in the order select yields, or nullopt when every register of
// the unit is closed or there are none.
std::optional<QJsonObject> openCashier(const Context &context)
{
    for (const QJsonObject &cashier : unitCashiers(context)) {
        if (isOpen(cashier))
            return cashier;
    }
    return std::nullopt;
}

// Answers 404 both for an unknown id and for a register of another unit, so ids from other units
// look the same as absent ones.
QJsonObject unitCashier(const Context &context, qint64 id)
{
    const std::optional<QJsonObject> cashier = context.state.find(u"cashiers"_s, id);
    if (!cashier || cashier->value("unit_id"_L1).toInteger() != context.signedIn().companyId())
        refuse(404, u"Caixa %1 não encontrado."_s.arg(id));
    return *cashier;
}

// An entry without a numeric cashier_id reads as -1 and never matches. deleted_at must be an
// explicit null; a record lacking the key reads as undefined, not null, and is left out just like
// a deleted one.
QList<QJsonObject> liveEntries(const Context &context, qint64 cashierId)
{
    return context.state.select(u"entries"_s, [cashierId](const QJsonObject &entry) {
        return entry.value("cashier_id"_L1).toInteger(-1) == cashierId &&
               entry.value("deleted_at"_L1).isNull();
    });
}

// All amounts are integer cents, summed from liveEntries and from the register's sales. pickup
// holds withdrawals and complement holds top-ups, each picked by the company's configured
// category; outgoing takes every other non-sale entry; cash takes only sale entries paid with the
// method whose sefaz_id is "01"; byMethod holds sale entries per payment method id.
struct RegisterTotals
{
    qint64 outgoing = 0;
    qint64 pickup = 0;
    qint64 complement = 0;
    qint64 sales = 0;
    qint64 cash = 0;
    QMap<qint64, qint64> byMethod;
};

// Pickup and complement category ids default to 0 when the company lacks them.
RegisterTotals totalsOf(const Context &context, const QJsonObject &cashier)
{
    const QJsonObject company = context.signedIn().company;
    const qint64 pickupCategory = company.value("pickup_category_id"_L1).toInteger();
    const qint64 complementCategory = company.value("complement_category_id"_L1).toInteger();
    const qint64 cashierId = cashier.value("id"_L1).toInteger();
    RegisterTotals totals;
    for (const QJsonObject &entry : liveEntries(context, cashierId)) {
        const qint64 amount = entry.value("amount"_L1).toInteger();
        // A numeric sale_id marks an entry as a sale payment; it is counted by payment method and
        // never by category, and the continue keeps it out of the expense branches.
        if (entry.value("sale_id"_L1).isDouble()) {
            const qint64 method = entry.value("payment_method_id"_L1).toInteger();
            totals.byMethod[method] += amount;
            const auto record = context.state.find(u"payment_methods"_s, method);
            if (record && record->value("sefaz_id"_L1).toString() == "01"_L1)
                totals.cash += amount;
            continue;
        }
        // A null or missing category reads as -1, so a category-less expense lands in outgoing
        // unless a configured category id were -1.
        const qint64 category = entry.value("category_id"_L1).toInteger(-1);
        if (category == pickupCategory)
            totals.pickup += amount;
        else if (category == complementCategory)
            totals.complement += amount;
        else
            totals.outgoing += amount;
    }
    // The sales total comes from the sales records, not from the entries, and only sales with
    // status "DONE" count, so it can differ from the sum of byMethod.
    for (const QJsonObject &sale :
         context.state.select(u"sales"_s, [cashierId](const QJsonObject &s) {
             return s.value("cashier_id"_L1).toInteger() == cashierId &&
                    s.value("status"_L1).toString() == "DONE"_L1;
         }))
        totals.sales += sale.value("total"_L1).toInteger();
    return totals;
}

// What should be in the drawer: the opening amount and the cash taken, with the top-ups in and
// the withdrawals and expenses out.
qint64 closingOf(const QJsonObject &cashier, const RegisterTotals &totals)
{
    // Example in cents: start 10000, cash 5000, complement 2000, pickup 3000, outgoing 1000 gives
    // 10000 + 5000 + 2000 - 3000 - 1000 = 13000.
    return cashier.value("start_amount"_L1).toInteger() + totals.cash + totals.complement -
           totals.pickup - totals.outgoing;
}

// Only a numeric field is rendered through amountText; null or missing fields such as an unset
// end_amount or deposit come out as JSON null.
QJsonValue amountOrNull(const QJsonObject &record, QLatin1StringView key)
{
    return record.value(key).isDouble() ? QJsonValue(amountText(record.value(key).toInteger()))
                                        : QJsonValue(QJsonValue::Null);
}

// Answers 200 in both cases; "content" is null when the unit has no open register, otherwise a
// summary of the first open one.
Reply check(Context &context)
{
    const std::optional<QJsonObject> cashier = openCashier(context);
    if (!cashier)
        return Reply::of(200, QJsonObject{{"content"_L1, QJsonValue::Null}});
    return Reply::of(
        200,
        QJsonObject{{"content"_L1,
                     QJsonObject{{"id"_L1, cashier->value("id"_L1)},
                                 {"unit_id"_L1, cashier->value("unit_id"_L1)},
                                 {"created_at"_L1, timeOrNull(*cashier, "created_at"_L1)},
                                 {"start_amount"_L1, amountOrNull(*cashier, "start_amount"_L1)}}}});
}

// Zero passes; only a negative result of centsFrom is refused, with what naming the field in the
// message.
qint64 nonNegativeCents(double amount, const char *what)
{
    const qint64 cents = centsFrom(amount);
    if (cents < 0)
        refuse(422, u"O valor de %1 não pode ser negativo."_s.arg(QString::fromUtf8(what)));
    return cents;
}

// The amount is validated before the open-register check, so a negative amount is reported even
// when a register is already open.
Reply open(Context &context)
{
    const BodyReader body(context.request.body);
    const qint64 start = nonNegativeCents(body.number("start_amount"), "abertura");
    if (openCashier(context))
        refuse(422, u"Já existe um caixa aberto nesta unidade."_s);
    // All closing fields start as null, and the null closed_at is what makes isOpen treat the new
    // register as open.
    const QJsonObject cashier{{"id"_L1, context.state.nextId(u"cashiers"_s)},
                              {"unit_id"_L1, context.signedIn().companyId()},
                              {"opened_by_id"_L1, context.signedIn().userId()},
                              {"closed_by_id"_L1, QJsonValue::Null},
                              {"start_amount"_L1, start},
                              {"end_amount"_L1, QJsonValue::Null},
                              {"deposit"_L1, QJsonValue::Null},
                              {"note"_L1, QJsonValue::Null},
                              {"created_at"_L1, context.now},
                              {"updated_at"_L1, context.now},
                              {"closed_at"_L1, QJsonValue::Null}};
    context.state.put(u"cashiers"_s, cashier);
    return Reply::of(201,
                     QJsonObject{{"messages"_L1, u"Caixa aberto."_s},
                                 {"content"_L1, QJsonObject{{"id"_L1, cashier.value("id"_L1)}}}});
}

// A missing parameter leaves ok false and is refused with 400 just like unparsable text, so both
// parameters this reads are required.
qint64 queryAmount(const Context &context, const QString &key)
{
    const std::optional<QString> text = context.request.queryValue(key);
    bool ok = false;
    const double amount = text ? text->toDouble(&ok) : 0.0;
    if (!ok)
        refuse(400, u"O parâmetro \"%1\" deve ser um número."_s.arg(key));
    // The field label passed to nonNegativeCents is chosen from the key, so any key other than
    // "deposit" is labelled as the closing amount.
    return nonNegativeCents(amount, key == "deposit"_L1 ? "depósito" : "fechamento");
}

// Takes its amounts from the query string and no id from the path: it always closes the unit's
// first open register, after both amounts have passed validation.
Reply close(Context &context)
{
    const qint64 end = queryAmount(context, u"end_amount"_s);
    const qint64 deposit = queryAmount(context, u"deposit"_s);
    std::optional<QJsonObject> cashier = openCashier(context);
    if (!cashier)
        refuse(422, u"Não há caixa aberto nesta unidade."_s);
    cashier->insert("end_amount"_L1, end);
    cashier->insert("deposit"_L1, deposit);
    cashier->insert("closed_by_id"_L1, context.signedIn().userId());
    cashier->insert("closed_at"_L1, context.now);
    cashier->insert("updated_at"_L1, context.now);
    // Writes back the copy returned by openCashier with the closing fields filled; the stored
    // closed_at is now a timestamp, so isOpen reports it closed.
    context.state.put(u"cashiers"_s, *cashier);
    return Reply::of(200, QJsonObject{{"messages"_L1, u"Caixa fechado."_s}});
}

// Targets the register named in the path, which must belong to the unit and still be open; the
// amount is validated before the register is looked up.
Reply changeStart(Context &context)
{
    const BodyReader body(context.request.body);
    const qint64 start = nonNegativeCents(body.number("start_amount"), "abertura");
    QJsonObject cashier = unitCashier(context, context.id());
    if (!isOpen(cashier))
        refuse(422, u"O caixa %1 já está fechado."_s.arg(context.id()));
    cashier.insert("start_amount"_L1, start);
    cashier.insert("updated_at"_L1, context.now);
    context.state.put(u"cashiers"_s, cashier);
    return Reply::of(200, QJsonObject{{"messages"_L1, u"Valor de abertura alterado."_s}});
}

Reply reopen(Context &context)
{
    if (openCashier(context))
        refuse(422, u"Já existe um caixa aberto nesta unidade."_s);
    // The newest register, the one the history lists first.
    std::optional<QJsonObject> last;
    // Picks the largest id among the unit's registers; since no register is open at this point,
    // the chosen one is a closed register as far as isOpen goes.
    for (const QJsonObject &cashier : unitCashiers(context)) {
        if (!last || cashier.value("id"_L1).toInteger() > last->value("id"_L1).toInteger())
            last = cashier;
    }
    // The only way to get here is a unit with no registers at all.
    if (!last)
        refuse(422, u"Não há caixa fechado para reabrir."_s);
    // Clears exactly the fields close filled; the register's entries and sales are untouched, so
    // its totals carry on after reopening.
    for (const char *key : {"closed_at", "closed_by_id", "end_amount", "deposit"})
        last->insert(QLatin1StringView(key), QJsonValue::Null);
    last->insert("updated_at"_L1, context.now);
    context.state.put(u"cashiers"_s, *last);
    return Reply::of(200, QJsonObject{{"messages"_L1, u"Caixa reaberto."_s}});
}

// Reports every register of the unit with its sales total; prepend reverses the order in which
// select returns them.
Reply history(Context &context)
{
    QJsonArray list;
    for (const QJsonObject &cashier : unitCashiers(context)) {
        const RegisterTotals totals = totalsOf(context, cashier);
        // closed_by_name is null for a register that was never closed or was reopened, because
        // reopen writes closed_by_id back to null.
        const QJsonValue closedBy = cashier.value("closed_by_id"_L1);
        list.prepend(QJsonObject{
            {"id"_L1, cashier.value("id"_L1)},
            {"unit_id"_L1, cashier.value("unit_id"_L1)},
            {"created_at"_L1, timeOrNull(cashier, "created_at"_L1)},
            {"updated_at"_L1, timeOrNull(cashier, "updated_at"_L1)},
            {"start_amount"_L1, amountOrNull(cashier, "start_amount"_L1)},
            {"total_amount"_L1, amountText(totals.sales)},
            {"opened_by_name"_L1,
             userName(context.state, cashier.value("opened_by_id"_L1).toInteger())},
            {"closed_by_name"_L1, closedBy.isDouble()
                                      ? QJsonValue(userName(context.state, closedBy.toInteger()))
                                      : QJsonValue(QJsonValue::Null)},
            {"end_amount"_L1, amountOrNull(cashier, "end_amount"_L1)},
        });
    }
    return Reply::of(200, QJsonObject{{"content"_L1, QJsonObject{{"cashier"_L1, list}}}});
}

// Works for open and closed registers alike, and reports both the recorded end_amount and the
// computed closing.
Reply position(Context &context)
{
    const QJsonObject cashier = unitCashier(context, context.id());
    const RegisterTotals totals = totalsOf(context, cashier);
    QJsonArray payments;
    // Lists every payment method in the state, not only the used ones; QMap::value yields 0 for a
    // method with no sale entries, shown as a zero total.
    for (const QJsonValue &value : context.state.records(u"payment_methods"_s)) {
        const QJsonObject method = value.toObject();
        const qint64 id = method.value("id"_L1).toInteger();
        payments.append(QJsonObject{{"id"_L1, id},
                                    {"name"_L1, method.value("name"_L1)},
                                    {"total"_L1, amountText(totals.byMethod.value(id))}});
    }
    const qint64 openedBy = cashier.value("opened_by_id"_L1).toInteger();
    return Reply::of(
        200, QJsonObject{
                 {"content"_L1,
                  QJsonObject{
                      {"id"_L1, cashier.value("id"_L1)},
                      {"unit_id"_L1, cashier.value("unit_id"_L1)},
                      {"opened_by"_L1, QJsonObject{{"id"_L1, openedBy},
                                                   {"name"_L1, userName(context.state, openedBy)}}},
                      {"start_amount"_L1, amountOrNull(cashier, "start_amount"_L1)},
                      {"outgoing"_L1, amountText(totals.outgoing)},
                      {"pickup"_L1, amountText(totals.pickup)},
                      {"complement"_L1, amountText(totals.complement)},
                      {"total"_L1, amountText(totals.sales)},
                      {"end_amount"_L1, amountOrNull(cashier, "end_amount"_L1)},
                      {"closing"_L1, amountText(closingOf(cashier, totals))},
                      {"deposit"_L1, amountOrNull(cashier, "deposit"_L1)},
                      {"note"_L1, cashier.value("note"_L1)},
                      {"created_at"_L1, timeOrNull(cashier, "created_at"_L1)},
                      {"updated_at"_L1, timeOrNull(cashier, "updated_at"_L1)},
                      {"closed_at"_L1, timeOrNull(cashier, "closed_at"_L1)},
                      {"payments"_L1, payments},
                  }}});
}

// Unlike totalsOf, this lists the register's sales of every status; unitCashier is called for its
// 404 check and the unit scoping.
Reply cashierSales(Context &context)
{
    const qint64 cashierId = unitCashier(context, context.id()).value("id"_L1).toInteger();
    const QJsonArray list = renderSalesOldestFirst(
        context.state, context.state.select(u"sales"_s, [cashierId](const QJsonObject &s) {
            return s.value("cashier_id"_L1).toInteger() == cashierId;
        }));
    return Reply::of(200, QJsonObject{{"content"_L1, list}});
}

// Gives an {id, name} pair, or null when the id is not a number or no record in the collection has
// it.
QJsonValue namedOrNull(const DevBackendState &state, const QString &collection,
                       const QJsonValue &id)
{
    if (!id.isDouble())
        return QJsonValue::Null;
    const std::optional<QJsonObject> record = state.find(collection, id.toInteger());
    if (!record)
        return QJsonValue::Null;
    return QJsonObject{{"id"_L1, id}, {"name"_L1, record->value("name"_L1)}};
}

// Lists a register's live entries in select order with their related names resolved.
Reply cashierEntries(Context &context)
{
    const QJsonObject cashier = unitCashier(context, context.id());
    const bool open = isOpen(cashier);
    QJsonArray list;
    for (const QJsonObject &entry : liveEntries(context, cashier.value("id"_L1).toInteger())) {
        const bool sale = entry.value("sale_id"_L1).isDouble();
        // Sale entries get a fixed pseudo-category with id 0 named "Vendas" instead of a lookup.
        const QJsonValue category =
            sale ? QJsonValue(QJsonObject{{"id"_L1, 0}, {"name"_L1, u"Vendas"_s}})
                 : namedOrNull(context.state, u"categories"_s, entry.value("category_id"_L1));
        const qint64 creator = entry.value("created_by_id"_L1).toInteger();
        list.append(QJsonObject{
            {"id"_L1, entry.value("id"_L1)},
            {"sale_id"_L1, entry.value("sale_id"_L1)},
            {"category"_L1, category},
            {"payment_method"_L1,
             namedOrNull(context.state, u"payment_methods"_s, entry.value("payment_method_id"_L1))},
            {"created_by"_L1,
             QJsonObject{{"id"_L1, creator}, {"name"_L1, userName(context.state, creator)}}},
            {"description"_L1, entry.value("description"_L1)},
            {"operation"_L1, entry.value("operation"_L1)},
            {"amount"_L1, amountText(entry.value("amount"_L1).toInteger())},
            // The client reads these two flags as texts.
            {"is_sale"_L1, sale ? u"true"_s : u"false"_s},
            {"can_delete"_L1, !sale && open ? u"true"_s : u"false"_s},
            {"created_at"_L1, timeOrNull(entry, "created_at"_L1)},
        });
    }
    return Reply::of(200, QJsonObject{{"content"_L1, list}});
}

Reply financeEntries(Context &context)
{
    // A missing parameter and one clientDay cannot parse are both refused with 400.
    const std::optional<QString> text = context.request.queryValue(u"start_date"_s);
    const std::optional<QDate> start = text ? clientDay(*text) : std::nullopt;
    if (!start)
        refuse(400, u"O parâmetro \"start_date\" deve ser uma data válida."_s);
    const QDate day = *start;
    const qint64 unit = context.signedIn().companyId();
    QJsonArray list;
    // Takes live entries of all the unit's registers whose created_at falls on the requested day,
    // read in local time by fromMSecsSinceEpoch.
    for (const QJsonObject &entry : context.state.select(u"entries"_s, [&](const QJsonObject &e) {
             return e.value("unit_id"_L1).toInteger() == unit &&
                    e.value("deleted_at"_L1).isNull() &&
                    QDateTime::fromMSecsSinceEpoch(e.value("created_at"_L1).toInteger()).date() ==
                        day;
         })) {
        const bool sale = entry.value("sale_id"_L1).isDouble();
        const qint64 creator = entry.value("created_by_id"_L1).toInteger();
        const QString creatorName = userName(context.state, creator);
        // status is always "PAID" and deleted_at always null, since only live entries pass the
        // filter; due_date is the creation day in ISO form.
        list.append(QJsonObject{
            {"id"_L1, entry.value("id"_L1)},
            {"unit_id"_L1, unit},
            {"category_id"_L1, entry.value("category_id"_L1)},
            {"created_by_id"_L1, creator},
            {"cashier_id"_L1, entry.value("cashier_id"_L1)},
            {"payment_metod_id"_L1, entry.value("payment_method_id"_L1)},
            {"relatable_id"_L1, entry.value("sale_id"_L1)},
            {"amount"_L1, amountText(entry.value("amount"_L1).toInteger())},
            {"description"_L1, entry.value("description"_L1)},
            {"status"_L1, u"PAID"_s},
            {"relatable_type"_L1, sale ? QJsonValue(u"Sale"_s) : QJsonValue(QJsonValue::Null)},
            {"operation"_L1, entry.value("operation"_L1)},
            {"payment_method"_L1,
             namedOrNull(context.state, u"payment_methods"_s, entry.value("payment_method_id"_L1))},
            {"created_by_name"_L1, creatorName},
            {"created_at"_L1, timeOrNull(entry, "created_at"_L1)},
            {"updated_at"_L1, timeOrNull(entry, "updated_at"_L1)},
            {"due_date"_L1, QDateTime::fromMSecsSinceEpoch(entry.value("created_at"_L1).toInteger())
                                .date()
                                .toString(Qt::ISODate)},
            {"deleted_at"_L1, QJsonValue::Null},
            {"created_by"_L1, QJsonObject{{"id"_L1, creator}, {"name"_L1, creatorName}}},
        });
    }
    return Reply::of(200, QJsonObject{{"content"_L1, list}});
}

// Checks run in order: positive amount, a valid category, then an open register, so a request can
// fail on an earlier check even when the unit has no open register.
Reply postEntry(Context &context)
{
    const BodyReader body(context.request.body);
    const qint64 categoryId = body.integer("category_id");
    const QString description = body.text("description");
    const qint64 amount = centsFrom(body.number("amount"));
    if (amount <= 0)
        refuse(422, u"O valor do lançamento deve ser maior que zero."_s);
    const qint64 unit = context.signedIn().companyId();
    const QJsonObject company = context.signedIn().company;
    // An expense may come without a category (0).
    QJsonValue category = QJsonValue::Null;
    // A category id of 0 stores a null category_id, which totalsOf then counts under outgoing.
    if (categoryId != 0) {
        const std::optional<QJsonObject> record = context.state.find(u"categories"_s, categoryId);
        // A category with no numeric unit_id is shared by all units and accepted; one tied to
        // another unit is refused like a missing one.
        const QJsonValue owner = record ? record->value("unit_id"_L1) : QJsonValue();
        if (!record || (owner.isDouble() && owner.toInteger() != unit))
            refuse(422, u"A categoria %1 não existe nesta unidade."_s.arg(categoryId));
        category = categoryId;
    }
    const std::optional<QJsonObject> cashier = openCashier(context);
    if (!cashier)
        refuse(422, u"Abra o caixa antes de fazer um lançamento."_s);
    // Entries in the company's complement category get operation "C", every other entry "D".
    const bool topUp = categoryId == company.value("complement_category_id"_L1).toInteger();
    const QJsonObject entry{{"id"_L1, context.state.nextId(u"entries"_s)},
                            {"unit_id"_L1, unit},
                            {"cashier_id"_L1, cashier->value("id"_L1)},
                            {"category_id"_L1, category},
                            {"description"_L1, description},
                            {"amount"_L1, amount},
                            {"operation"_L1, topUp ? u"C"_s : u"D"_s},
                            {"created_by_id"_L1, context.signedIn().userId()},
                            {"created_at"_L1, context.now},
                            {"updated_at"_L1, context.now},
                            {"deleted_at"_L1, QJsonValue::Null},
                            {"sale_id"_L1, QJsonValue::Null},
                            {"payment_method_id"_L1, QJsonValue::Null}};
    context.state.put(u"entries"_s, entry);
    return Reply::of(201,
                     QJsonObject{{"messages"_L1, u"Lançamento registrado."_s},
                                 {"content"_L1, QJsonObject{{"id"_L1, entry.value("id"_L1)}}}});
}

// Soft-deletes a manual entry by stamping deleted_at, which drops it from liveEntries and
// financeEntries.
Reply deleteEntry(Context &context)
{
    std::optional<QJsonObject> entry = context.state.find(u"entries"_s, context.id());
    // Another unit's entry and an already deleted one both answer 404, so deleting twice fails the
    // second time.
    if (!entry || entry->value("unit_id"_L1).toInteger() != context.signedIn().companyId() ||
        !entry->value("deleted_at"_L1).isNull())
        refuse(404, u"Lançamento %1 não encontrado."_s.arg(context.id()));
    if (entry->value("sale_id"_L1).isDouble())
        refuse(422, u"O lançamento de uma venda sai com o cancelamento da venda."_s);
    const std::optional<QJsonObject> cashier =
        context.state.find(u"cashiers"_s, entry->value("cashier_id"_L1).toInteger());
    // An entry whose register record cannot be found is refused the same way as one whose register
    // is closed.
    if (!cashier || !isOpen(*cashier))
        refuse(422, u"Lançamentos de um caixa fechado não podem ser excluídos."_s);
    entry->insert("deleted_at"_L1, context.now);
    context.state.put(u"entries"_s, *entry);
    return Reply::of(200, QJsonObject{{"messages"_L1, u"Lançamento excluído."_s}});
}

// Returns shared categories with a null unit_id plus the unit's own; a category lacking the key is
// neither null nor a matching id and is left out.
Reply categories(Context &context)
{
    const qint64 unit = context.signedIn().companyId();
    QJsonArray list;
    for (const QJsonObject &category :
         context.state.select(u"categories"_s, [unit](const QJsonObject &c) {
             return c.value("unit_id"_L1).isNull() || c.value("unit_id"_L1).toInteger() == unit;
         }))
        list.append(QJsonObject{{"id"_L1, category.value("id"_L1)},
                                {"name"_L1, category.value("name"_L1)}});
    return Reply::of(200, QJsonObject{{"content"_L1, QJsonObject{{"categories"_L1, list}}}});
}

} // namespace

// Registers each handler with signed-in access.
void addCashierRoutes(Router &router)
{
    // Captures router by reference; the lambda is used only inside this function, while router is
    // alive.
    const auto route = [&router](const char *method, const char *path, auto handler) {
        router.add({method, QString::fromLatin1(path), "messages"_L1, Access::SignedIn, handler});
    };
    route("GET", "/cms/v1/cashiers/check_cashier", check);
    route("POST", "/cms/v1/cashiers", open);
    route("DELETE", "/cms/v1/cashiers", close);
    route("GET", "/cms/v1/cashiers/reopen", reopen);
    route("GET", "/cms/v1/cashiers/list", history);
    route("GET", "/cms/v1/cashiers/{id}", position);
    route("PUT", "/cms/v1/cashiers/{id}", changeStart);
    route("GET", "/cms/v1/cashiers/{id}/sales", cashierSales);
    route("GET", "/cms/v1/cashiers/{id}/entries", cashierEntries);
    route("GET", "/cms/v1/entries/list", financeEntries);
    route("POST", "/cms/v1/entries", postEntry);
    route("DELETE", "/entries/{id}", deleteEntry);
    route("GET", "/cms/v1/categories/list", categories);
}

} // namespace pdv::devbackend
