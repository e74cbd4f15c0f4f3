/*
 * Checks how secrets are sealed and where the sealing key is kept. ValueSealer seals a string with
 * one key and opens it only with that key, failing on altered or short input. loadSealingKey takes
 * the key from a credential store (played by the in-memory MemoryVault) or from a FileKeyVault, or
 * makes a new one and writes it to one of them, depending on what each holds. othersAccess reads a
 * file's permissions on each platform and reports who besides the current user may reach it, so
 * the tests can require that a written key file is private.
 */
#include "services/security/file_key_vault.h"
#include "services/security/key_vault.h"
#include "services/security/value_sealer.h"
#include "support/wine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <aclapi.h>
#include <sddl.h>
#include <vector>
#include <windows.h>
#endif

using namespace pdv::security;

namespace {

#ifdef Q_OS_WIN
using pdv::testing::underWine;

// Returns the SID as text and frees the buffer that ConvertSidToStringSidW allocated; when
// conversion fails it returns a placeholder, which never equals a real user's SID text.
QString sidText(PSID sid)
{
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return QStringLiteral("an unreadable SID");
    const QString result = QString::fromWCharArray(text);
    LocalFree(text);
    return result;
}

// Queries the token twice, first for the size of the TokenUser data and then for the data itself;
// an empty result means every allowed entry is counted as someone else.
QString currentUser()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<std::byte> user(size);
    const bool knowsUser = GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    return knowsUser ? sidText(reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid) : QString();
}

// Who but the current user may get at the file, as the system keeps it; empty for no one.
// Windows keeps that in the file's access list, which must take nothing from its folder's.
// Wine keeps no access list of a file: it makes one up from the Unix mode, never protected and
// always with SYSTEM in it, so under Wine this shows only that no one else is let in.
QString othersAccess(const QString &path)
{
    // Outside Wine, a descriptor whose list is not protected inherits from its folder and is
    // reported as such; a null list lets everyone in. Only allow entries are examined, deny
    // entries are skipped, and each allowed SID other than the current user's is listed. Under
    // Wine the SYSTEM entry that Wine always adds is ignored.
    const bool wine = underWine();
    const std::wstring name = path.toStdWString();
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return QStringLiteral("unknown: the access list cannot be read");
    QStringList others;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!wine && (!GetSecurityDescriptorControl(descriptor, &control, &revision) ||
                  !(control & SE_DACL_PROTECTED)))
        others << QStringLiteral("whoever the folder lets in");
    if (!dacl)
        others << QStringLiteral("everyone: there is no access list");
    const QString user = currentUser();
    for (DWORD index = 0; dacl && index < dacl->AceCount; ++index) {
        void *entry = nullptr;
        if (!GetAce(dacl, index, &entry))
            continue;
        if (static_cast<ACE_HEADER *>(entry)->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        const QString allowed = sidText(&static_cast<ACCESS_ALLOWED_ACE *>(entry)->SidStart);
        if (allowed != user && !(wine && allowed == QLatin1String("S-1-5-18")))
            others << allowed;
    }
    // The list points into the descriptor, so the descriptor is freed only after the loop has
    // finished with the list.
    LocalFree(descriptor);
    return others.join(QStringLiteral(", "));
}
#else
QString othersAccess(const QString &path)
{
    // Every group and other bit counts; the owner's own bits are ignored, so a file with mode 0600
    // gives an empty result.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions granted = QFileInfo(path).permissions() & others;
    return granted ? QStringLiteral("group or others, permissions 0x%1").arg(granted.toInt(), 0, 16)
                   : QString();
}
#endif

// A credential store held in memory, that may be unavailable.
class MemoryVault : public KeyVault
{
public:
    // Starts as NotFound with no key; tests set status and key directly to model each state of a
    // credential store.
    Status status = Status::NotFound;
    QByteArray key;
    int writes = 0;

    QCoro::Task<ReadResult> read() override { co_return ReadResult{status, key}; }
    // Every attempt is counted, even one that fails; an unavailable store refuses the key and
    // stays unavailable, and a successful write makes the store Found.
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
        // The secret mixes ASCII and non-ASCII text, so a round trip must keep the UTF-8
        // characters intact.
        const QString secret = QStringLiteral("Bearer eyJhbGciOi.ação");
        const QByteArray sealed = sealer.seal(secret);
        QVERIFY(!sealed.contains(secret.toUtf8()));
        QCOMPARE(sealer.open(sealed), std::optional<QString>(secret));
        QVERIFY(sealer.seal(secret) != sealed); // a fresh nonce each time

        QByteArray tampered = sealed;
        // Flipping one bit of the last byte must make open fail, and so must cutting the sealed
        // value to its first 10 bytes.
        tampered[tampered.size() - 1] = char(tampered[tampered.size() - 1] ^ 1);
        QVERIFY(!sealer.open(tampered));
        QVERIFY(!sealer.open(sealed.first(10)));

        ValueSealer other;
        other.setKey(ValueSealer::newKey());
        QVERIFY(!other.open(sealed));
        // Neither a sealer with another key nor one with no key may open the value, and a 16-byte
        // key is refused with runtime_error.
        QVERIFY(!ValueSealer().open(sealed));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, other.setKey(QByteArray(16, 'k')));
    }

    void findsOrMakesTheKey_data()
    {
        // Each row gives the credential store's state and whether the key file already holds a
        // key, then where the key must come from and where a newly made key must be written; an
        // empty destination means that no key is written anywhere.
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
        // The key file lies in a subfolder that does not exist yet, so writing it must create that
        // folder.
        const QString path = dir.filePath(QStringLiteral("config/store.key"));
        FileKeyVault file(path);
        const QByteArray fileKey = ValueSealer::newKey();
        if (fileHoldsKey)
            QVERIFY(QCoro::waitFor(file.write(fileKey)));
        MemoryVault credentials;
        credentials.status = KeyVault::Status(credentialStatus);
        if (credentials.status == KeyVault::Status::Found)
            credentials.key = ValueSealer::newKey();
        // Copied before loading, because a load that writes a new key changes credentials.key.
        const QByteArray storedKey = credentials.key;

        const QByteArray key = QCoro::waitFor(loadSealingKey(credentials, file));

        // Whichever source is used, the key has ValueSealer::keySize bytes.
        QCOMPARE(key.size(), ValueSealer::keySize);
        if (keyFrom == "credential store")
            QCOMPARE(key, storedKey);
        else if (keyFrom == "file")
            QCOMPARE(key, fileKey);
        if (newKeyGoesTo == "credential store")
            QCOMPARE(credentials.key, key);
        if (newKeyGoesTo == "file") {
            QCOMPARE(QCoro::waitFor(file.read()).key, key);
            // A key newly written to the file must leave it with no access for anyone but the
            // current user.
            QCOMPARE(othersAccess(path), QString());
        }
        // Where a key is found, the credential store is never written to, not even to copy in a
        // key taken from the file.
        if (newKeyGoesTo.isEmpty())
            QCOMPARE(credentials.writes, 0);
    }

    // A key file is replaced whole, and is private as a new one is, also where a write that
    // broke off left its new file aside.
    void replacesTheKeyFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.key"));
        FileKeyVault file(path);
        // An earlier key file exists, and a ".new" file left beside it stands for a write that
        // broke off partway.
        QVERIFY(QCoro::waitFor(file.write(QByteArray(64, 'o'))));
        QFile leftover(path + QStringLiteral(".new"));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("torn");
        leftover.close();

        const QByteArray key = ValueSealer::newKey();
        QVERIFY(QCoro::waitFor(file.write(key)));

        QCOMPARE(QCoro::waitFor(file.read()).key, key);
        // After the write only store.key is left in the folder; Hidden is included so that a
        // leftover dot file would show up too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("store.key")});
        QCOMPARE(othersAccess(path), QString());
    }
};

QTEST_GUILESS_MAIN(SealingTest)
#include "tst_sealing.moc"
