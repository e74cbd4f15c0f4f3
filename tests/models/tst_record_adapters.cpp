/*
 * Checks that each record model the app keeps survives a write to the store file and a read
 * through a fresh store layer, and that the file's bytes have the expected shape. Builder
 * functions fill each model fully, leave it default or set zero values. roundTrip pairs one
 * written model with the field-by-field compare for its type in a Case. Tests write through
 * writeAndClose and read through readBack, each with its own StoreLayer set up by
 * registerRecordAdapters, in a temporary directory that init renews before every run. Byte-level
 * tests read the raw file and step through its frame by hand.
 */
#include "app/models/adapters/record_adapters.h"
#include "app/models/appoitment_model.h"
#include "app/models/cashier.h"
#include "app/models/channel.h"
#include "app/models/check_cashier.h"
#include "app/models/company.h"
#include "app/models/credit.h"
#include "app/models/entries.h"
#include "app/models/entries_cashier.h"
#include "app/models/item_per_professional.h"
#include "app/models/mymaterial.h"
#include "app/models/payment.h"
#include "app/models/position_cashier.h"
#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/sale.h"
#include "app/models/sale_per_professional.h"
#include "app/models/service.h"
#include "app/models/show_cashier.h"
#include "services/security/value_sealer.h"
#include "services/storage/store_error.h"
#include "services/storage/store_layer.h"
#include "support/store_check.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <array>
#include <bit>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;
using storage::RecordAdapter;
using storage::Store;
using storage::StoreError;
using storage::StoreLayer;
using storage::StoreList;
using storage::StoreRecord;
using storage::StoreValue;

namespace {

// The record marker is one byte; the 32 numbers below it are the plain kinds of value.
constexpr int highestRecordType = 223;
// Marker byte of a list value. The product-list test reads it followed by a four-byte
// little-endian element count, five bytes in all.
constexpr quint8 listKind = 10;
// A record's marker byte is this plus its type id. Type 8 is written as 40, and the highest type,
// 223, as 32 + 223 = 255, the largest byte.
constexpr quint8 firstRecordKind = 32;

// Parses with Qt::ISODateWithMs, so a text ending in Z gives a UTC time and one without an offset
// gives local time. An unparsable text stops the whole run rather than putting a null date-time
// into a fixture.
QDateTime at(const char *iso)
{
    const QDateTime dateTime = QDateTime::fromString(QLatin1String(iso), Qt::ISODateWithMs);
    if (!dateTime.isValid())
        qFatal("Bad date-time in a test record: %s", iso);
    return dateTime;
}

// Aborts the run on malformed JSON, so a typo in a fixture cannot become an empty document that
// still compares equal to itself.
QJsonDocument parsed(const char *json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("Bad JSON in a test record: %s", json);
    return document;
}

// A document whose top level is not an array yields an empty array here.
QJsonArray array(const char *json)
{
    return parsed(json).array();
}

// Each element is converted with toObject, so an element that is not an object becomes an empty
// object.
QList<QJsonObject> maps(const char *json)
{
    QList<QJsonObject> result;
    for (const QJsonValue &element : array(json))
        result.append(element.toObject());
    return result;
}

// Equality as the store must keep it: a real number to its last bit (the sign of a zero
// included), a date-time as the same instant, still in UTC or still in local time.
bool equal(double readBack, double written)
{
    // Comparing bit patterns makes 0.0 and -0.0 differ, while == would call them equal. It also
    // shows any last-bit change, e.g. 0.1 + 0.2 read back as 0.3.
    return std::bit_cast<quint64>(readBack) == std::bit_cast<quint64>(written);
}

bool equal(const QDateTime &readBack, const QDateTime &written)
{
    // Both the instant and the time spec must match. Under the TZ set in initTestCase, 08:00 local
    // and 11:00 UTC are one instant, but they still count as changed.
    return readBack.toMSecsSinceEpoch() == written.toMSecsSinceEpoch() &&
           readBack.timeSpec() == written.timeSpec();
}

// Fallback for every other field type. The non-template overloads above are preferred for double
// and QDateTime.
template <class T> bool equal(const T &readBack, const T &written)
{
    return readBack == written;
}

template <class T> bool equal(const std::optional<T> &readBack, const std::optional<T> &written)
{
    // Two empties are equal, and one empty with one set is not. Two set values go through the
    // overloads above, so an optional<double> also compares by bits.
    return readBack.has_value() == written.has_value() && (!readBack || equal(*readBack, *written));
}

QString shown(qint64 value)
{
    return QString::number(value);
}

QString shown(double value)
{
    // Seventeen significant digits tell every double apart, so 0.1 + 0.2 shows as
    // 0.30000000000000004 rather than 0.3.
    return QString::number(value, 'g', 17);
}

QString shown(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

QString shown(const QString &value)
{
    // The quotes make an empty text read as two quote marks, which stays distinct from the
    // "(empty)" shown for an unset optional.
    return u"\"%1\""_s.arg(value);
}

// An ISO text ends in Z for UTC only, so it also shows whether the time is local.
QString shown(const QDateTime &value)
{
    return value.toString(Qt::ISODateWithMs);
}

QString shown(const QJsonArray &value)
{
    return QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact));
}

QString shown(const QJsonObject &value)
{
    return QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact));
}

QString shown(const QJsonValue &value)
{
    // A QJsonDocument holds only an array or an object, so a bare value is shown inside a
    // one-element array: 3 shows as [3].
    return shown(QJsonArray{value});
}

QString shown(const QList<QJsonObject> &value)
{
    QJsonArray elements;
    for (const QJsonObject &element : value)
        elements.append(element);
    return shown(elements);
}

template <class T> QString shown(const std::optional<T> &value)
{
    return value ? shown(*value) : u"(empty)"_s;
}

// Reports every field that came back changed, by its name.
template <class T> void same(const T &readBack, const T &written, const char *field)
{
    // QTest::qFail records the failure without leaving the calling test function, so one compare
    // reports every changed field instead of stopping at the first. File and line point here; the
    // field name tells which check failed.
    if (!equal(readBack, written)) {
        const QString message = u"%1 came back as %2, written as %3"_s.arg(
            QLatin1String(field), shown(readBack), shown(written));
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    }
}

// Used inside the comparisons below, which name the record read back readBack, the record
// written written and a new record (the defaults) unstored.
#define SAME_FIELD(field) same(readBack.field, written.field, #field)
// The counterpart named unstored is a default-constructed model. A field the store drops must come
// back as that default, even when the written record set it.
#define UNSTORED_FIELD(field) same(readBack.field, unstored.field, #field " (not stored)")

// Every Company field is kept. The secrets are sealed in the file, as
// unitSecretsReachTheFileOnlySealed checks, yet must still read back exactly as written.
void compare(const Company &readBack, const Company &written)
{
    SAME_FIELD(id);
    SAME_FIELD(envId);
    SAME_FIELD(cscId);
    SAME_FIELD(name);
    SAME_FIELD(satSignAc);
    SAME_FIELD(federalTaxId);
    SAME_FIELD(stateTaxId);
    SAME_FIELD(printerModel);
    SAME_FIELD(state);
    SAME_FIELD(cscToken);
    SAME_FIELD(satActivationCode);
    SAME_FIELD(satModel);
    SAME_FIELD(nfeActivated);
    SAME_FIELD(autoIssue);
}

void compare(const Product &readBack, const Product &written)
{
    // captureWeightOnScale is the one Product field not kept. fullProduct sets it to true, and it
    // must read back as the default.
    const Product unstored;
    SAME_FIELD(id);
    SAME_FIELD(originId);
    SAME_FIELD(available);
    SAME_FIELD(name);
    SAME_FIELD(amount);
    SAME_FIELD(photos);
    SAME_FIELD(cfop);
    SAME_FIELD(ncmId);
    SAME_FIELD(csosnId);
    SAME_FIELD(pisId);
    SAME_FIELD(cofinsId);
    SAME_FIELD(unitId);
    UNSTORED_FIELD(captureWeightOnScale);
}

void compare(const Service &readBack, const Service &written)
{
    SAME_FIELD(id);
    SAME_FIELD(available);
    SAME_FIELD(courtesyId);
    SAME_FIELD(name);
    SAME_FIELD(amount);
    SAME_FIELD(originId);
    SAME_FIELD(photoUrl);
    SAME_FIELD(cfop);
    SAME_FIELD(ncm);
    SAME_FIELD(csosnId);
    SAME_FIELD(pisId);
    SAME_FIELD(cofinsId);
    SAME_FIELD(measurementId);
}

void compare(const Professional &readBack, const Professional &written)
{
    SAME_FIELD(id);
    SAME_FIELD(name);
    SAME_FIELD(profile);
    SAME_FIELD(avatarUrl);
    SAME_FIELD(email);
    SAME_FIELD(username);
}

void compare(const Mymaterial &readBack, const Mymaterial &written)
{
    SAME_FIELD(id);
    SAME_FIELD(available);
    SAME_FIELD(minimumQuantity);
    SAME_FIELD(name);
}

void compare(const Cashier &readBack, const Cashier &written)
{
    SAME_FIELD(id);
    SAME_FIELD(createdAt);
    SAME_FIELD(updatedAt);
    SAME_FIELD(startAmount);
    SAME_FIELD(totalAmount);
    SAME_FIELD(openedByName);
    SAME_FIELD(closedByName);
    SAME_FIELD(endAmount);
}

void compare(const Channel &readBack, const Channel &written)
{
    SAME_FIELD(id);
    SAME_FIELD(name);
}

void compare(const Payment &readBack, const Payment &written)
{
    SAME_FIELD(id);
    SAME_FIELD(name);
}

void compare(const Credit &readBack, const Credit &written)
{
    SAME_FIELD(id);
    SAME_FIELD(name);
    SAME_FIELD(imageUrl);
}

void compare(const CheckCashier &readBack, const CheckCashier &written)
{
    SAME_FIELD(id);
    SAME_FIELD(createdAt);
    SAME_FIELD(startAmount);
}

void compare(const PositionCashier &readBack, const PositionCashier &written)
{
    // Eight PositionCashier fields are kept. Deposit, note, the three timestamps and closing are
    // set in fullPosition but must come back as defaults.
    const PositionCashier unstored;
    SAME_FIELD(id);
    SAME_FIELD(outgoing);
    SAME_FIELD(pickup);
    SAME_FIELD(complement);
    SAME_FIELD(startAmount);
    SAME_FIELD(openedBy);
    SAME_FIELD(total);
    SAME_FIELD(endAmount);
    SAME_FIELD(payments);
    UNSTORED_FIELD(deposit);
    UNSTORED_FIELD(note);
    UNSTORED_FIELD(createdAt);
    UNSTORED_FIELD(updatedAt);
    UNSTORED_FIELD(closedAt);
    UNSTORED_FIELD(closing);
}

void compare(const ShowCashier &readBack, const ShowCashier &written)
{
    // The default is built from an empty initializer, the same way the "register summary, empty"
    // case builds it. Only the two timestamps are not kept.
    const ShowCashier unstored({});
    SAME_FIELD(debits);
    SAME_FIELD(complements);
    SAME_FIELD(pickups);
    SAME_FIELD(cashier);
    SAME_FIELD(payments);
    UNSTORED_FIELD(createdAt);
    UNSTORED_FIELD(updatedAt);
}

void compare(const EntriesCashier &readBack, const EntriesCashier &written)
{
    SAME_FIELD(id);
    SAME_FIELD(saleId);
    SAME_FIELD(category);
    SAME_FIELD(paymentMethod);
    SAME_FIELD(charged);
    SAME_FIELD(description);
    SAME_FIELD(operation);
    SAME_FIELD(amount);
    SAME_FIELD(isSale);
    SAME_FIELD(canDelete);
    SAME_FIELD(createdAt);
}

void compare(const Entries &readBack, const Entries &written)
{
    // createdBy is the only Entries field not kept. fullEntry sets it to a JSON object, which must
    // read back as the default.
    const Entries unstored;
    SAME_FIELD(id);
    SAME_FIELD(unitId);
    SAME_FIELD(categoryId);
    SAME_FIELD(createdById);
    SAME_FIELD(cashierId);
    SAME_FIELD(paymentMetodId);
    SAME_FIELD(relatableId);
    SAME_FIELD(amount);
    SAME_FIELD(description);
    SAME_FIELD(status);
    SAME_FIELD(relatableType);
    SAME_FIELD(operation);
    SAME_FIELD(paymentMethodName);
    SAME_FIELD(createdByName);
    SAME_FIELD(createdAt);
    SAME_FIELD(updatedAt);
    SAME_FIELD(dueDate);
    SAME_FIELD(deletedAt);
    UNSTORED_FIELD(createdBy);
}

void compare(const Sale &readBack, const Sale &written)
{
    // Sale keeps six fields. salePayments must read back empty, since a sale with payments is
    // refused at write (aSaleWithPaymentsIsNotWritten). saleItems, given one line in fullSale,
    // must come back with none.
    const Sale unstored;
    SAME_FIELD(id);
    SAME_FIELD(customer);
    SAME_FIELD(createdAt);
    SAME_FIELD(total);
    SAME_FIELD(discount);
    SAME_FIELD(professionalName);
    QVERIFY2(readBack.salePayments.isEmpty(), "salePayments came back with payments");
    UNSTORED_FIELD(createdById);
    UNSTORED_FIELD(customerId);
    UNSTORED_FIELD(canceledById);
    UNSTORED_FIELD(cashierId);
    UNSTORED_FIELD(emissionAt);
    UNSTORED_FIELD(outAt);
    UNSTORED_FIELD(status);
    UNSTORED_FIELD(customerFederalTaxId);
    UNSTORED_FIELD(authorizationXml);
    UNSTORED_FIELD(invoiceNumber);
    UNSTORED_FIELD(invoiceSerie);
    UNSTORED_FIELD(accessKey);
    UNSTORED_FIELD(reasonForCancel);
    UNSTORED_FIELD(cancelXml);
    UNSTORED_FIELD(subtotal);
    UNSTORED_FIELD(salesman);
    QVERIFY2(readBack.saleItems.isEmpty(), "saleItems (not stored) came back with lines");
}

void compare(const AppoitmentModel &readBack, const AppoitmentModel &written)
{
    // Every appointment field is kept, including the date texts, which compare as plain strings
    // rather than as date-times.
    SAME_FIELD(id);
    SAME_FIELD(customerId);
    SAME_FIELD(professionalId);
    SAME_FIELD(serviceId);
    SAME_FIELD(createdById);
    SAME_FIELD(updatedById);
    SAME_FIELD(note);
    SAME_FIELD(status);
    SAME_FIELD(startedAt);
    SAME_FIELD(endedAt);
    SAME_FIELD(deletedAt);
    SAME_FIELD(customerFederalTaxId);
    SAME_FIELD(customerName);
    SAME_FIELD(customerPhone);
    SAME_FIELD(customerEmail);
    SAME_FIELD(userName);
    SAME_FIELD(changesToText);
    SAME_FIELD(createdAt);
}

void compare(const SalePerProfessional &readBack, const SalePerProfessional &written)
{
    // Every field is kept; the two extreme doubles in fullSalesRow are compared bit for bit.
    SAME_FIELD(salesCount);
    SAME_FIELD(servicesTotal);
    SAME_FIELD(productsTotal);
    SAME_FIELD(productsServicesTotal);
    SAME_FIELD(professionalName);
    SAME_FIELD(payments);
}

void compare(const ItemPerProfessional &readBack, const ItemPerProfessional &written)
{
    // The three JSON arrays are compared with ==, so element types and order must survive, not
    // only values.
    SAME_FIELD(total);
    SAME_FIELD(professionals);
    SAME_FIELD(items);
    SAME_FIELD(professionalsTotal);
}

#undef SAME_FIELD
#undef UNSTORED_FIELD

Company fullCompany()
{
    Company company;
    // 2^53 − 1 = 9007199254740991, the largest integer a double holds exactly along with all
    // integers below it.
    company.id = (qint64(1) << 53) - 1;
    company.envId = 2;
    // A negative id checks that the sign survives in an integer field.
    company.cscId = -17;
    company.name = u"Salão Aurora Ltda."_s;
    company.satSignAc = u"SGR-SAT assinatura ÁÉÍ 0123456789"_s;
    company.federalTaxId = u"12345678000190"_s;
    company.stateTaxId = u"110042490114"_s;
    company.printerModel = u"Térmica 80 mm"_s;
    company.state = u"SP"_s;
    company.cscToken = u"CSC-token-7f3a9c"_s;
    company.satActivationCode = u"ativação-246810"_s;
    company.satModel = u"libsat-modelo-b"_s;
    company.nfeActivated = true;
    // False must stay apart from empty: empty neither issues nor offers the issue.
    company.autoIssue = false;
    return company;
}

Product fullProduct()
{
    Product product;
    product.id = 4711;
    product.originId = 2;
    // 0.1 + 0.2 is 0.30000000000000004, whose last bits show any rounding on the way through the
    // file.
    product.available = 0.1 + 0.2;
    // Set to true although the store does not keep it, so compare can prove it comes back as the
    // default.
    product.captureWeightOnScale = true;
    product.name = u"Pomada modeladora 120 g"_s;
    product.amount = u"39.90"_s;
    product.photos = u"https://cdn.example.com/p/4711.jpg"_s;
    product.cfop = u"5102"_s;
    product.ncmId = u"33059000"_s;
    product.csosnId = u"102"_s;
    product.pisId = u"49"_s;
    product.cofinsId = u"99"_s;
    product.unitId = u"UN"_s;
    return product;
}

Service fullService()
{
    Service service;
    service.id = 808;
    service.available = 3;
    service.courtesyId = 11;
    service.name = u"Corte e escova"_s;
    service.amount = u"85.00"_s;
    service.originId = u"0"_s;
    service.photoUrl = u"https://cdn.example.com/s/808.png"_s;
    service.cfop = u"5933"_s;
    service.ncm = u"00000000"_s;
    service.csosnId = u"400"_s;
    service.pisId = u"07"_s;
    service.cofinsId = u"08"_s;
    service.measurementId = u"SV"_s;
    return service;
}

Professional fullProfessional()
{
    Professional professional;
    professional.id = 31;
    professional.name = u"Joana Ribeiro"_s;
    professional.profile = u"PROFESSIONAL"_s;
    professional.avatarUrl = u"https://cdn.example.com/u/31.jpg"_s;
    professional.email = u"joana@example.com"_s;
    professional.username = u"joana.r"_s;
    return professional;
}

Mymaterial fullMaterial()
{
    Mymaterial material;
    material.id = 52;
    // A negative stock value checks the sign on a material count.
    material.available = -4;
    material.minimumQuantity = 10;
    material.name = u"Luvas descartáveis"_s;
    return material;
}

Cashier fullCashier()
{
    Cashier cashier;
    cashier.id = 9001;
    // A local time followed by a UTC one puts both time specs through the same record.
    cashier.createdAt = at("2024-03-09T08:01:02.345");
    cashier.updatedAt = at("2024-03-09T21:59:58.999Z");
    cashier.startAmount = u"100.00"_s;
    cashier.totalAmount = u"1534.20"_s;
    cashier.openedByName = u"Carlos Lima"_s;
    cashier.closedByName = u"Ana Prado"_s;
    cashier.endAmount = u"1634.20"_s;
    return cashier;
}

Channel fullChannel()
{
    Channel channel;
    channel.id = 4;
    channel.name = u"Indicação"_s;
    return channel;
}

Payment fullPayment()
{
    Payment payment;
    payment.id = 6;
    payment.name = u"Cartão de débito"_s;
    return payment;
}

Credit fullCredit()
{
    Credit credit;
    credit.id = 12;
    credit.name = u"Bandeira A"_s;
    credit.imageUrl = u"https://cdn.example.com/c/12.svg"_s;
    return credit;
}

CheckCashier fullCheck()
{
    CheckCashier check;
    // An id of -1 and a time one millisecond before the epoch (-1 ms since it) put negative
    // numbers through both fields.
    check.id = -1;
    check.createdAt = at("1969-12-31T23:59:59.001Z");
    check.startAmount = u"50.00"_s;
    return check;
}

PositionCashier fullPosition()
{
    PositionCashier position;
    position.id = 77;
    position.outgoing = u"12.30"_s;
    position.pickup = u"200.00"_s;
    position.complement = u"25.00"_s;
    position.startAmount = u"100.00"_s;
    position.openedBy = u"Carlos Lima"_s;
    position.total = u"980.40"_s;
    position.endAmount = u"893.10"_s;
    position.deposit = u"40.00"_s;
    position.note = u"Sobra de troco"_s;
    position.createdAt = u"2024-03-09T08:00:00.000"_s;
    position.updatedAt = u"2024-03-09T18:00:00.000"_s;
    position.closedAt = u"2024-03-09T19:00:00.000"_s;
    position.closing = u"880.00"_s;
    // Totals given both as text and as a number, plus null, false, nested arrays and objects: the
    // maps must keep every JSON type as written.
    position.payments = maps(R"([{"name": "Dinheiro", "total": "500.00"},
        {"name": "Pix", "total": 480.4, "count": 7, "nsu": null, "tef": false,
         "parts": [1, "dois", 3.25, {"fee": -0.5}]}])");
    return position;
}

ShowCashier fullSummary()
{
    ShowCashier summary({
        .cashier = maps(R"([{"id": 77, "opened_by": "Carlos Lima"}, {"id": 78}])"),
        .complements = u"25.00"_s,
        .debits = u"12.30"_s,
        .payments = maps(R"([{"name": "Crédito", "total": "310.00", "brands": ["A", "B"]}])"),
        .pickups = u"200.00"_s,
    });
    // The timestamps are set outside the initializer; compare expects them back as defaults.
    summary.createdAt = u"2024-03-09T08:00:00.000"_s;
    summary.updatedAt = u"2024-03-09T19:00:00.000"_s;
    return summary;
}

EntriesCashier fullLine()
{
    EntriesCashier line;
    line.id = 5001;
    line.saleId = 88001;
    line.category = u"Vendas"_s;
    line.paymentMethod = u"Pix"_s;
    line.charged = u"Ana Prado"_s;
    line.description = u"Venda nº 88001"_s;
    line.operation = u"C"_s;
    line.amount = u"150.75"_s;
    line.isSale = true;
    line.canDelete = false;
    // A UTC time with a quarter second checks that milliseconds survive.
    line.createdAt = at("2024-03-09T10:15:00.250Z");
    return line;
}

Entries fullEntry()
{
    Entries entry;
    entry.id = 7001;
    entry.unitId = 101;
    entry.categoryId = 14;
    entry.createdById = 31;
    entry.cashierId = 9001;
    entry.paymentMetodId = 6;
    entry.relatableId = 88001;
    // A negative amount with four decimals, compared by bits.
    entry.amount = -1234.5678;
    entry.description = u"Compra de material"_s;
    entry.status = u"PAID"_s;
    entry.relatableType = u"Sale"_s;
    entry.operation = u"D"_s;
    entry.paymentMethodName = u"NDA"_s;
    entry.createdByName = u"Joana Ribeiro"_s;
    // Local and UTC times alternate, and deletedAt lies far in the future, so each date field is
    // checked with both specs.
    entry.createdAt = at("2024-03-09T11:00:00.001");
    entry.updatedAt = at("2024-03-09T11:30:00.002Z");
    entry.dueDate = at("2024-04-01T00:00:00.000");
    entry.deletedAt = at("2099-12-31T23:59:59.999Z");
    // createdBy is not kept; giving it a value makes a dropped field distinguishable from one
    // merely left empty.
    entry.createdBy = QJsonObject{{"id"_L1, 31}, {"name"_L1, "Joana Ribeiro"_L1}};
    return entry;
}

Sale fullSale()
{
    // This line goes into saleItems, which is not kept, so compare expects none back.
    SaleItem item;
    item.id = 1;
    item.itemName = u"Corte e escova"_s;
    item.amount = 85.0;
    item.qty = 1.0;

    Sale sale;
    sale.id = 88001;
    // The fields that compare(Sale) checks with UNSTORED_FIELD are given non-default values, so
    // that losing them on write is what the test expects to see.
    sale.createdById = 31;
    sale.customerId = 640;
    sale.canceledById = 32;
    sale.cashierId = 9001;
    sale.createdAt = at("2024-03-09T10:14:59.750");
    sale.emissionAt = at("2024-03-09T10:15:30.000Z");
    sale.outAt = at("2024-03-09T12:00:00.000");
    sale.status = u"CANCELED"_s;
    sale.customer = u"Maria Souza"_s;
    sale.customerFederalTaxId = u"12345678909"_s;
    sale.professionalName = u"Joana Ribeiro"_s;
    sale.authorizationXml = u"<CFe/>"_s;
    sale.invoiceNumber = u"000123"_s;
    sale.invoiceSerie = u"1"_s;
    sale.accessKey = u"CFe35240312345678000190590000000011230001234567"_s;
    sale.reasonForCancel = u"Cliente desistiu"_s;
    sale.cancelXml = u"<CFeCanc/>"_s;
    sale.total = 150.75;
    sale.subtotal = 160.0;
    sale.discount = 9.25;
    sale.saleItems = {item};
    sale.salesman = QJsonObject{{"name"_L1, "Joana Ribeiro"_L1}};
    return sale;
}

AppoitmentModel fullAppointment()
{
    AppoitmentModel appointment;
    appointment.id = 3101;
    appointment.customerId = 640;
    appointment.professionalId = 31;
    appointment.serviceId = 808;
    appointment.createdById = 32;
    appointment.updatedById = 33;
    appointment.note = u"Prefere horário cedo"_s;
    appointment.status = u"CONFIRMED"_s;
    appointment.startedAt = u"2024-03-10T09:00:00.000Z"_s;
    appointment.endedAt = u"2024-03-10T10:00:00.000Z"_s;
    appointment.deletedAt = u"2024-03-11T00:00:00.000Z"_s;
    appointment.customerFederalTaxId = u"98765432100"_s;
    appointment.customerName = u"Maria Souza"_s;
    appointment.customerPhone = u"+55 11 91234-5678"_s;
    appointment.customerEmail = u"maria@example.com"_s;
    appointment.userName = u"Ana Prado"_s;
    appointment.changesToText = u"<p>Status: <b>CONFIRMED</b></p>"_s;
    appointment.createdAt = at("2024-03-01T16:20:00.500Z");
    return appointment;
}

SalePerProfessional fullSalesRow()
{
    SalePerProfessional row;
    row.salesCount = 42;
    // 5e-324 is the smallest positive subnormal double and 1.7976931348623157e308 the largest
    // finite one; 2750.125 is exact in binary.
    row.servicesTotal = 5e-324;
    row.productsTotal = 1.7976931348623157e308;
    row.productsServicesTotal = 2750.125;
    row.professionalName = u"Joana Ribeiro"_s;
    // Integer and real totals sit side by side; the array must keep each number as written.
    row.payments = array(R"([{"name": "Pix", "total": 1200.5}, {"name": "Dinheiro", "total": 3}])");
    return row;
}

ItemPerProfessional fullItemsReport()
{
    ItemPerProfessional report;
    report.total = 19;
    // Elements of every JSON type, including null and nested arrays, check that these fields hold
    // any array, not only arrays of objects.
    report.professionals = array(R"([{"id": 31, "name": "Joana Ribeiro"}, "Ana", 2, null])");
    report.items = array(R"([[1, 2.5], {"service": "Corte", "qty": 4, "paid": true}])");
    report.professionalsTotal = array(R"([1250.75, -3, "0.00", false])");
    return report;
}

// Zero, false and the empty text are values, not empty fields: none may come back empty or as
// the field's default.
Company zeroCompany()
{
    // Every optional field is set, to zero, false or an empty text, so each must come back set,
    // not empty.
    Company company;
    company.id = 0;
    company.envId = 0;
    company.cscId = 0;
    // Pointers to members set the nine std::optional<QString> fields in one loop.
    for (std::optional<QString> Company::*text :
         {&Company::name, &Company::satSignAc, &Company::federalTaxId, &Company::stateTaxId,
          &Company::printerModel, &Company::state, &Company::cscToken, &Company::satActivationCode,
          &Company::satModel})
        company.*text = u""_s;
    company.nfeActivated = false;
    company.autoIssue = false;
    return company;
}

Product zeroProduct()
{
    Product product;
    product.id = 0;
    product.originId = 0;
    // -0.0 differs from 0.0 only in the sign bit, which equal(double) checks.
    product.available = -0.0;
    for (std::optional<QString> Product::*text :
         {&Product::name, &Product::amount, &Product::photos, &Product::cfop, &Product::ncmId,
          &Product::csosnId, &Product::pisId, &Product::cofinsId, &Product::unitId})
        product.*text = u""_s;
    return product;
}

PositionCashier zeroPosition()
{
    PositionCashier position;
    position.id = 0;
    // Empty texts, not unset ones: each must read back as a set, empty string.
    position.outgoing = u""_s;
    position.pickup = u""_s;
    position.complement = u""_s;
    position.startAmount = u""_s;
    position.openedBy = u""_s;
    position.total = u""_s;
    position.endAmount = u""_s;
    // One empty object, so a list whose only element is an empty map is also checked.
    position.payments = {QJsonObject()};
    return position;
}

EntriesCashier zeroLine()
{
    EntriesCashier line;
    line.id = 0;
    line.saleId = 0;
    line.category = u""_s;
    line.paymentMethod = u""_s;
    line.charged = u""_s;
    line.description = u""_s;
    line.operation = u""_s;
    line.amount = u""_s;
    // Both flags false, so a false field must not turn into an unset one.
    line.isSale = false;
    line.canDelete = false;
    return line;
}

// make builds a new value on each call, so a list test can hold two separate copies of the same
// record. check takes what was read back and reports through QTest.
struct Case
{
    const char *name;
    std::function<StoreValue()> make;
    std::function<void(const StoreValue &)> check;
};

template <class Model> Case roundTrip(const char *name, const Model &written)
{
    // written is captured by value in both lambdas, so the Case outlives the builder's temporary.
    // check stops early if the value is not a record or holds another model; otherwise it compares
    // field by field.
    return {name, [written] { return StoreValue(StoreRecord::of(written)); },
            [written](const StoreValue &value) {
                const StoreRecord *record = value.get<StoreRecord>();
                QVERIFY2(record, "the value read back is not a record");
                const Model *readBack = record->as<Model>();
                QVERIFY2(readBack, "the record read back is of another model");
                compare(*readBack, written);
            }};
}

std::vector<Case> roundTripCases()
{
    // Each name becomes a data-row name. Models with builders for all three appear as full, empty
    // (default) and zero-value cases; the rest appear as full, and some also as empty.
    return {
        roundTrip("unit", fullCompany()),
        roundTrip("unit, empty", Company()),
        roundTrip("unit, zero values", zeroCompany()),
        roundTrip("product", fullProduct()),
        roundTrip("product, empty", Product()),
        roundTrip("product, zero values", zeroProduct()),
        roundTrip("service", fullService()),
        roundTrip("staff member", fullProfessional()),
        roundTrip("material", fullMaterial()),
        roundTrip("register", fullCashier()),
        roundTrip("channel", fullChannel()),
        roundTrip("payment method", fullPayment()),
        roundTrip("card brand", fullCredit()),
        roundTrip("open-register check", fullCheck()),
        roundTrip("register position", fullPosition()),
        roundTrip("register position, empty", PositionCashier()),
        roundTrip("register position, zero values", zeroPosition()),
        roundTrip("register summary", fullSummary()),
        roundTrip("register summary, empty", ShowCashier({})),
        roundTrip("register line", fullLine()),
        roundTrip("register line, empty", EntriesCashier()),
        roundTrip("register line, zero values", zeroLine()),
        roundTrip("finance entry", fullEntry()),
        roundTrip("finance entry, empty", Entries()),
        roundTrip("sale", fullSale()),
        roundTrip("sale, empty", Sale()),
        roundTrip("appointment", fullAppointment()),
        roundTrip("appointment, empty", AppoitmentModel()),
        roundTrip("sales per professional", fullSalesRow()),
        roundTrip("sales per professional, empty", SalePerProfessional()),
        roundTrip("items per professional", fullItemsReport()),
        roundTrip("items per professional, empty", ItemPerProfessional()),
    };
}

// A value of each kind the store writes, and lists that are empty, hold maps with text keys,
// maps with other keys or no maps: what the read rules of the fields tell apart.
std::vector<StoreValue> valuesOfEveryKind()
{
    using storage::StoreMap;
    // Nineteen values: null, integer, real, bool, text, bytes and empty bytes, typed lists with
    // and without elements, store lists that are empty, hold maps with text or integer keys or
    // hold no map, a map and a date-time.
    return {
        StoreValue(),
        StoreValue(qint64(5)),
        StoreValue(2.5),
        StoreValue(true),
        StoreValue(u"12"_s),
        StoreValue(QByteArray("\x01\x02")),
        StoreValue(QByteArray()),
        StoreValue(QList<qint64>{1}),
        StoreValue(QList<qint64>{}),
        StoreValue(QList<double>{1.5}),
        StoreValue(QList<bool>{true}),
        StoreValue(QStringList{u"a"_s}),
        StoreValue(QStringList{}),
        StoreValue(StoreList{}),
        StoreValue(StoreList{StoreMap{{u"a"_s, qint64(1)}}}),
        StoreValue(StoreList{StoreMap{{qint64(1), qint64(2)}}}),
        StoreValue(StoreList{StoreValue(qint64(1))}),
        StoreValue(StoreMap{{u"a"_s, qint64(1)}}),
        StoreValue(at("2024-03-09T08:01:02.345")),
    };
}

// The bytes of a value as a frame holds them: the frame's bytes after its key "k" and before
// its checksum.
QByteArray valueBytes(const storage::StoreCodec &codec, const StoreValue &value)
{
    const QByteArray frame = codec.encodeFrame(u"k"_s, value);
    // The frame starts with 7 bytes (four of length, two header bytes and the key k, as frameOf
    // builds them) and ends with a 4-byte checksum. Slicing from 7 and dropping 7 + 4 = 11 leaves
    // only the value.
    return frame.sliced(7, frame.size() - 11);
}

// A frame of key "k" around the value bytes, with a right length and checksum.
QByteArray frameOf(const QByteArray &value)
{
    // For a 3-byte value this builds 10 bytes, writes 14 as the length, and gives 14 bytes in all
    // once the checksum is added.
    QByteArray frame = QByteArray(4, '\0') + char(1) + char(1) + 'k' + value;
    // The length counts the whole frame, checksum included, so it is the size so far plus 4.
    qToLittleEndian(quint32(frame.size() + 4), frame.data());
    char crc[4];
    // The checksum covers every byte before it, length field included, so it is computed only
    // after the length is written in.
    qToLittleEndian(storage::crc32(frame), crc);
    return frame + QByteArray(crc, 4);
}

int byteAt(const QByteArray &bytes, qsizetype position)
{
    // Returns -1 for any position outside the bytes, so a comparison against a marker or kind
    // fails instead of reading past the end.
    return position >= 0 && position < bytes.size() ? quint8(bytes[position]) : -1;
}

// Steps over the payload of a value of the kinds a product is written with: null, integer,
// real number or text. False when the bytes end first.
bool skipPayload(const QByteArray &bytes, int kind, qsizetype &position)
{
    constexpr int textKind = 4;
    // A text is a four-byte little-endian length followed by that many bytes. Null (kind 0) has no
    // payload; integers and reals take 8 bytes.
    if (kind == textKind) {
        if (position + 4 > bytes.size())
            return false;
        position += 4 + qsizetype(qFromLittleEndian<quint32>(bytes.constData() + position));
    } else if (kind != 0) {
        position += 8;
    }
    // Also false when a fixed payload or a text's stated length runs past the end.
    return position <= bytes.size();
}

} // namespace

class RecordAdaptersTest : public QObject
{
    Q_OBJECT

private:
    // Built once in initTestCase; the data function and the tests index it by row.
    std::vector<Case> m_cases;
    // Replaced by init before every test run, so each run's store file starts empty and holds only
    // what that run wrote.
    std::unique_ptr<QTemporaryDir> m_dir;

    // The store's file is named after this: t.store inside m_dir.
    static QString storeName() { return u"t"_s; }

    // Writes the value into the store as a run of the program would, then closes the store.
    bool writeAndClose(const QString &key, const StoreValue &value)
    {
        try {
            // The layer lives only in this block, so it is torn down before the caller reads,
            // leaving only the file.
            StoreLayer layer;
            registerRecordAdapters(layer);
            layer.init(m_dir->path());
            Store &store = layer.open(storeName());
            // The future is waited on after flush. A failed write throws StoreError out of
            // waitForFinished and makes this return false.
            QFuture<void> written = store.put(key, value);
            store.flush();
            written.waitForFinished();
            return true;
        } catch (const StoreError &error) {
            qWarning("%s", error.what());
            return false;
        }
    }

    // The value as the next start of the program reads it: from the file, through new adapters.
    std::optional<StoreValue> readBack(const QString &key)
    {
        try {
            // A new layer with newly registered adapters reads the file, so nothing from the write
            // is held in memory.
            StoreLayer layer;
            registerRecordAdapters(layer);
            layer.init(m_dir->path());
            // Any StoreError from opening or reading is logged and turns into an empty optional.
            return layer.open(storeName()).value(key);
        } catch (const StoreError &error) {
            qWarning("%s", error.what());
            return std::nullopt;
        }
    }

    QByteArray storeFile() const
    {
        QFile file(m_dir->filePath(storeName() + u".store"_s));
        // Returns an empty array when the file cannot be opened, which makes every later byte
        // check fail.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Where the value of the store's only frame begins: right after its key.
    static qsizetype valueStart(const QByteArray &file, const QString &key)
    {
        const QByteArray utf8 = key.toUtf8();
        // Takes the first occurrence of the key's UTF-8 bytes. That is the frame key while the
        // store holds a single frame, as each run's fresh directory provides. Returns -1 when the
        // key is absent.
        const qsizetype keyStart = file.indexOf(utf8);
        return keyStart < 0 ? -1 : keyStart + utf8.size();
    }

private slots:
    void initTestCase()
    {
        // Local times are compared three hours away from UTC, as the businesses keep them, so
        // that a local time read back as UTC (or the other way round) shows.
        qputenv("TZ", "BRT3");
        // A sealing key is set once for the whole run, before any record is written.
        security::ValueSealer::instance().setKey(security::ValueSealer::newKey());
        m_cases = roundTripCases();
    }

    // QtTest calls init before every test function and before each data row, so each one writes
    // into an empty directory.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void everyRecordComesBackFromTheFile_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("inList");
        for (std::size_t row = 0; row < m_cases.size(); ++row) {
            // Rows carry the case index, not the case, and every case gets two rows: the record
            // alone and the record inside a list.
            QTest::newRow(m_cases[row].name) << int(row) << false;
            // The store reads a list of records only when it is asked for.
            QTest::addRow("%s, in a list", m_cases[row].name) << int(row) << true;
        }
    }

    void everyRecordComesBackFromTheFile()
    {
        QFETCH(int, row);
        QFETCH(bool, inList);
        const Case &record = m_cases[std::size_t(row)];
        // Two records around a null element check that a list mixing records and null keeps its
        // order and its null. make is called twice for two separate values.
        const StoreValue written =
            inList ? StoreValue(StoreList{record.make(), StoreValue(), record.make()})
                   : record.make();
        QVERIFY(writeAndClose(u"record"_s, written));
        const std::optional<StoreValue> value = readBack(u"record"_s);
        QVERIFY(value);
        if (!inList)
            return record.check(*value);
        const StoreList *list = value->get<StoreList>();
        QVERIFY(list);
        // All three elements must come back, the null one included.
        QCOMPARE(list->size(), std::size_t(3));
        record.check(list->front());
        QVERIFY(list->at(1).isNull());
        record.check(list->back());
    }

    // At open the store checks a list of records by the kinds of their fields and reads it when
    // it is asked for: for every record type, a value of every kind at every index of it is
    // refused by the check exactly when reading refuses it.
    void theOpenChecksEveryFieldAsReadingWould()
    {
        StoreLayer layer;
        registerRecordAdapters(layer);
        // The codec uses the layer's registry, so it knows every record type the adapters
        // registered.
        const storage::StoreCodec codec(layer.registry());
        const std::vector<StoreValue> kinds = valuesOfEveryKind();
        for (const Case &record : m_cases) {
            const StoreValue made = record.make();
            // The std::any in the record gives the model's C++ type, which selects its adapter.
            const std::any &model = made.get<StoreRecord>()->data();
            const RecordAdapter *adapter = layer.registry().byRecordType(model.type());
            QVERIFY(adapter);
            // The adapter's output gives the record's fields as pairs of index and value, as the
            // loop below reads them.
            const storage::RecordFields fields = adapter->write(model);
            // The index runs one past the number of written fields, so an index beyond them is
            // also tried, as an added field.
            for (int index = 0; index <= int(fields.size()); ++index) {
                for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
                    QByteArray bytes;
                    int count = 0;
                    // Every written field except the one at index is copied unchanged. The
                    // replaced field goes last, so the check also meets fields out of index order.
                    for (const auto &[at, value] : fields) {
                        if (at == index)
                            continue;
                        bytes += char(at) + valueBytes(codec, value);
                        ++count;
                    }
                    // The field at index gets the value of the chosen kind; when no written field
                    // had that index, the record gains one field, as count + 1 says.
                    bytes += char(index) + valueBytes(codec, kinds[kind]);
                    // A list of one record: list marker, count 1 as four little-endian bytes, the
                    // record marker (32 plus the type id) and the record's field count.
                    const QByteArray list = char(listKind) + QByteArray("\x01\0\0\0", 4) +
                                            char(firstRecordKind + adapter->typeId()) +
                                            char(count + 1) + bytes;
                    // frameOf gives the frame a right length and checksum, so any refusal can come
                    // only from the value inside it.
                    pdv::testing::compareCheckWithReading(codec, frameOf(list));
                    // The helper reports through QTest, so the failure flag is read here to name
                    // the record, index and kind before stopping.
                    if (QTest::currentTestFailed())
                        QFAIL(qPrintable(u"%1: index %2, kind %3"_s.arg(QLatin1String(record.name))
                                             .arg(index)
                                             .arg(kind)));
                }
            }
        }
    }

    void unitSecretsReachTheFileOnlySealed()
    {
        const Company company = fullCompany();
        QVERIFY(writeAndClose(u"company"_s, StoreRecord::of(company)));
        const QByteArray file = storeFile();
        // The unit's name must be found as plain UTF-8 in the file, which shows that the search
        // below would find an unsealed text.
        QVERIFY(file.contains(company.name->toUtf8()));
        for (const auto &secret : {company.satSignAc, company.cscToken, company.satActivationCode})
            QVERIFY2(!file.contains(secret->toUtf8()), qPrintable(*secret));
    }

    void aRecordOfTypeEightReadsBackAsAService()
    {
        QVERIFY(writeAndClose(u"services"_s, StoreRecord::of(fullService())));
        const QByteArray file = storeFile();
        const qsizetype value = valueStart(file, u"services"_s);
        // 40 = 32 + 8 is the marker of record type 8, and 13 is its field count, one for each
        // Service field compare checks.
        QCOMPARE(byteAt(file, value), firstRecordKind + 8);
        QCOMPARE(byteAt(file, value + 1), 13);

        const std::optional<StoreValue> readBackValue = readBack(u"services"_s);
        QVERIFY(readBackValue);
        const StoreRecord *record = readBackValue->get<StoreRecord>();
        QVERIFY(record);
        // The record must cast to Service and not to Product, whose type id is 1.
        QVERIFY(record->as<Service>());
        QVERIFY(!record->as<Product>());
    }

    void aProductListIsOneListOfTypeOneRecords()
    {
        Product other = fullProduct();
        other.id = 4712;
        other.name = u"Gel fixador"_s;
        // A full product, a default one and a second full one differing in id and name.
        const std::array<Product, 3> products = {fullProduct(), Product(), other};
        StoreList list;
        for (const Product &product : products)
            list.push_back(StoreRecord::of(product));
        QVERIFY(writeAndClose(u"products"_s, list));

        // The kind each field is written as: integer 1, real 2, text 4; an empty field is null.
        constexpr std::array<int, 12> kinds = {1, 2, 4, 4, 1, 4, 4, 4, 4, 4, 4, 4};
        const QByteArray file = storeFile();
        qsizetype position = valueStart(file, u"products"_s);
        // Makes sure the list marker and its four-byte count fit in the file before reading them.
        QVERIFY(position >= 0 && position + 5 <= file.size());
        QCOMPARE(byteAt(file, position), int(listKind));
        // The list count must be 3, one for each product.
        QCOMPARE(qFromLittleEndian<quint32>(file.constData() + position + 1), 3u);
        position += 5;
        for (const Product &product : products) {
            // Each record opens with 33 (32 + type 1) and 12, one per kept Product field;
            // captureWeightOnScale is not among them.
            QCOMPARE(byteAt(file, position), firstRecordKind + 1);
            QCOMPARE(byteAt(file, position + 1), 12);
            position += 2;
            // Fields appear in index order 0 to 11, each as its index byte, its kind byte and then
            // its payload.
            for (int index = 0; index < 12; ++index) {
                QCOMPARE(byteAt(file, position), index);
                const int kind = byteAt(file, position + 1);
                // The default Product has an empty id and every field empty, so each field is
                // written with kind 0 and no payload. The other two set every kept field.
                QCOMPARE(kind, product.id ? kinds[std::size_t(index)] : 0);
                position += 2;
                QVERIFY(skipPayload(file, kind, position));
            }
        }
        // Only the frame's checksum follows the list.
        QCOMPARE(position + 4, file.size());

        // Reading back must give the three products in the written order, the default one
        // included.
        const std::optional<StoreValue> value = readBack(u"products"_s);
        QVERIFY(value);
        const StoreList *readBackList = value->get<StoreList>();
        QVERIFY(readBackList);
        QCOMPARE(readBackList->size(), products.size());
        for (std::size_t element = 0; element < products.size(); ++element) {
            const StoreRecord *record = (*readBackList)[element].get<StoreRecord>();
            QVERIFY(record);
            const Product *product = record->as<Product>();
            QVERIFY(product);
            compare(*product, products[element]);
        }
    }

    void aSaleWithPaymentsIsNotWritten()
    {
        SalePayment payment;
        payment.id = 1;
        payment.amount = 150.75;
        Sale sale = fullSale();
        sale.salePayments = {payment};

        // The store is driven directly, not through writeAndClose, so the exception can be checked
        // and the still-open store inspected afterwards.
        StoreLayer layer;
        registerRecordAdapters(layer);
        layer.init(m_dir->path());
        Store &store = layer.open(storeName());
        QFuture<void> written = store.put(u"sale"_s, StoreRecord::of(sale));
        store.flush();
        // The refusal arrives through the future once the flush has run.
        QVERIFY_THROWS_EXCEPTION(StoreError, written.waitForFinished());
        QVERIFY(!store.contains(u"sale"_s));
        // The frames file holds no bytes from the refused record; QFileInfo also reports 0 when
        // the file does not exist.
        QCOMPARE(QFileInfo(store.framesPath()).size(), 0);
    }

    void registeringTheAdaptersTwiceFails()
    {
        StoreLayer layer;
        registerRecordAdapters(layer);
        // A second registration on the same layer throws StoreError.
        QVERIFY_THROWS_EXCEPTION(StoreError, registerRecordAdapters(layer));
    }

    void eachModelHasItsRecordTypeAndNoOtherNumberIsTaken()
    {
        // Eighteen type ids have a model; the gaps between them, such as 4, 7 and 16 to 18, must
        // stay free.
        const std::map<int, std::type_index> models = {
            {0, typeid(Company)},
            {1, typeid(Product)},
            {2, typeid(Professional)},
            {3, typeid(Mymaterial)},
            {5, typeid(Cashier)},
            {6, typeid(Channel)},
            {8, typeid(Service)},
            {9, typeid(Payment)},
            {10, typeid(Credit)},
            {11, typeid(CheckCashier)},
            {12, typeid(PositionCashier)},
            {13, typeid(ShowCashier)},
            {14, typeid(EntriesCashier)},
            {15, typeid(Entries)},
            {19, typeid(Sale)},
            {22, typeid(AppoitmentModel)},
            {25, typeid(SalePerProfessional)},
            {26, typeid(ItemPerProfessional)},
        };
        StoreLayer layer;
        registerRecordAdapters(layer);
        // Every id from 0 to 223 is tried, all that a one-byte marker can hold above the 32 plain
        // kinds.
        for (int typeId = 0; typeId <= highestRecordType; ++typeId) {
            const RecordAdapter *adapter = layer.registry().byTypeId(typeId);
            const auto model = models.find(typeId);
            const QByteArray number = QByteArray::number(typeId);
            if (model == models.end()) {
                QVERIFY2(!adapter, ("record type " + number + " has an adapter").constData());
                continue;
            }
            QVERIFY2(adapter, ("record type " + number + " has no adapter").constData());
            // For an id in the map, the adapter must report that id and the model's type, and be
            // the very object a lookup by type returns.
            QCOMPARE(adapter->typeId(), typeId);
            QVERIFY2(adapter->recordType() == model->second,
                     ("record type " + number + " is of another model").constData());
            QCOMPARE(layer.registry().byRecordType(model->second), adapter);
        }
    }
};

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(RecordAdaptersTest)
#include "tst_record_adapters.moc"
