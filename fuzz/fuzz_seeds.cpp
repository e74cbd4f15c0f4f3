// Writes the seed folders of the fuzz targets, DIR/NAME for each: the backend's answers kept
// under tests/fixtures, the documents and SAT answers that the client and the fake SAT make
// of the fixtures' sale, and stores written by the real store.
//   fuzz_seeds DIR
#include "answer_endpoints.h"
#include "app/models/appoitment_model.h"
#include "app/models/cashier.h"
#include "app/models/company.h"
#include "app/models/entries.h"
#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/sale.h"
#include "app/models/service.h"
#include "fuzz_support.h"
#include "platform/sat_library.h"
#include "services/fiscal/cfe/nfc_service.h"
#include "services/fiscal/sat/sat_service.h"
#include "services/storage/signed_in_state.h"
#include "services/storage/store_error.h"
#include "support/fake_sat/fake_sat.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>
#include <stdexcept>

using namespace pdv;
using namespace pdv::fuzzing;
using namespace pdv::storage;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray fixtureFile(const QString &name)
{
    // Fixtures are read from the folder fixed at build time by PDV_FIXTURES_DIR.
    QFile file(QStringLiteral(PDV_FIXTURES_DIR "/") + name);
    // A missing fixture throws, and main turns that into exit status 1.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Missing fixture " + name.toStdString());
    return file.readAll();
}

// The first two bytes of an answer seed: the endpoint, and the answer as it accepts it.
QByteArray answerHead(Endpoint endpoint)
{
    QByteArray head;
    // The first byte is the enumerator's value, which answer_fuzz's modulo maps back to the same
    // endpoint. The zero second byte gives the accepted status with no Content-Type.
    head.append(char(endpoint)).append(char(0));
    return head;
}

QJsonObject fixtureObject(const QString &name, const QStringList &path)
{
    // Each key steps one object deeper. A key that is missing or not an object gives an empty
    // object, and the keys after it read from that.
    QJsonObject object = testing::fixture(name).object();
    for (const QString &key : path)
        object = object.value(key).toObject();
    return object;
}

QJsonArray fixtureArray(const QString &name, const QStringList &path)
{
    // All keys but the last lead to the parent object, and the last names the array, so the path
    // must hold at least one key.
    const QJsonObject parent = fixtureObject(name, path.sliced(0, path.size() - 1));
    return parent.value(path.back()).toArray();
}

// One target's seed folder, DIR/target, made when constructed. Its files are named relative to it.
class SeedFolder
{
public:
    SeedFolder(const QString &directory, const QString &target)
        : m_dir(QDir(directory).filePath(target))
    {
        // mkpath also creates any missing parent folders, DIR included.
        if (!QDir().mkpath(m_dir.path()))
            throw std::runtime_error("Could not create " + m_dir.path().toStdString());
    }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(m_dir.filePath(name));
        // Files are truncated on open. A failed open or a short write throws, so no seed is left
        // half written without notice.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size()) {
            throw std::runtime_error("Could not write " + file.fileName().toStdString());
        }
    }

    // Only names the file. Nothing is created or checked.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QDir m_dir;
};

// The unit and the sale of the fixtures, and a catalogue that holds the sale's products.
Company fixtureUnit()
{
    // The default_company object of the sign-in fixture, as readSignIn reads it from a live
    // answer.
    return Company::fromJson(
        fixtureObject(u"signin.json"_s, {u"content"_s, u"user"_s, u"default_company"_s}));
}

QJsonObject fixtureSale()
{
    return fixtureObject(u"sale.json"_s, {u"content"_s});
}

QJsonArray catalogueFor(const Sale &sale)
{
    // The catalogue starts as the products fixture's list, and entries are appended after it.
    QJsonArray products = fixtureArray(u"products.json"_s, {u"content"_s});
    for (const SaleItem &item : sale.saleItems) {
        // For each product item of the sale that has an id, a copy of the first fixture product
        // takes that id and the item's name. A sale with product items 7 and 9 gets two entries
        // appended.
        if (item.itemType == "Product"_L1 && item.itemId) {
            QJsonObject product = products.first().toObject();
            product.insert("id"_L1, *item.itemId);
            product.insert("name"_L1, item.itemName ? *item.itemName : QString());
            products.append(product);
        }
    }
    return products;
}

void writeAnswers(const SeedFolder &seeds)
{
    // Each seed file takes the fixture's name and holds the fixture's bytes after the two-byte
    // head.
    const std::pair<Endpoint, const char *> answers[] = {
        {Endpoint::Products, "products.json"},
        {Endpoint::Services, "services.json"},
        {Endpoint::Professionals, "users.json"},
        {Endpoint::Sales, "sales.json"},
        {Endpoint::Sale, "sale.json"},
        {Endpoint::SignIn, "signin.json"},
        {Endpoint::Appointments, "appointments.json"},
        {Endpoint::Customers, "customers.json"},
        {Endpoint::Materials, "materials.json"},
        {Endpoint::SalesPerProfessional, "sales_per_professional.json"},
        {Endpoint::CheckCashier, "check_cashier.json"},
        {Endpoint::Cashiers, "cashiers.json"},
        {Endpoint::CashierPosition, "cashier_position.json"},
        {Endpoint::CashierEntries, "cashier_entries.json"},
        {Endpoint::Entries, "entries.json"},
    };
    for (const auto &[endpoint, fixture] : answers) {
        seeds.write(QString::fromLatin1(fixture),
                    answerHead(endpoint) + fixtureFile(QString::fromLatin1(fixture)));
    }
    // The NFC-e answer carries the authorized document as a text.
    const QJsonObject danfe{
        {"authorization_xml"_L1, QString::fromUtf8(fixtureFile(u"nfce_authorized.xml"_s))},
        {"invoice_number"_L1, 421},
        {"invoice_serie"_L1, u"1"_s},
        {"emission_at"_L1, u"2026-12-16T09:41:07-03:00"_s},
        {"access_key"_L1, u"31261211222333000181650010000004211000004219"_s},
    };
    // No fixture holds this answer, so it is built as a flat map, as readSendDanfe reads it, and
    // written as JSON text.
    seeds.write(u"send_danfe"_s, answerHead(Endpoint::SendDanfe) + QJsonDocument(danfe).toJson());
}

// What the fake SAT answers for the fixtures' sale and for its cancellation; the CF-e of the sale
// goes to the receipt seeds.
void writeSatAnswers(const SeedFolder &satSeeds, const SeedFolder &receiptSeeds)
{
    // The unit and the catalogue are set before NfcService::saleXml runs below, since the sale's
    // document reads them.
    const Sale sale = Sale::fromJson(fixtureSale());
    SignedInState::setCompany(fixtureUnit());
    SignedInState::setProducts(productsFromJsonArray(catalogueFor(sale)));

    // The library is copied into a folder that is removed when this function returns.
    const QTemporaryDir work;
    const QString model = QString::fromLatin1(fakesat::model);
    // SatLibrary::path gives where SatLibrary::open looks for the model's library under the
    // folder. The fake library is copied to that name so that open finds it.
    const QString library =
        SatLibrary::path(work.path(), false, model, SatLibraryFileConvention::native());
    if (!QDir().mkpath(QFileInfo(library).path()) ||
        !QFile::copy(QStringLiteral(PDV_FAKE_SAT_PATH), library)) {
        throw std::runtime_error("Could not copy the fake SAT library to " + library.toStdString());
    }
    SatLibrary sat = SatLibrary::open(work.path(), false, model, SatCallingConvention::Cdecl);
    const QString code = QString::fromLatin1(fakesat::activationCode);
    const QString sold = sat.enviarDadosVenda(123456, code, NfcService::saleXml(sale));
    // The SAT's raw answer text is itself the "sale" seed.
    satSeeds.write(u"sale"_s, sold.toUtf8());

    const SatAnswer answer = SatAnswer::fromText(sold);
    // Without a CF-e or a key, neither the receipt seed nor the cancellation can be made, so the
    // run stops.
    if (!answer.arquivoCFeBase64 || !answer.chaveConsulta)
        throw std::runtime_error("The fake SAT issued no CF-e: " + sold.toStdString());
    receiptSeeds.write(u"cfe.xml"_s, NfcService::decodeCfe(*answer.arquivoCFeBase64).toUtf8());
    // The first three characters of the key are dropped. The cancellation call gets them back as
    // "CFe" followed by the rest.
    const QString key = answer.chaveConsulta->mid(3);
    satSeeds.write(
        u"cancellation"_s,
        sat.cancelarUltimaVenda(123457, code, u"CFe"_s + key, NfcService::cancelXml(key)).toUtf8());
}

// Two sale seeds: "test_unit" holds the sale, the unit and the catalogue, and "production_unit"
// holds the sale and the unit with env_id set to 1, and no catalogue.
void writeSales(const SeedFolder &seeds)
{
    const QJsonObject sale = fixtureSale();
    QJsonObject unit =
        fixtureObject(u"signin.json"_s, {u"content"_s, u"user"_s, u"default_company"_s});
    const QJsonArray products = catalogueFor(Sale::fromJson(sale));
    const QJsonObject test{{"sale"_L1, sale}, {"company"_L1, unit}, {"products"_L1, products}};
    seeds.write(u"test_unit"_s, QJsonDocument(test).toJson());
    unit.insert("env_id"_L1, 1);
    const QJsonObject production{{"sale"_L1, sale}, {"company"_L1, unit}};
    seeds.write(u"production_unit"_s, QJsonDocument(production).toJson());
}

// One value of each kind a StoreValue holds, among them null, bytes with a zero byte, a null text
// in a list, and the same instant as UTC and as local time.
void writeKinds(Store &store)
{
    store.put(u"null"_s, StoreValue());
    store.put(u"cashierID"_s, StoreValue(-1));
    store.put(u"double"_s, StoreValue(3.25));
    store.put(u"bool"_s, StoreValue(true));
    store.put(u"text"_s, StoreValue(u"Cartão de Crédito"_s));
    store.put(u"bytes"_s, StoreValue(QByteArray("\x00\xff\x10", 3)));
    store.put(u"integers"_s, StoreValue(QList<qint64>{1, -2, 3}));
    store.put(u"doubles"_s, StoreValue(QList<double>{0.5, -1.25}));
    store.put(u"bools"_s, StoreValue(QList<bool>{true, false}));
    store.put(u"texts"_s, StoreValue(QStringList{u"a"_s, QString()}));
    store.put(u"utc"_s, StoreValue(QDateTime::fromMSecsSinceEpoch(1765000000123, Qt::UTC)));
    store.put(u"local"_s, StoreValue(QDateTime::fromMSecsSinceEpoch(1765000000123, Qt::LocalTime)));
    // A nested map that mixes text and integer keys and holds a list with a null.
    store.put(u"product"_s,
              StoreValue(StoreMap{
                  {"id", 1},
                  {"nome", "Café 500 g"},
                  {"precoVenda", "12.90"},
                  {"ativo", true},
                  {"tags", StoreList{StoreValue("mercearia"), StoreValue(2.5), StoreValue()}},
                  {7, StoreMap{{"deep", false}}},
              }));
}

template <class Model> StoreList recordsOf(const QList<Model> &models)
{
    // Each model is wrapped by StoreRecord::of, in the list's order.
    StoreList list;
    for (const Model &model : models)
        list.push_back(StoreRecord::of(model));
    return list;
}

// The records of the fixtures, the unit's secrets sealed.
void writeRecords(Store &store)
{
    store.put(u"company"_s, StoreRecord::of(fixtureUnit()));
    store.put(u"products"_s,
              recordsOf(productsFromJsonArray(fixtureArray(u"products.json"_s, {u"content"_s}))));
    store.put(u"services"_s,
              recordsOf(servicesFromJsonArray(fixtureArray(u"services.json"_s, {u"content"_s}))));
    store.put(u"professionals"_s,
              recordsOf(professionalsFromJsonArray(fixtureArray(u"users.json"_s, {u"content"_s}))));
    // A copy is changed, so the fixture is left as it was.
    Sale sale = Sale::fromJson(fixtureSale());
    sale.salePayments.clear(); // a sale payment has no stored form
    store.put(u"sale"_s, StoreRecord::of(sale));
    store.put(u"cashiers"_s, recordsOf(cashiersFromJsonArray(
                                 fixtureArray(u"cashiers.json"_s, {u"content"_s, u"cashier"_s}))));
    store.put(u"entries"_s,
              recordsOf(entriesFromJsonArray(fixtureArray(u"entries.json"_s, {u"content"_s}))));
    store.put(u"appointments"_s, recordsOf(appointementsFromJsonArray(
                                     fixtureArray(u"appointments.json"_s, {u"appointments"_s}))));
}

// Four keys and 60 replacements: the store compacts on the next replacement.
void writeReplacements(Store &store)
{
    const QStringList keys = {u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    for (const QString &key : keys)
        store.put(key, StoreValue(0));
    // i % 4 cycles b, c, d, a: i = 1 to 60 replaces each key 15 times.
    for (int i = 1; i <= 60; ++i)
        store.put(keys[i % 4], StoreValue(i));
}

void writeStore(const SeedFolder &seeds, const QString &name, void (*fill)(Store &))
{
    // A store layer of its own in a temporary folder, apart from the program's instance.
    const QTemporaryDir work;
    StoreLayer layer;
    registerRecordAdapters(layer);
    layer.init(work.path());
    Store &store = layer.open(name);
    fill(store);
    // Writes are scheduled on the event loop, so flush puts them in the frames file before it is
    // copied.
    store.flush();
    const QString framesPath = store.framesPath();
    layer.close(name);
    // QFile::copy does not overwrite an existing file, so an old seed is removed first.
    QFile::remove(seeds.path(name));
    if (!QFile::copy(framesPath, seeds.path(name)))
        throw StoreError(u"Could not write %1."_s.arg(seeds.path(name)));
}

void writeAppcasts(const SeedFolder &seeds)
{
    // The newest version is given once in an enclosure attribute and once, for an older item, as
    // an element of its own.
    seeds.write(u"feed.xml"_s, R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><title>Tarvik PDV</title>
<item><title>2.1.0</title><enclosure url="https://example.invalid/setup-2.1.0.exe"
 sparkle:version="2.1.0" sparkle:shortVersionString="2.1" length="1" type="application/octet-stream"/></item>
<item><title>2.0.4</title><sparkle:version>2.0.4</sparkle:version></item>
</channel></rss>
)");
}

void writeCepAnswers(const SeedFolder &seeds)
{
    // The "found" seed holds all four keys that cep_fuzz reads as texts. The "unknown" seed is a
    // JSON object without them.
    seeds.write(u"found"_s, R"({"cep": "01310-100", "logradouro": "Avenida Paulista",
"complemento": "de 612 a 1510 - lado par", "bairro": "Bela Vista", "localidade": "São Paulo",
"uf": "SP", "ibge": "3550308", "gia": "1004", "ddd": "11", "siafi": "7107"})");
    seeds.write(u"unknown"_s, R"({"erro": true})");
}

} // namespace

int main(int argc, char **argv)
{
    // Created before anything is stored, because the store's writes need the application's event
    // loop.
    makeApplication();
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        // A wrong argument count exits with status 2, apart from the status 1 of a failed write.
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    try {
        // Sets the sealing key that the fuzz runs share, and opens the program's store, which
        // writeSatAnswers fills through SignedInState.
        openProgramStore();
        const SeedFolder stores(directory, u"store"_s);
        writeStore(stores, u"kinds"_s, writeKinds);
        writeStore(stores, u"records"_s, writeRecords);
        writeStore(stores, u"replaced"_s, writeReplacements);
        writeAnswers(SeedFolder(directory, u"answer"_s));
        const SeedFolder receipts(directory, u"receipt"_s);
        receipts.write(u"nfce_authorized.xml"_s, fixtureFile(u"nfce_authorized.xml"_s));
        // The receipt folder gets the authorized NFC-e fixture above and the SAT's CF-e from here.
        writeSatAnswers(SeedFolder(directory, u"sat"_s), receipts);
        writeSales(SeedFolder(directory, u"sale"_s));
        writeAppcasts(SeedFolder(directory, u"appcast"_s));
        writeCepAnswers(SeedFolder(directory, u"cep"_s));
        // As the program does before it ends: the writes still queued finish while the
        // objects their failures are told to still exist.
        storage::StoreLayer::instance().closeAll();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
