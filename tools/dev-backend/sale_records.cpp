/*
 * Stores and renders sales. recordSale turns a checked SaleDraft into a sale record with its items
 * and payments embedded, lowers product stock, and books one credit register entry per payment.
 * cancelSale reverses that: it puts stock back, soft-deletes the sale's entries through
 * deleted_at, and marks the sale CANCELED. renderSale builds the wire form, looking up the
 * customer, payment methods and salesman, and turning integer cents and thousandths into text. All
 * of these read and write the shared DevBackendState collections.
 */
#include "sale_records.h"

#include "wire_format.h"

#include <QJsonArray>

#include <algorithm>

namespace pdv::devbackend {

namespace {

using namespace Qt::Literals::StringLiterals;

// Anything that is not a string, including a missing key or a number, is reported as null.
QJsonValue textOrNull(const QJsonObject &record, QLatin1StringView key)
{
    const QJsonValue value = record.value(key);
    return value.isString() ? value : QJsonValue(QJsonValue::Null);
}

// Keeps only digit characters in their original order, so "1.2-3" becomes "123".
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

// "Product" lines are looked up in products and every other type in services. A missing item is
// answered with 422.
QJsonObject catalogueItem(const DevBackendState &state, const SaleLine &line)
{
    const QString collection = line.itemType == "Product"_L1 ? u"products"_s : u"services"_s;
    const std::optional<QJsonObject> item = state.find(collection, line.itemId);
    if (!item)
        refuse(422, u"O item %1 %2 não existe."_s.arg(line.itemType).arg(line.itemId));
    return *item;
}

// Subtracts the given thousandths from the product's stock. A negative amount adds it back. No
// lower bound is applied, so the stock can drop below zero. The product must exist, because the
// lookup result is dereferenced directly.
void takeFromStock(DevBackendState &state, qint64 productId, qint64 thousandths)
{
    QJsonObject product = *state.find(u"products"_s, productId);
    product.insert("stock"_L1, product.value("stock"_L1).toInteger() - thousandths);
    state.put(u"products"_s, product);
}

// Writes one credit entry ("C") per payment, dated at the sale's creation time. The sale must
// already hold its id and payments, since each entry copies them.
void bookPaymentEntries(DevBackendState &state, const QJsonObject &sale)
{
    for (const QJsonValue &value : sale.value("payments"_L1).toArray()) {
        const QJsonObject payment = value.toObject();
        const qint64 methodId = payment.value("payment_method_id"_L1).toInteger();
        // The change leaves the drawer: the register keeps what was handed over less it.
        const qint64 amount =
            payment.value("amount"_L1).toInteger() - payment.value("change"_L1).toInteger();
        const qint64 at = sale.value("created_at"_L1).toInteger();
        state.put(u"entries"_s, QJsonObject{{"id"_L1, state.nextId(u"entries"_s)},
                                            {"unit_id"_L1, sale.value("unit_id"_L1)},
                                            {"cashier_id"_L1, sale.value("cashier_id"_L1)},
                                            {"category_id"_L1, QJsonValue::Null},
                                            {"description"_L1,
                                             u"Venda %1"_s.arg(sale.value("id"_L1).toInteger())},
                                            {"amount"_L1, amount},
                                            {"operation"_L1, u"C"_s},
                                            {"created_by_id"_L1, sale.value("created_by_id"_L1)},
                                            {"created_at"_L1, at},
                                            {"updated_at"_L1, at},
                                            {"deleted_at"_L1, QJsonValue::Null},
                                            {"sale_id"_L1, sale.value("id"_L1)},
                                            {"payment_method_id"_L1, methodId}});
    }
}

// Quantity is stored in thousandths and amounts as integers, and all of them are rendered as text.
// used_points and discount_reason are fixed values here.
QJsonObject renderItem(const QJsonObject &item)
{
    return {
        {"id"_L1, item.value("id"_L1)},
        {"item_type"_L1, item.value("item_type"_L1)},
        {"item_id"_L1, item.value("item_id"_L1)},
        {"item_name"_L1, item.value("item_name"_L1)},
        {"qty"_L1, quantityText(item.value("quantity"_L1).toInteger())},
        {"price"_L1, amountText(item.value("price"_L1).toInteger())},
        {"discount"_L1, amountText(item.value("discount"_L1).toInteger())},
        {"subtotal"_L1, amountText(item.value("subtotal"_L1).toInteger())},
        {"used_points"_L1, 0},
        {"discount_reason"_L1, QJsonValue::Null},
        {"measurement_id"_L1, item.value("measurement_id"_L1)},
    };
}

// An unknown payment method falls back to an empty object, so its name and sefaz id come out empty
// instead of causing a refusal. Change is not part of the rendered payment.
QJsonObject renderPayment(const DevBackendState &state, const QJsonObject &payment)
{
    const qint64 methodId = payment.value("payment_method_id"_L1).toInteger();
    const QJsonObject method = state.find(u"payment_methods"_s, methodId).value_or(QJsonObject());
    return {
        {"id"_L1, payment.value("id"_L1)},
        {"payment_method_id"_L1, methodId},
        {"payment_method_name"_L1, method.value("name"_L1)},
        {"payment_method_sefaz_id"_L1, method.value("sefaz_id"_L1)},
        {"amount"_L1, amountText(payment.value("amount"_L1).toInteger())},
        {"parcels"_L1, payment.value("parcels"_L1)},
        {"nsu"_L1, payment.value("nsu"_L1).isString() ? payment.value("nsu"_L1)
                                                      : QJsonValue(QJsonValue::Null)},
    };
}

} // namespace

// Checks the customer first, then reserves the sale id, builds the items while lowering stock for
// products, and then checks each payment method. The sale is stored before its entries are booked,
// so each entry can reference the sale's id.
QJsonObject recordSale(DevBackendState &state, const SaleDraft &draft)
{
    if (draft.customerId && !state.find(u"customers"_s, *draft.customerId))
        refuse(422, u"O cliente %1 não existe."_s.arg(*draft.customerId));
    const qint64 saleId = state.nextId(u"sales"_s);

    QJsonArray items;
    for (const SaleLine &line : draft.lines) {
        const QJsonObject item = catalogueItem(state, line);
        const bool product = line.itemType == "Product"_L1;
        items.append(QJsonObject{
            {"id"_L1, state.nextId(u"sale_items"_s)},
            {"item_type"_L1, line.itemType},
            {"item_id"_L1, line.itemId},
            {"item_name"_L1, item.value("name"_L1)},
            {"quantity"_L1, line.quantity},
            {"price"_L1, line.price},
            {"discount"_L1, line.discount},
            {"subtotal"_L1, line.subtotal},
            {"measurement_id"_L1,
             product ? item.value("unit_id"_L1) : item.value("measurement_id"_L1)},
        });
        if (product)
            takeFromStock(state, line.itemId, line.quantity);
    }

    QJsonArray payments;
    for (const SalePaymentDraft &payment : draft.payments) {
        if (!state.find(u"payment_methods"_s, payment.methodId))
            refuse(422, u"A forma de pagamento %1 não existe."_s.arg(payment.methodId));
        payments.append(QJsonObject{
            {"id"_L1, state.nextId(u"sale_payments"_s)},
            {"payment_method_id"_L1, payment.methodId},
            {"amount"_L1, payment.amount},
            {"change"_L1, payment.change},
            {"parcels"_L1, orNull(payment.parcels)},
            {"nsu"_L1, payment.nsu ? QJsonValue(*payment.nsu) : QJsonValue(QJsonValue::Null)}});
    }

    const QJsonObject sale{
        {"id"_L1, saleId},
        {"unit_id"_L1, draft.unitId},
        {"cashier_id"_L1, draft.cashierId},
        {"created_by_id"_L1, draft.createdById},
        {"salesman_id"_L1, draft.salesmanId},
        {"customer_id"_L1, orNull(draft.customerId)},
        {"status"_L1, u"DONE"_s},
        {"total"_L1, draft.total},
        {"subtotal"_L1, draft.subtotal},
        {"discount"_L1, draft.discount},
        {"created_at"_L1, draft.createdAt},
        {"items"_L1, items},
        {"payments"_L1, payments},
    };
    // The sale is stored with status DONE, with its items and payments embedded rather than kept
    // in separate collections.
    state.put(u"sales"_s, sale);
    bookPaymentEntries(state, sale);
    return sale;
}

// Refuses a sale already marked CANCELED. Otherwise it returns each product line's quantity to
// stock and sets deleted_at on every entry booked for the sale. Finally it stores the sale with
// the canceling user, the reason and out_at set to now.
QJsonObject cancelSale(DevBackendState &state, QJsonObject sale, qint64 userId,
                       const QString &reason, qint64 now)
{
    if (sale.value("status"_L1).toString() == "CANCELED"_L1)
        refuse(422, u"A venda %1 já está cancelada."_s.arg(sale.value("id"_L1).toInteger()));
    for (const QJsonValue &value : sale.value("items"_L1).toArray()) {
        const QJsonObject item = value.toObject();
        if (item.value("item_type"_L1).toString() == "Product"_L1)
            takeFromStock(state, item.value("item_id"_L1).toInteger(),
                          -item.value("quantity"_L1).toInteger());
    }
    const qint64 saleId = sale.value("id"_L1).toInteger();
    for (QJsonObject entry : state.select(u"entries"_s, [saleId](const QJsonObject &e) {
             // The default of -1 means an entry without a numeric sale_id is not matched to a sale
             // with a positive id.
             return e.value("sale_id"_L1).toInteger(-1) == saleId;
         })) {
        entry.insert("deleted_at"_L1, now);
        state.put(u"entries"_s, entry);
    }
    sale.insert("status"_L1, u"CANCELED"_s);
    sale.insert("reason_for_cancel"_L1, reason);
    sale.insert("canceled_by_id"_L1, userId);
    sale.insert("out_at"_L1, now);
    state.put(u"sales"_s, sale);
    return sale;
}

// Adds up the change of every payment. A sale with no payments gives 0.
qint64 changeOf(const QJsonObject &sale)
{
    qint64 change = 0;
    for (const QJsonValue &payment : sale.value("payments"_L1).toArray())
        change += payment.toObject().value("change"_L1).toInteger();
    return change;
}

// An unknown user yields an empty name, not a refusal.
QString userName(const DevBackendState &state, qint64 userId)
{
    return state.find(u"users"_s, userId).value_or(QJsonObject()).value("name"_L1).toString();
}

// Keeps the requested id even when no user has it. In that case the name and email come from an
// empty object.
QJsonObject renderUserRef(const DevBackendState &state, qint64 userId)
{
    const QJsonObject user = state.find(u"users"_s, userId).value_or(QJsonObject());
    return {{"id"_L1, userId},
            {"name"_L1, user.value("name"_L1)},
            {"email"_L1, user.value("email"_L1)}};
}

// A customer object and its digits-only tax id are produced only when customer_id is a number. A
// sale stored with a null customer gets null for both.
QJsonObject renderSale(const DevBackendState &state, const QJsonObject &sale)
{
    QJsonValue customer = QJsonValue::Null;
    QJsonValue customerTaxId = QJsonValue::Null;
    if (sale.value("customer_id"_L1).isDouble()) {
        const QJsonObject record =
            state.find(u"customers"_s, sale.value("customer_id"_L1).toInteger())
                .value_or(QJsonObject());
        customer = QJsonObject{{"id"_L1, record.value("id"_L1)},
                               {"short_name"_L1, record.value("name"_L1)},
                               {"federal_tax_id"_L1, record.value("federal_tax_id"_L1)}};
        customerTaxId = digitsOf(record.value("federal_tax_id"_L1).toString());
    }
    QJsonArray items;
    for (const QJsonValue &item : sale.value("items"_L1).toArray())
        items.append(renderItem(item.toObject()));
    QJsonArray payments;
    for (const QJsonValue &payment : sale.value("payments"_L1).toArray())
        payments.append(renderPayment(state, payment.toObject()));
    const qint64 salesmanId = sale.value("salesman_id"_L1).toInteger();
    // out_at is stored as milliseconds and is rendered through utcText only when present,
    // otherwise as null.
    const QJsonValue outAt = sale.value("out_at"_L1).isDouble()
                                 ? QJsonValue(utcText(sale.value("out_at"_L1).toInteger()))
                                 : QJsonValue(QJsonValue::Null);
    return {
        {"id"_L1, sale.value("id"_L1)},
        {"status"_L1, sale.value("status"_L1)},
        {"total"_L1, amountText(sale.value("total"_L1).toInteger())},
        {"subtotal"_L1, amountText(sale.value("subtotal"_L1).toInteger())},
        {"discount"_L1, amountText(sale.value("discount"_L1).toInteger())},
        {"created_at"_L1, timeOrNull(sale, "created_at"_L1)},
        {"created_by_id"_L1, sale.value("created_by_id"_L1)},
        {"canceled_by_id"_L1, sale.value("canceled_by_id"_L1).isDouble()
                                  ? sale.value("canceled_by_id"_L1)
                                  : QJsonValue(QJsonValue::Null)},
        {"cashier_id"_L1, sale.value("cashier_id"_L1)},
        {"emission_at"_L1, textOrNull(sale, "emission_at"_L1)},
        {"out_at"_L1, outAt},
        {"customer"_L1, customer},
        {"customer_federal_tax_id"_L1, customerTaxId},
        {"professional_name"_L1, userName(state, salesmanId)},
        {"salesman"_L1, renderUserRef(state, salesmanId)},
        {"authorization_xml"_L1, textOrNull(sale, "authorization_xml"_L1)},
        {"access_key"_L1, textOrNull(sale, "access_key"_L1)},
        {"invoice_number"_L1, textOrNull(sale, "invoice_number"_L1)},
        {"invoice_serie"_L1, textOrNull(sale, "invoice_serie"_L1)},
        {"reason_for_cancel"_L1, textOrNull(sale, "reason_for_cancel"_L1)},
        {"cancel_xml"_L1, QJsonValue::Null},
        {"sale_items"_L1, items},
        {"sale_payments"_L1, payments},
    };
}

// Takes the list by value, so sorting does not touch the caller's copy. The stable sort keeps
// sales with equal created_at in the order they were given.
QJsonArray renderSalesOldestFirst(const DevBackendState &state, QList<QJsonObject> sales)
{
    std::stable_sort(sales.begin(), sales.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("created_at"_L1).toInteger() < b.value("created_at"_L1).toInteger();
    });
    QJsonArray list;
    for (const QJsonObject &sale : std::as_const(sales))
        list.append(renderSale(state, sale));
    return list;
}

} // namespace pdv::devbackend
