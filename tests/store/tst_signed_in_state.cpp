/*
 * Checks how SignedInState keeps a signed-in session in the app's store: the sign-in fields, the
 * unit list, the catalogue and the secrets among them. Each test gets a new sealing key and a
 * fresh temporary folder. openStore then resets the process-wide StoreLayer, registers the record
 * adapters and opens the service's store. Calling openStore again during a test drops what the
 * layer held, so everything is read back from file. storeFile flushes first, so the bytes it
 * returns include every pending write. Secrets must never appear in those bytes yet must read back
 * in clear, and under a new key they read as absent.
 */
#include "app/models/adapters/record_adapters.h"
#include "services/security/value_sealer.h"
#include "services/storage/signed_in_state.h"
#include "services/storage/storage_service.h"
#include "services/storage/store_layer.h"
#include "support/fixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace pdv;

Q_DECLARE_METATYPE(QJsonValue)

namespace {

QJsonObject signInContent()
{
    // The fixture's content object holds the user, its default_company and the companies list.
    return testing::fixture(QStringLiteral("signin.json")).object().value("content").toObject();
}

// What sign-in keeps of its answer.
void signIn(const QJsonObject &content)
{
    const QJsonObject user = content.value("user").toObject();
    const QJsonObject unit = user.value("default_company").toObject();
    SignedInState::setAuthToken(user.value("token").toString());
    SignedInState::setCompany(Company::fromJson(unit));
    // The company id is set apart from the company itself; aUnitChangeKeepsTheSignInUnit shows
    // that the two can then differ.
    SignedInState::setCompanyId(unit.value("id").toInteger());
    SignedInState::setCompanies(content.value("companies").toArray());
    SignedInState::setOperatorId(user.value("id").toInteger());
    SignedInState::setOperatorName(user.value("name").toString());
    SignedInState::setOperatorPhoto(user.value("avatar_url").toString());
    SignedInState::setPickupID(unit.value("pickup_category_id").toInteger());
    SignedInState::setComplementID(unit.value("complement_category_id").toInteger());
    // Every sign-in here sets the same one-product list, id 5 named Pomada.
    SignedInState::setProducts({Product::fromJson(QJsonObject{{"id", 5}, {"name", "Pomada"}})});
}

// A catalogue that stretches what the records keep: long names with "&", accents and quotes,
// prices in the thousands, empty fields.
QList<Product> catalogueProducts()
{
    QList<Product> products;
    for (int id = 1; id <= 3; ++id) {
        Product product;
        // The ids run 70001 to 70003. Only the second product has origin 2, availabilities are 40,
        // 80 and 12.35, and amounts are "1499.90", "2499.90" and "3499.90".
        product.id = 70000 + id;
        product.originId = id == 2 ? 2 : 0;
        product.available = id == 3 ? 12.35 : double(id * 40);
        product.name = QStringLiteral("Kit \"Ação & Reação\" — máscara de hidratação com óleo de "
                                      "açaí e manteiga de karité, frasco 1 L & refil (nº %1)")
                           .arg(id);
        product.amount = QStringLiteral("%1.90").arg(1000 * id + 499);
        // The second product keeps no photos field, so an empty field is also written and read
        // back.
        if (id != 2)
            product.photos =
                QStringLiteral("https://cdn.example.com.br/p/%1.jpg?a=1&b='2'").arg(id);
        product.cfop = QStringLiteral("5405");
        product.ncmId = QStringLiteral("33051000");
        product.csosnId = QStringLiteral("500");
        product.pisId = QStringLiteral("49");
        product.cofinsId = QStringLiteral("49");
        // Only the third product is sold by KG, which also gives it the fractional availability.
        product.unitId = id == 3 ? QStringLiteral("KG") : QStringLiteral("UN");
        products.append(product);
    }
    return products;
}

Service catalogueService()
{
    // Amount and origin_id come as text, so the record keeps them in the kinds that fromJson
    // gives.
    return Service::fromJson(QJsonObject{
        {"id", 808},
        {"available", 1},
        {"courtesy_id", 3},
        {"name", "Corte & escova \"progressiva\" sem formol"},
        {"amount", "1250.00"},
        {"origin_id", "0"},
        {"cfop", "5933"},
        {"ncm", "00000000"},
        {"csosn_id", "102"},
        {"pis_id", "49"},
        {"cofins_id", "49"},
        {"measurement_id", "SV"},
    });
}

Professional catalogueProfessional()
{
    return Professional::fromJson(QJsonObject{
        {"id", 41},
        {"name", "Márcia D'Ávila & Souza"},
        {"profile", "PROFESSIONAL"},
        {"email", "marcia@studioipe.com.br"},
        {"username", "marcia"},
    });
}

// An absent list becomes an empty one, so absent and empty compare equal here.
template <class Model> QList<QJsonObject> jsonOf(const std::optional<QList<Model>> &models)
{
    QList<QJsonObject> objects;
    for (const Model &model : models.value_or(QList<Model>()))
        objects.append(model.toJson());
    return objects;
}

} // namespace

class SignedInStateTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that a test can swap in a new, empty folder and reopen over it.
    std::unique_ptr<QTemporaryDir> m_dir;

    void openStore()
    {
        storage::StoreLayer &layer = storage::StoreLayer::instance();
        // Reset must come first: adapters and init go to the instance that the previous open left
        // behind.
        layer.reset();
        registerRecordAdapters(layer);
        layer.init(m_dir->path());
        layer.open(QString::fromLatin1(StorageService::storeName));
    }

    QByteArray storeFile()
    {
        // Flushes first, so the bytes read include every write still pending.
        StorageService::storage().flush();
        QFile file(StorageService::storage().framesPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        // A new key for each test, so that no test can read values sealed under an earlier test's
        // key.
        security::ValueSealer::instance().setKey(security::ValueSealer::newKey());
        m_dir = std::make_unique<QTemporaryDir>();
        openStore();
    }

    void cleanup() { storage::StoreLayer::instance().reset(); }

    void startsEmpty()
    {
        // A fresh folder holds no session, so each accessor gives an empty optional.
        QVERIFY(!SignedInState::authToken());
        QVERIFY(!SignedInState::company());
        QVERIFY(!SignedInState::companies());
        QVERIFY(!SignedInState::products());
        QVERIFY(!SignedInState::cashierID());
    }

    void keepsSecretsOutOfTheFileYetReadsThemInClear()
    {
        const QJsonObject content = signInContent();
        const QJsonObject unit =
            content.value("user").toObject().value("default_company").toObject();
        const QString token = content.value("user").toObject().value("token").toString();
        // The secrets are, in order: the token, the default unit's activation code, its sign code
        // and its csc token, then the second unit's csc token.
        const QStringList secrets = {
            token, unit.value("sat_activation_code").toString(),
            unit.value("sat_sign_ac").toString(), unit.value("csc_token").toString(),
            content.value("companies").toArray().at(1).toObject().value("csc_token").toString()};
        signIn(content);

        // The first run checks the file that this session wrote. Its closing openStore makes the
        // second run check the same state as read from that file.
        for (int run = 0; run < 2; ++run) {
            const QByteArray bytes = storeFile();
            // A field that is not secret is on file in plain bytes, so the absence checks below
            // have something to compare against.
            QVERIFY(bytes.contains("Studio Ip"));
            for (const QString &secret : secrets)
                QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(secret));

            QCOMPARE(SignedInState::authToken(), std::optional<QString>(token));
            const Company company = *SignedInState::company();
            QCOMPARE(company.satActivationCode, std::optional<QString>("12345678"));
            QCOMPARE(company.satSignAc, std::optional<QString>(secrets[2]));
            QCOMPARE(company.cscToken, std::optional<QString>(secrets[3]));
            QCOMPARE(company.name, std::optional<QString>("Studio Ipê Beleza - Pinheiros"));
            // The unit maps keep their shape, nulls included.
            QCOMPARE(*SignedInState::companies(), content.value("companies").toArray());
            openStore(); // and once more after a reopen
        }
    }

    // The backend may send a credential as a number or any other JSON kind.
    void sealsASecretOfEveryKindAndReadsItBackAsItCame_data()
    {
        QTest::addColumn<QJsonValue>("secret");
        QTest::newRow("text") << QJsonValue(QStringLiteral("87654321"));
        QTest::newRow("integer") << QJsonValue(87654321);
        // 2^53+1 is the smallest positive integer that a double cannot hold, so this row fails if
        // the secret goes through a double.
        QTest::newRow("integer above 2^53") << QJsonValue(qint64(9007199254740993));
        QTest::newRow("real") << QJsonValue(8765.4321);
        QTest::newRow("boolean") << QJsonValue(false);
        QTest::newRow("list") << QJsonValue(QJsonArray{8765, QStringLiteral("4321"), true});
        // Lists and maps check that a secret of any JSON shape is sealed whole and comes back with
        // the same shape.
        QTest::newRow("map") << QJsonValue(QJsonObject{{"code", 87654321}});
    }

    void sealsASecretOfEveryKindAndReadsItBackAsItCame()
    {
        QFETCH(QJsonValue, secret);
        const QJsonArray units{
            QJsonObject{{"id", 12}, {"sat_activation_code", secret}, {"csc_token", secret}}};
        SignedInState::setCompanies(units);

        for (int run = 0; run < 2; ++run) {
            QCOMPARE(*SignedInState::companies(), units);
            // An integer stays an integer, a real a real.
            QCOMPARE(SignedInState::companies()->at(0)["csc_token"].toVariant().typeId(),
                     secret.toVariant().typeId());
            // The second run repeats the checks after the store is read back from file.
            openStore();
        }
        // Only a sealed value becomes unreadable without its key.
        storage::StoreLayer::instance().reset();
        security::ValueSealer::instance().setKey(security::ValueSealer::newKey());
        openStore();
        // With a new key both sealed fields vanish from the unit rather than becoming null; only
        // the clear id is left.
        QCOMPARE(*SignedInState::companies(), (QJsonArray{QJsonObject{{"id", 12}}}));
    }

    // Secrets as earlier versions kept them: a text sealed as its bytes, any other kind in clear.
    void readsTheSecretsOfAnEarlierStore()
    {
        using storage::StoreMap;
        using storage::StoreValue;
        // This value is sealed as text before it is stored, in the way earlier stores kept a text
        // secret.
        const QString csc = QStringLiteral("8D2E6F10-3A7C-4B95-B0E4-71C9A5D2F386");
        // Written straight into the service's store, bypassing SignedInState, so the raw layout is
        // the earlier one.
        StorageService::storage().put(
            QStringLiteral("companies"),
            storage::StoreList{
                StoreMap{{QStringLiteral("id"), 12},
                         {QStringLiteral("csc_token"), security::ValueSealer::instance().seal(csc)},
                         {QStringLiteral("sat_activation_code"), 87654321},
                         {QStringLiteral("sat_sign_ac"), StoreValue()}}});
        // Reopening makes the read decode the file rather than return what was just put.
        openStore();
        QCOMPARE(*SignedInState::companies(),
                 (QJsonArray{QJsonObject{{"id", 12},
                                         {"csc_token", csc},
                                         {"sat_activation_code", 87654321},
                                         {"sat_sign_ac", QJsonValue::Null}}}));
    }

    void aLostKeyLeavesSecretsAbsentAndTheStoreOpen()
    {
        signIn(signInContent());
        storage::StoreLayer::instance().reset();
        security::ValueSealer::instance().setKey(security::ValueSealer::newKey());
        // The earlier session is on file under the old key. The store is reopened under a new key,
        // so none of the sealed values can be opened.
        openStore();

        QVERIFY(!SignedInState::authToken());
        const Company company = *SignedInState::company();
        // Every sealed company field reads as absent while the clear fields remain; state "SP" is
        // one of them.
        QVERIFY(!company.satActivationCode);
        QVERIFY(!company.satSignAc);
        QVERIFY(!company.cscToken);
        QCOMPARE(company.state, std::optional<QString>("SP"));
        const QJsonObject first = SignedInState::companies()->at(0).toObject();
        // In the unit list the secrets are dropped as keys, not kept as nulls.
        QVERIFY(!first.contains("csc_token"));
        QVERIFY(!first.contains("sat_activation_code"));
        QCOMPARE(first.value("name").toString(), QStringLiteral("Studio Ipê Beleza - Pinheiros"));
        // A null secret was never sealed and stays null.
        QVERIFY(SignedInState::companies()->at(1).toObject().value("sat_sign_ac").isNull());
        // 41 is the fixture user's id, kept in clear.
        QCOMPARE(SignedInState::operatorId(), std::optional<qint64>(41));
    }

    void aNewSignInKeepsTheWorkKeys()
    {
        signIn(signInContent());
        // The cashier id 77 and the XML id 901 are work keys that signIn never sets, so the second
        // sign-in must leave them alone.
        SignedInState::setCashierID(77);
        SignedInState::setIdXML(901);
        QJsonObject other = signInContent();
        QJsonObject user = other.value("user").toObject();
        // Only the user's id and token change in the second sign-in.
        user.insert("id", 52);
        user.insert("token", "another-token");
        other.insert("user", user);
        signIn(other);
        // Reopening checks that the kept and the replaced values agree on file and not only in
        // memory.
        openStore();
        QCOMPARE(SignedInState::operatorId(), std::optional<qint64>(52));
        QCOMPARE(SignedInState::authToken(), std::optional<QString>("another-token"));
        QCOMPARE(SignedInState::cashierID(), std::optional<qint64>(77));
        QCOMPARE(SignedInState::idXML(), std::optional<qint64>(901));
        QCOMPARE(SignedInState::products()->at(0).name, std::optional<QString>("Pomada"));
    }

    // The catalogue's bytes on file are those that earlier builds wrote and read: the kept file
    // is what writing these lists gives, byte for byte, and it reads back as them.
    void keepsTheCatalogueInTheStoredFormat()
    {
        SignedInState::setProducts(catalogueProducts());
        SignedInState::setServices({catalogueService()});
        SignedInState::setProfessionals({catalogueProfessional()});
        const QByteArray kept = testing::fixtureFile(QStringLiteral("catalogue.store"));
        // Compared as hex so that a mismatch prints readable bytes. The bytes must match the kept
        // fixture exactly.
        QCOMPARE(storeFile().toHex(), kept.toHex());

        // The layer is dropped before the folder is replaced, so the old store is closed first.
        storage::StoreLayer::instance().reset();
        m_dir = std::make_unique<QTemporaryDir>();
        // The store name plus ".store" is the file the store reads, so opening now decodes the
        // fixture's bytes.
        QFile copy(m_dir->filePath(QString::fromLatin1(StorageService::storeName) +
                                   QStringLiteral(".store")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        QCOMPARE(copy.write(kept), kept.size());
        copy.close();
        openStore();
        // Compared through toJson, which covers every field the models write.
        QCOMPARE(jsonOf(SignedInState::products()),
                 jsonOf(std::optional<QList<Product>>(catalogueProducts())));
        QCOMPARE(jsonOf(SignedInState::services()),
                 jsonOf(std::optional<QList<Service>>({catalogueService()})));
        QCOMPARE(jsonOf(SignedInState::professionals()),
                 jsonOf(std::optional<QList<Professional>>({catalogueProfessional()})));
    }

    void aUnitChangeKeepsTheSignInUnit()
    {
        signIn(signInContent());
        // Changing the unit id leaves company() as the unit that sign-in gave, id 12.
        SignedInState::setCompanyId(15);
        QCOMPARE(SignedInState::companyId(), std::optional<qint64>(15));
        QCOMPARE(SignedInState::company()->id, std::optional<qint64>(12));
    }
};

QTEST_GUILESS_MAIN(SignedInStateTest)
#include "tst_signed_in_state.moc"
