// The Credential Manager of the signed-in Windows user, under target names of the test's own:
// the program's own target is never touched.
#include "platform/windows_credentials.h"

#include <QTest>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace pdv::platform::WindowsCredentials {

// QTest looks for a toString overload in the type's own namespace to print an Outcome when a
// QCOMPARE fails; QTest frees the returned string with delete[], which is why each branch returns
// a qstrdup copy.
char *toString(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Found:
        return qstrdup("Found");
    case Outcome::NotFound:
        return qstrdup("NotFound");
    case Outcome::Unavailable:
        return qstrdup("Unavailable");
    }
    // Reached only when the value matches none of the three named enumerators, such as an integer
    // cast to Outcome.
    return qstrdup("?");
}

} // namespace pdv::platform::WindowsCredentials

namespace WindowsCredentials = pdv::platform::WindowsCredentials;
using WindowsCredentials::Outcome;

class WindowsCredentialsTest : public QObject
{
    Q_OBJECT

private:
    // Target name for the current test function, set fresh by init and removed by cleanup.
    QString m_target;

private slots:
    void init()
    {
        // A new UUID before every test function and data row keeps rows and concurrent runs from
        // sharing a credential.
        m_target = u"Tarvik PDV tests/%1"_s.arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    }

    // QTest calls cleanup after each test function even when a check in it failed, so no test
    // credential is left behind; removing a target already gone still succeeds.
    void cleanup() { WindowsCredentials::remove(m_target); }

    void keepsTheSecretAsWrittenUntilRemoved_data()
    {
        QTest::addColumn<QByteArray>("secret");
        // Both rows hold zero bytes, so a write or read that stopped at the first zero byte would
        // fail the comparison of the secret read back.
        QTest::newRow("a sealing key with zero bytes at both ends and inside")
            << QByteArray::fromHex(
                   "00a3000000ff7e1c00d4e5f60000000102030405060708090a0b0c0d0e0f1000");
        QTest::newRow("one zero byte") << QByteArray(1, '\0');
    }

    void keepsTheSecretAsWrittenUntilRemoved()
    {
        QFETCH(QByteArray, secret);

        QVERIFY(WindowsCredentials::write(m_target, secret));
        WindowsCredentials::ReadResult stored = WindowsCredentials::read(m_target);
        QCOMPARE(stored.outcome, Outcome::Found);
        QCOMPARE(stored.secret, secret);

        // A shorter secret replaces the first whole, with nothing of it left at the end.
        QVERIFY(WindowsCredentials::write(m_target, "k"));
        stored = WindowsCredentials::read(m_target);
        QCOMPARE(stored.outcome, Outcome::Found);
        QCOMPARE(stored.secret, QByteArray("k"));

        QVERIFY(WindowsCredentials::remove(m_target));
        stored = WindowsCredentials::read(m_target);
        QCOMPARE(stored.outcome, Outcome::NotFound);
        QCOMPARE(stored.secret, QByteArray());
    }

    // Writing m_target first means the store holds a name that is a prefix of other, so NotFound
    // shows that names are matched whole.
    void aTargetNeverWrittenIsNotFound()
    {
        QVERIFY(WindowsCredentials::write(m_target, "secret"));
        const QString other = m_target + u"/other"_s;

        const WindowsCredentials::ReadResult stored = WindowsCredentials::read(other);
        QCOMPARE(stored.outcome, Outcome::NotFound);
        QCOMPARE(stored.secret, QByteArray());
        // Removing what is not there succeeds, and leaves the other target alone.
        QVERIFY(WindowsCredentials::remove(other));
        QCOMPARE(WindowsCredentials::read(m_target).secret, QByteArray("secret"));
    }
};

// The credential store needs no GUI, so a QCoreApplication runs the tests.
QTEST_GUILESS_MAIN(WindowsCredentialsTest)
#include "tst_windows_credentials.moc"
