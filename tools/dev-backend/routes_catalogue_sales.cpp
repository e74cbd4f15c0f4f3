/*
 * Serves the signed-in catalogue and sale endpoints: listings of products, services, users,
 * payment methods and card brands, sale queries, sale creation and cancellation, and the recording
 * of fiscal document results on a sale. Each handler reads its query string or body from the
 * Context, rejects bad input through refuse() with a status and a Portuguese message, and reads or
 * writes records in context.state. Money and quantities arrive as numbers and become integers
 * through centsFrom and thousandthsFrom. They go back out as text through amountText. Storage
 * changes for new and canceled sales are left to recordSale and cancelSale, and
 * addCatalogueSalesRoutes binds each handler to its method and path.
 */
#include "nfce_document.h"
#include "router.h"
#include "sale_records.h"
#include "unit_records.h"
#include "wire_format.h"

#include <QJsonArray>

namespace pdv::devbackend {

namespace {

using namespace Qt::Literals::StringLiterals;

// Lower case without accents, so that "mascara" finds "Máscara".
QString searchForm(const QString &text)
{
    QString folded;
    // Decomposition form D splits an accented letter into its base letter and a non-spacing mark,
    // so dropping the marks removes the accents: "Máscara" becomes "M", "a", acute mark, "scara",
    // and after lower-casing yields "mascara".
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c.toLower());
    }
    return folded;
}

// Turns a stored product into its wire form. Stock is kept in thousandths, so a stock of 2500 is
// reported as available 2.5. "photos" is a URL only when the record's "photo" flag is true, and
// null otherwise.
QJsonObject renderProduct(const QJsonObject &product, const QString &baseUrl)
{
    const qint64 id = product.value("id"_L1).toInteger();
    return {
        {"id"_L1, id},
        {"name"_L1, product.value("name"_L1)},
        {"amount"_L1, amountText(product.value("amount"_L1).toInteger())},
        {"available"_L1, double(product.value("stock"_L1).toInteger()) / 1000.0},
        {"capture_weight_on_scale"_L1, product.value("capture_weight_on_scale"_L1)},
        {"photos"_L1, product.value("photo"_L1).toBool()
                          ? QJsonValue(pictureUrl(baseUrl, u"products"_s, id))
                          : QJsonValue(QJsonValue::Null)},
        {"origin_id"_L1, product.value("origin_id"_L1)},
        {"cfop"_L1, product.value("cfop"_L1)},
        {"ncm_id"_L1, product.value("ncm_id"_L1)},
        {"csosn_id"_L1, product.value("csosn_id"_L1)},
        {"pis_id"_L1, product.value("pis_id"_L1)},
        {"cofins_id"_L1, product.value("cofins_id"_L1)},
        {"unit_id"_L1, product.value("unit_id"_L1)},
    };
}

// Returns nullopt when the key is absent, so callers can choose a default. A present but empty,
// non-numeric, zero or negative value is rejected with 400 rather than treated as absent.
std::optional<qint64> positiveQuery(const Context &context, const QString &key)
{
    const std::optional<QString> value = context.request.queryValue(key);
    if (!value)
        return std::nullopt;
    bool ok = false;
    const qint64 number = value->toLongLong(&ok);
    if (!ok || number < 1)
        refuse(400, u"O parâmetro \"%1\" deve ser um inteiro positivo."_s.arg(key));
    return number;
}

// Lists products whose folded name contains the folded search text. An absent search folds to an
// empty string, which every name contains, so all products match. Without "paginates_per" every
// match is returned and "page" has no effect. Page defaults to 1.
Reply products(Context &context)
{
    const QString search = searchForm(context.request.queryValue(u"search"_s).value_or(QString()));
    const std::optional<qint64> perPage = positiveQuery(context, u"paginates_per"_s);
    const qint64 page = positiveQuery(context, u"page"_s).value_or(1);
    QJsonArray list;
    qint64 skipped = 0;
    for (const QJsonObject &product :
         context.state.select(u"products"_s, [&search](const QJsonObject &p) {
             return searchForm(p.value("name"_L1).toString()).contains(search);
         })) {
        // skipped counts matches passed over, and it advances only when paging is on. With
        // paginates_per 10 and page 3, the first 20 matches are skipped and the next 10 are kept.
        // The loop stops after that.
        if (perPage && skipped++ < (page - 1) * *perPage)
            continue;
        if (perPage && list.size() >= *perPage)
            break;
        list.append(renderProduct(product, context.baseUrl));
    }
    return Reply::of(200, QJsonObject{{"content"_L1, list}});
}

// Services are returned as stored, except that the integer amount is rewritten as text and
// photo_url is always null.
Reply services(Context &context)
{
    QJsonArray list;
    for (const QJsonValue &value : context.state.records(u"services"_s)) {
        QJsonObject service = value.toObject();
        service.insert("amount"_L1, amountText(service.value("amount"_L1).toInteger()));
        service.insert("photo_url"_L1, QJsonValue::Null);
        list.append(service);
    }
    return Reply::of(200, QJsonObject{{"content"_L1, list}});
}

// Only users whose "company_ids" array holds the signed-in session's company are listed. An avatar
// URL is built for every user, whatever their stored data.
Reply users(Context &context)
{
    const qint64 unit = context.signedIn().companyId();
    QJsonArray list;
    for (const QJsonObject &user : context.state.select(u"users"_s, [unit](const QJsonObject &u) {
             return u.value("company_ids"_L1).toArray().contains(unit);
         })) {
        const qint64 id = user.value("id"_L1).toInteger();
        list.append(QJsonObject{{"id"_L1, id},
                                {"name"_L1, user.value("name"_L1)},
                                {"profile"_L1, user.value("profile"_L1)},
                                {"avatar_url"_L1, pictureUrl(context.baseUrl, u"users"_s, id)},
                                {"email"_L1, user.value("email"_L1)},
                                {"username"_L1, user.value("username"_L1)}});
    }
    return Reply::of(200, QJsonObject{{"content"_L1, list}});
}

// Payment methods are returned exactly as stored, with no per-record rewriting.
Reply paymentMethods(Context &context)
{
    return Reply::of(200, QJsonObject{{"content"_L1, context.state.records(u"payment_methods"_s)}});
}

// Each brand gets an image_url pointing at the public brand picture route for its id.
Reply cardBrands(Context &context)
{
    QJsonArray list;
    for (const QJsonValue &value : context.state.records(u"card_brands"_s)) {
        QJsonObject brand = value.toObject();
        brand.insert("image_url"_L1,
                     pictureUrl(context.baseUrl, u"brands"_s, brand.value("id"_L1).toInteger()));
        list.append(brand);
    }
    return Reply::of(200, QJsonObject{{"content"_L1, list}});
}

// Missing and unparsable values are both answered with 400, but with different messages, so the
// client can tell which case occurred.
QDateTime requiredDateTime(const Context &context, const QString &key)
{
    const std::optional<QString> text = context.request.queryValue(key);
    if (!text)
        refuse(400, u"O parâmetro \"%1\" é obrigatório."_s.arg(key));
    const std::optional<QDateTime> moment = clientDateTime(*text);
    if (!moment)
        refuse(400, u"O parâmetro \"%1\" não é uma data válida."_s.arg(key));
    return *moment;
}

// A sale that exists but belongs to another unit gets the same 404 as an unknown id, so one unit
// cannot tell another unit's sale ids from missing ones.
QJsonObject unitSale(const Context &context, qint64 saleId)
{
    const std::optional<QJsonObject> sale = context.state.find(u"sales"_s, saleId);
    if (!sale || sale->value("unit_id"_L1).toInteger() != context.signedIn().companyId())
        refuse(404, u"Venda %1 não encontrada."_s.arg(saleId));
    return *sale;
}

// Both bounds are reduced to local calendar days and compared inclusively against the local day of
// each sale's created_at milliseconds. A start and end on the same day therefore return all of
// that day's sales.
Reply salesList(Context &context)
{
    const QDate first = requiredDateTime(context, u"start_date"_s).toLocalTime().date();
    const QDate last = requiredDateTime(context, u"end_date"_s).toLocalTime().date();
    // An absent or empty salesman_id means no salesman filter, while any other non-integer text is
    // rejected with 400.
    const QString salesmanText = context.request.queryValue(u"salesman_id"_s).value_or(QString());
    std::optional<qint64> salesman;
    if (!salesmanText.isEmpty()) {
        bool ok = false;
        salesman = salesmanText.toLongLong(&ok);
        if (!ok)
            refuse(400, u"O parâmetro \"salesman_id\" deve ser um inteiro ou vazio."_s);
    }
    const qint64 unit = context.signedIn().companyId();
    QList<QJsonObject> sales = context.state.select(u"sales"_s, [&](const QJsonObject &s) {
        const QDate day =
            QDateTime::fromMSecsSinceEpoch(s.value("created_at"_L1).toInteger()).date();
        return s.value("unit_id"_L1).toInteger() == unit && day >= first && day <= last &&
               (!salesman || s.value("salesman_id"_L1).toInteger() == *salesman);
    });
    // The selected sales are sorted by created_at before rendering, whatever order select
    // returned.
    const QJsonArray list = renderSalesOldestFirst(context.state, sales);
    return Reply::of(200, QJsonObject{{"content"_L1, QJsonObject{{"sales"_L1, list}}}});
}

// The {id} path segment is read through context.id(), and unitSale limits the lookup to the
// signed-in unit.
Reply saleById(Context &context)
{
    return Reply::of(200, QJsonObject{{"content"_L1, renderSale(context.state,
                                                                unitSale(context, context.id()))}});
}

// Builds one sale line from a body item. Price, discount and subtotal are converted but not
// checked against each other. Only the item type and a positive quantity in thousandths are
// enforced here, and the item's existence is checked later by recordSale.
SaleLine saleLine(const BodyReader &item)
{
    SaleLine line;
    line.itemType = item.text("item_type");
    if (line.itemType != "Product"_L1 && line.itemType != "Service"_L1)
        refuse(400, u"O campo \"item_type\" deve ser \"Product\" ou \"Service\"."_s);
    line.itemId = item.integer("item_id");
    line.price = centsFrom(item.number("price"));
    line.quantity = thousandthsFrom(item.number("qty"));
    line.discount = centsFrom(item.number("discount"));
    line.subtotal = centsFrom(item.number("subtotal"));
    if (line.quantity <= 0)
        refuse(422, u"A quantidade de cada item deve ser maior que zero."_s);
    return line;
}

// A payment's amount must be above zero, and its change must lie between zero and the amount. For
// example, 50.00 paid with 10.00 change passes, but 60.00 change is answered with 422. parcels
// stays empty unless a positive integer is sent.
SalePaymentDraft salePayment(const BodyReader &payment)
{
    SalePaymentDraft draft;
    draft.methodId = payment.integer("payment_method_id");
    draft.amount = centsFrom(payment.number("amount"));
    draft.change = centsFrom(payment.number("change"));
    // The client sends a single blank for a payment without instalments.
    const QString parcels = payment.text("parcels").trimmed();
    if (!parcels.isEmpty()) {
        bool ok = false;
        draft.parcels = parcels.toLongLong(&ok);
        if (!ok || *draft.parcels < 1)
            refuse(400, u"O campo \"parcels\" deve trazer o número de parcelas."_s);
    }
    draft.nsu = payment.textIfGiven("nsu");
    if (draft.amount <= 0)
        refuse(422, u"O valor de cada pagamento deve ser maior que zero."_s);
    if (draft.change < 0 || draft.change > draft.amount)
        refuse(422, u"O troco de um pagamento deve estar entre zero e o valor pago."_s);
    return draft;
}

// Parses the whole body first, so malformed fields give 400 before any state check gives 422. Then
// it requires an open cashier of this unit, a salesman serving this unit, at least one line, and
// at least one payment unless the total is zero or less. Total, subtotal and discount are stored
// as sent, not recomputed from the lines.
Reply postSale(Context &context)
{
    const BodyReader body(context.request.body);
    const Session &session = context.signedIn();
    SaleDraft draft;
    draft.unitId = session.companyId();
    draft.createdById = session.userId();
    draft.customerId = body.integerOrNull("customer_id");
    draft.total = centsFrom(body.number("total"));
    // payment_condition is read through the reader, but its value is discarded and never stored.
    body.integer("payment_condition");
    draft.subtotal = centsFrom(body.number("subtotal"));
    draft.discount = centsFrom(body.number("discount"));
    draft.cashierId = body.integer("cashier_id");
    draft.salesmanId = body.integer("salesman_id");
    for (const BodyReader &item : body.objects("sale_items"))
        draft.lines.append(saleLine(item));
    for (const BodyReader &payment : body.objects("sale_payments"))
        draft.payments.append(salePayment(payment));
    // The creation time comes from the request context, not from the body.
    draft.createdAt = context.now;

    const std::optional<QJsonObject> cashier = context.state.find(u"cashiers"_s, draft.cashierId);
    // A cashier counts as open only while its "closed_at" is null. A cashier of another unit gets
    // the same 422 as an unknown one.
    if (!cashier || cashier->value("unit_id"_L1).toInteger() != draft.unitId ||
        !cashier->value("closed_at"_L1).isNull())
        refuse(422, u"O caixa %1 não está aberto nesta unidade."_s.arg(draft.cashierId));
    const std::optional<QJsonObject> salesman = context.state.find(u"users"_s, draft.salesmanId);
    if (!salesman || !salesman->value("company_ids"_L1).toArray().contains(draft.unitId))
        refuse(422, u"O profissional %1 não atende nesta unidade."_s.arg(draft.salesmanId));
    if (draft.lines.isEmpty())
        refuse(422, u"A venda precisa de ao menos um item."_s);
    // A sale of courtesies costs nothing and is paid with nothing.
    if (draft.payments.isEmpty() && draft.total > 0)
        refuse(422, u"A venda precisa de ao menos um pagamento."_s);

    // recordSale further checks the customer, each catalogue item and each payment method, and may
    // still refuse with 422.
    const QJsonObject sale = recordSale(context.state, draft);
    return Reply::of(201, QJsonObject{{"messages"_L1, u"Venda registrada."_s},
                                      {"content"_L1, renderSale(context.state, sale)}});
}

// reason_for_cancel must be present in the query, though an empty value is accepted. cancelSale
// refuses a sale that is already canceled.
Reply cancel(Context &context)
{
    const std::optional<QString> reason = context.request.queryValue(u"reason_for_cancel"_s);
    if (!reason)
        refuse(400, u"O parâmetro \"reason_for_cancel\" é obrigatório."_s);
    const QJsonObject sale = cancelSale(context.state, unitSale(context, context.id()),
                                        context.signedIn().userId(), *reason, context.now);
    return Reply::of(200, QJsonObject{{"messages"_L1, u"Venda cancelada."_s},
                                      {"content"_L1, renderSale(context.state, sale)}});
}

// Records fiscal document data sent by the client for a sale named in the body, not the path. Each
// of the four text fields may be null, which clears it. Unlike sendDanfe, it does not look at the
// sale's status or at data already stored, and overwrites whatever is there.
Reply cfeIssue(Context &context)
{
    const BodyReader body(context.request.body);
    QJsonObject sale = unitSale(context, body.integer("sale_id"));
    const std::optional<QString> accessKey = body.textOrNull("access_key");
    const std::optional<QString> xml = body.textOrNull("authorization_xml");
    const std::optional<QString> number = body.textOrNull("invoice_number");
    const std::optional<QString> serie = body.textOrNull("invoice_serie");
    // A missing emission time arrives as the text "null".
    const QString emissionText = body.text("emission_at");
    QJsonValue emission = QJsonValue::Null;
    if (emissionText != "null"_L1) {
        const std::optional<QDateTime> moment = clientDateTime(emissionText);
        if (!moment)
            refuse(400, u"O campo \"emission_at\" não é uma data válida."_s);
        // Keeps the same instant but writes it at the local UTC offset with milliseconds. For
        // example, 12:00Z on a machine at -03:00 is stored as 09:00:00.000-03:00.
        emission = moment->toOffsetFromUtc(moment->toLocalTime().offsetFromUtc())
                       .toString(Qt::ISODateWithMs);
    }
    const auto textValue = [](const std::optional<QString> &text) {
        return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
    };
    sale.insert("access_key"_L1, textValue(accessKey));
    sale.insert("authorization_xml"_L1, textValue(xml));
    sale.insert("invoice_number"_L1, textValue(number));
    sale.insert("invoice_serie"_L1, textValue(serie));
    sale.insert("emission_at"_L1, emission);
    context.state.put(u"sales"_s, sale);
    return Reply::of(
        200, QJsonObject{{"content"_L1, QJsonObject{{"result"_L1, u"success"_s},
                                                    {"sale_id"_L1, sale.value("id"_L1)},
                                                    {"access_key"_L1, textValue(accessKey)}}}});
}

// Issues an NFC-e for a sale of the signed-in unit. It is refused for units whose company state is
// SP, for canceled sales, and for sales that already hold a string authorization_xml. The invoice
// number comes from the nfce_numbers counter, and the authorization's fields are written onto the
// sale and echoed back.
Reply sendDanfe(Context &context)
{
    QJsonObject sale = unitSale(context, context.id());
    const QJsonObject company = context.signedIn().company;
    if (company.value("state"_L1).toString() == "SP"_L1)
        refuse(422, u"Unidades de SP emitem o CF-e pelo SAT, não a NFC-e."_s);
    if (sale.value("status"_L1).toString() == "CANCELED"_L1)
        refuse(422, u"Uma venda cancelada não pode ser emitida."_s);
    if (sale.value("authorization_xml"_L1).isString())
        refuse(422, u"A NFC-e desta venda já foi emitida."_s);
    const qint64 number = context.state.nextId(u"nfce_numbers"_s);
    const NfceAuthorization nfce = authorizeNfce(context.state, company, sale, number, context.now);
    sale.insert("access_key"_L1, nfce.accessKey);
    sale.insert("authorization_xml"_L1, nfce.xml);
    sale.insert("invoice_number"_L1, nfce.number);
    sale.insert("invoice_serie"_L1, nfce.serie);
    sale.insert("emission_at"_L1, nfce.emissionAt);
    context.state.put(u"sales"_s, sale);
    return Reply::of(200, QJsonObject{{"message"_L1, u"NFC-e autorizada."_s},
                                      {"authorization_xml"_L1, nfce.xml},
                                      {"invoice_number"_L1, nfce.number},
                                      {"invoice_serie"_L1, nfce.serie},
                                      {"emission_at"_L1, nfce.emissionAt},
                                      {"access_key"_L1, nfce.accessKey}});
}

} // namespace

// Every route here requires a signed-in session. The {id} segments are what context.id() reads in
// the handlers.
void addCatalogueSalesRoutes(Router &router)
{
    const auto get = [&router](const char *path, auto handler) {
        router.add({"GET", QString::fromLatin1(path), "messages"_L1, Access::SignedIn, handler});
    };
    get("/cms/v1/products/list", products);
    get("/cms/v1/services/list", services);
    get("/cms/v1/users/list", users);
    get("/cms/v1/payment_methods/list", paymentMethods);
    get("/cms/v1/payment_method_flags/list", cardBrands);
    get("/cms/v1/sales/list", salesList);
    get("/cms/v1/sales/{id}", saleById);
    router.add({"POST", u"/cms/v1/pos"_s, "messages"_L1, Access::SignedIn, postSale});
    router.add({"PUT", u"/cms/v1/pos/cfe_issue"_s, "messages"_L1, Access::SignedIn, cfeIssue});
    router.add({"DELETE", u"/cms/v1/pos/{id}"_s, "messages"_L1, Access::SignedIn, cancel});
    // This route names "message" rather than "messages", matching the singular key that
    // sendDanfe's reply uses.
    router.add({"POST", u"/sales/{id}/send_danfe"_s, "message"_L1, Access::SignedIn, sendDanfe});
}

} // namespace pdv::devbackend
