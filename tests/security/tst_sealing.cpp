#include "services/security/file_key_vault.h"
#include "services/security/key_vault.h"
#include "services/security/value_sealer.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace pdv::security;

namespace {

// A credential store held in memory, that may be unavailable.
class MemoryVault : public KeyVault
{
public:
    Status status = Status::NotFound;
    QByteArray key;
    int writes = 0;

    QCoro::Task<ReadResult> read() override { co_return ReadResult{status, key}; }
    QCoro::Task<bool> write(QByteArray newKey) override
    {
        ++writes;
        if (status == Status::Unavailable)
            co_return false;
        key = newKey;
        status = Status::Found;
        co_return true;
    }
};

} // namespace

class SealingTest : public QObject
{
    Q_OBJECT

private slots:
    void sealsAndOpensOnlyWithTheSameKey()
    {
        ValueSealer sealer;
        sealer.setKey(ValueSealer::newKey());
        const QString secret = QStringLiteral("Bearer eyJhbGciOi.ação");
        const QByteArray sealed = sealer.seal(secret);
        QVERIFY(!sealed.contains(secret.toUtf8()));
        QCOMPARE(sealer.open(sealed), std::optional<QString>(secret));
        QVERIFY(sealer.seal(secret) != sealed); // a fresh nonce each time

        QByteArray tampered = sealed;
        tampered[tampered.size() - 1] = char(tampered[tampered.size() - 1] ^ 1);
        QVERIFY(!sealer.open(tampered));
        QVERIFY(!sealer.open(sealed.first(10)));

        ValueSealer other;
        other.setKey(ValueSealer::newKey());
        QVERIFY(!other.open(sealed));
        QVERIFY(!ValueSealer().open(sealed));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, other.setKey(QByteArray(16, 'k')));
    }

    void findsOrMakesTheKey_data()
    {
        QTest::addColumn<int>("credentialStatus");
        QTest::addColumn<bool>("fileHoldsKey");
        QTest::addColumn<QString>("keyFrom");
        QTest::addColumn<QString>("newKeyGoesTo");
        const int found = int(KeyVault::Status::Found);
        const int notFound = int(KeyVault::Status::NotFound);
        const int unavailable = int(KeyVault::Status::Unavailable);
        QTest::newRow("credential store holds it") << found << true << "credential store"
                                                   << "";
        QTest::newRow("kept in the file from a run without credential store")
            << notFound << true << "file"
            << "";
        QTest::newRow("first run with a credential store") << notFound << false << "new"
                                                           << "credential store";
        QTest::newRow("first run without one") << unavailable << false << "new"
                                               << "file";
        QTest::newRow("no credential store, file holds it") << unavailable << true << "file"
                                                            << "";
    }

    void findsOrMakesTheKey()
    {
        QFETCH(int, credentialStatus);
        QFETCH(bool, fileHoldsKey);
        QFETCH(QString, keyFrom);
        QFETCH(QString, newKeyGoesTo);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config/store.key"));
        FileKeyVault file(path);
        const QByteArray fileKey = ValueSealer::newKey();
        if (fileHoldsKey)
            QVERIFY(QCoro::waitFor(file.write(fileKey)));
        MemoryVault credentials;
        credentials.status = KeyVault::Status(credentialStatus);
        if (credentials.status == KeyVault::Status::Found)
            credentials.key = ValueSealer::newKey();
        const QByteArray storedKey = credentials.key;

        const QByteArray key = QCoro::waitFor(loadSealingKey(credentials, file));

        QCOMPARE(key.size(), ValueSealer::keySize);
        if (keyFrom == "credential store")
            QCOMPARE(key, storedKey);
        else if (keyFrom == "file")
            QCOMPARE(key, fileKey);
        if (newKeyGoesTo == "credential store")
            QCOMPARE(credentials.key, key);
        if (newKeyGoesTo == "file") {
            QCOMPARE(QCoro::waitFor(file.read()).key, key);
            const QFileDevice::Permissions others =
                QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
            QCOMPARE(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
        }
        if (newKeyGoesTo.isEmpty())
            QCOMPARE(credentials.writes, 0);
    }
};

QTEST_GUILESS_MAIN(SealingTest)
#include "tst_sealing.moc"
