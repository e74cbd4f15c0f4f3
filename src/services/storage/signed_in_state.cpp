/*
 * Gives each getter and setter of the signed-in state one key of the program's local store. Reads
 * go through read, which fetches the store from StorageService on every call. Setters go through
 * write, which returns the store's disk-write future after attaching a handler that logs every
 * failure and passes file errors to DiskWriteFailures. Secrets are sealed with the ValueSealer
 * singleton before they reach the store: the token as sealed bytes, and unit secrets as sealed
 * bytes or as a one-element list of sealed JSON. A getter returns nothing when its key holds
 * nothing or holds a value of another kind.
 */
#include "signed_in_state.h"

#include "disk_write_failures.h"
#include "services/security/value_sealer.h"
#include "storage_service.h"
#include "store_error.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <qcoro/qcorofuture.h>

namespace pdv {

namespace {

using storage::StoreList;
using storage::StoreMap;
using storage::StoreRecord;
using storage::StoreValue;

// The secrets inside each unit map of "companies".
const QStringList unitSecrets = {QStringLiteral("sat_activation_code"),
                                 QStringLiteral("sat_sign_ac"), QStringLiteral("csc_token")};

StoreValue read(const char *key)
{
    // StorageService::storage throws StoreError while the store is not open. A key never written
    // comes back as an empty StoreValue.
    return StorageService::storage().value(QString::fromLatin1(key));
}

// Every failed write reaches the console; one that the disk did not take reaches the person.
QFuture<void> write(const char *key, StoreValue value)
{
    QFuture<void> written =
        StorageService::storage().put(QString::fromLatin1(key), std::move(value));
    // With DiskWriteFailures as its context, the handler runs on that object's thread. Only
    // StoreFileError, which a failed append of a frame raises, reaches the person. A closed store
    // or a value that cannot be encoded fails with a plain StoreError, which only reaches the
    // console.
    written.onFailed(&DiskWriteFailures::instance(), [](const storage::StoreError &error) {
        qWarning().noquote() << error.message();
        if (dynamic_cast<const storage::StoreFileError *>(&error))
            DiskWriteFailures::instance().tell(error.message());
    });
    return written;
}

template <class T> QFuture<void> writeOptional(const char *key, const std::optional<T> &value)
{
    // An absent optional is written as an empty StoreValue, so the key then reads as empty.
    return write(key, value ? StoreValue(*value) : StoreValue());
}

std::optional<qint64> integer(const char *key)
{
    const StoreValue value = read(key);
    // get gives null for a value of another kind, so a key that holds text reads as no integer.
    const qint64 *number = value.get<qint64>();
    return number ? std::optional<qint64>(*number) : std::nullopt;
}

std::optional<QString> text(const char *key)
{
    const StoreValue value = read(key);
    const QString *string = value.get<QString>();
    return string ? std::optional<QString>(*string) : std::nullopt;
}

std::optional<QString> openSealed(const StoreValue &value)
{
    const QByteArray *sealed = value.get<QByteArray>();
    // Anything but bytes reads as nothing. So do bytes that do not open: a different key, changed
    // bytes, or no key set.
    return sealed ? security::ValueSealer::instance().open(*sealed) : std::nullopt;
}

// A secret of a unit map is sealed whatever its JSON kind. A text is sealed as its own bytes;
// any other kind as its JSON inside a list, so that it is told from a text on reading and
// comes back as the kind it was sent in.
StoreValue sealedSecret(const QJsonValue &secret)
{
    const security::ValueSealer &sealer = security::ValueSealer::instance();
    // For the text "ABC", the stored value is the sealed bytes of ABC. For the number 42, it is a
    // one-element list holding the sealed text [42].
    if (secret.isString())
        return sealer.seal(secret.toString());
    // QJsonDocument holds only an array or an object, so a scalar is wrapped in a one-element
    // array; true becomes [true].
    const QByteArray json = QJsonDocument(QJsonArray{secret}).toJson(QJsonDocument::Compact);
    return StoreList{sealer.seal(QString::fromUtf8(json))};
}

// The secret as it was sent, or nothing when it can no longer be opened. A secret that is
// neither form was kept in clear by an earlier version and reads as it is.
std::optional<QJsonValue> openedSecret(const StoreValue &stored)
{
    // Bare bytes are the text form, and a list of exactly one bytes element is the wrapped-JSON
    // form. Anything else is returned through toJson as it stands.
    if (stored.is<QByteArray>()) {
        const std::optional<QString> text = openSealed(stored);
        return text ? std::optional<QJsonValue>(*text) : std::nullopt;
    }
    const StoreList *list = stored.get<StoreList>();
    if (!list || list->size() != 1 || !list->front().is<QByteArray>())
        return stored.toJson();
    const std::optional<QString> json = openSealed(list->front());
    // Both a failure to open and JSON that does not parse to exactly one element make the secret
    // absent.
    const QJsonArray wrapped =
        json ? QJsonDocument::fromJson(json->toUtf8()).array() : QJsonArray();
    return wrapped.size() == 1 ? std::optional<QJsonValue>(wrapped.first()) : std::nullopt;
}

template <class Model> std::optional<QList<Model>> records(const char *key)
{
    const StoreValue value = read(key);
    const StoreList *list = value.get<StoreList>();
    // A key that holds something other than a list reads as nothing. An empty list reads as an
    // empty list.
    if (!list)
        return std::nullopt;
    QList<Model> result;
    for (const StoreValue &element : *list) {
        const StoreRecord *record = element.get<StoreRecord>();
        // Elements that are not records, and records of another model, are skipped without notice,
        // so the result can be shorter than the stored list.
        if (const Model *model = record ? record->as<Model>() : nullptr)
            result.append(*model);
    }
    return result;
}

// The models move into their records: a catalogue is not held twice while it is written.
template <class Model> QFuture<void> writeRecords(const char *key, QList<Model> models)
{
    StoreList list;
    list.reserve(std::size_t(models.size()));
    for (Model &model : models)
        list.push_back(StoreRecord::of(std::move(model)));
    // The moved-from models are dropped before the write is queued.
    models.clear();
    return write(key, std::move(list));
}

} // namespace

QCoro::Task<> SignedInState::onDisk(QFuture<void> write)
{
    // The StoreError the header promises comes from the awaited future.
    co_await write;
}

QCoro::Task<> SignedInState::onDisk(QList<QFuture<void>> writes)
{
    // The writes are awaited in list order. The first failure leaves the loop, and the writes
    // after it are not awaited.
    for (const QFuture<void> &write : writes)
        co_await write;
}

std::optional<QString> SignedInState::authToken()
{
    // A token never set, one stored as plain text, and one sealed under a lost key all read as
    // nothing.
    return openSealed(read("authToken"));
}

QFuture<void> SignedInState::setAuthToken(const QString &token)
{
    // seal throws std::logic_error when the sealer has no key, before anything reaches the store.
    return write("authToken", security::ValueSealer::instance().seal(token));
}

std::optional<qint64> SignedInState::companyId()
{
    return integer("companyId");
}

QFuture<void> SignedInState::setCompanyId(std::optional<qint64> id)
{
    return writeOptional("companyId", id);
}

std::optional<Company> SignedInState::company()
{
    const StoreValue value = read("company");
    const StoreRecord *record = value.get<StoreRecord>();
    const Company *company = record ? record->as<Company>() : nullptr;
    return company ? std::optional<Company>(*company) : std::nullopt;
}

QFuture<void> SignedInState::setCompany(const Company &company)
{
    // The record adapter seals the unit's secrets when the record is written to the file.
    return write("company", StoreRecord::of(company));
}

std::optional<QJsonArray> SignedInState::companies()
{
    const StoreValue value = read("companies");
    const StoreList *units = value.get<StoreList>();
    if (!units)
        return std::nullopt;
    QJsonArray result;
    for (const StoreValue &unit : *units) {
        const StoreMap *entries = unit.get<StoreMap>();
        if (!entries) {
            // A unit that is not a map passes through as its JSON.
            result.append(unit.toJson());
            continue;
        }
        QJsonObject object;
        for (const storage::StoreMapEntry &entry : *entries) {
            const QString *key = entry.key.get<QString>();
            // An entry whose key is not text cannot become a JSON object key, so it is dropped.
            if (!key)
                continue;
            // A secret that cannot be opened is left out of the object rather than inserted as
            // null.
            if (!unitSecrets.contains(*key))
                object.insert(*key, entry.value.toJson());
            else if (const std::optional<QJsonValue> secret = openedSecret(entry.value))
                object.insert(*key, *secret);
        }
        result.append(object);
    }
    return result;
}

QFuture<void> SignedInState::setCompanies(const std::optional<QJsonArray> &companies)
{
    // An absent array writes an empty value. An empty array writes an empty list, which reads back
    // as an empty array.
    if (!companies)
        return write("companies", StoreValue());
    StoreList units;
    for (const QJsonValue &unit : *companies) {
        // Units that are not objects are stored unsealed as their JSON, secrets or not.
        if (!unit.isObject()) {
            units.push_back(StoreValue::fromJson(unit));
            continue;
        }
        const QJsonObject object = unit.toObject();
        StoreMap entries;
        for (auto it = object.begin(); it != object.end(); ++it) {
            // A null secret is stored unsealed, like any other field.
            const bool secret = unitSecrets.contains(it.key()) && !it.value().isNull();
            entries.push_back(
                {it.key(), secret ? sealedSecret(it.value()) : StoreValue::fromJson(it.value())});
        }
        units.push_back(std::move(entries));
    }
    return write("companies", std::move(units));
}

std::optional<qint64> SignedInState::operatorId()
{
    return integer("operatorId");
}

QFuture<void> SignedInState::setOperatorId(std::optional<qint64> id)
{
    return writeOptional("operatorId", id);
}

std::optional<QString> SignedInState::operatorName()
{
    return text("operatorName");
}

QFuture<void> SignedInState::setOperatorName(const std::optional<QString> &name)
{
    return writeOptional("operatorName", name);
}

std::optional<QString> SignedInState::operatorPhoto()
{
    return text("operatorPhoto");
}

QFuture<void> SignedInState::setOperatorPhoto(const std::optional<QString> &url)
{
    return writeOptional("operatorPhoto", url);
}

std::optional<qint64> SignedInState::pickupID()
{
    return integer("pickupID");
}

QFuture<void> SignedInState::setPickupID(std::optional<qint64> id)
{
    return writeOptional("pickupID", id);
}

std::optional<qint64> SignedInState::complementID()
{
    return integer("complementID");
}

QFuture<void> SignedInState::setComplementID(std::optional<qint64> id)
{
    return writeOptional("complementID", id);
}

std::optional<QList<Product>> SignedInState::products()
{
    return records<Product>("products");
}

QFuture<void> SignedInState::setProducts(QList<Product> products)
{
    return writeRecords("products", std::move(products));
}

std::optional<QList<Service>> SignedInState::services()
{
    return records<Service>("services");
}

QFuture<void> SignedInState::setServices(QList<Service> services)
{
    return writeRecords("services", std::move(services));
}

std::optional<QList<Professional>> SignedInState::professionals()
{
    return records<Professional>("professionals");
}

QFuture<void> SignedInState::setProfessionals(QList<Professional> professionals)
{
    return writeRecords("professionals", std::move(professionals));
}

std::optional<qint64> SignedInState::cashierID()
{
    return integer("cashierID");
}

QFuture<void> SignedInState::setCashierID(qint64 id)
{
    // The id is always written, -1 included. This setter never clears the key.
    return write("cashierID", id);
}

std::optional<qint64> SignedInState::idXML()
{
    return integer("idXML");
}

QFuture<void> SignedInState::setIdXML(qint64 id)
{
    return write("idXML", id);
}

} // namespace pdv
