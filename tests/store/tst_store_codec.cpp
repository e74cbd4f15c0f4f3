/*
 * Unit tests for the storage codec that turns a key and a StoreValue into a checksummed frame and
 * reads it back. Helpers in the anonymous namespace assemble frames and typed value bytes by hand,
 * so tests can feed the codec inputs it would never write itself. One codec and its record
 * registry are shared by every test, and the pet adapter is registered before any test runs. The
 * tests cover exact golden bytes, round trips of each value kind, and refusals of bad values,
 * keys, frames and registrations. They also require that checkValueOfFrame, which checks lists of
 * records without reading them, accepts and refuses exactly what decodeFrame does.
 */
#include "services/storage/record_registry.h"
#include "services/storage/store_codec.h"
#include "services/storage/store_error.h"
#include "support/store_check.h"
#include "support/test_records.h"

#include <QTest>
#include <QtEndian>

#include <cmath>
#include <limits>

using namespace pdv::storage;
using pdv::testing::compareCheckWithReading;
using pdv::testing::outcome;
using pdv::testing::Pet;
using pdv::testing::PetAdapter;

// Lets StoreValue be a QTest data column, as writesGoldenFrames_data and readsEveryKindBack_data
// need.
Q_DECLARE_METATYPE(pdv::storage::StoreValue)

namespace {

// A frame around the given value bytes, with a correct length and checksum.
QByteArray frameAround(const QByteArray &key, const QByteArray &valueBytes)
{
    // Four zero bytes hold the place of the length field until the frame's final size is known.
    QByteArray frame(4, '\0');
    // The key type byte; refusesUnknownKeyType overwrites this byte at offset 4 with 2.
    frame += char(1);
    // The key length takes one byte, so a key longer than 255 bytes cannot be framed this way.
    frame += char(key.size());
    frame += key;
    frame += valueBytes;
    // Adds 4 so the length counts the checksum that is appended after it: a one-byte key with a
    // one-byte value gives 4 + 1 + 1 + 1 + 1 = 8, stored as 12.
    qToLittleEndian(quint32(frame.size() + 4), frame.data());
    char crc[4];
    // The checksum covers every byte before it, the length field included.
    qToLittleEndian(crc32(frame), crc);
    return frame + QByteArray(crc, 4);
}

// The checksum as the IEEE 802.3 definition reads, one byte and one bit at a time.
quint32 bytewiseCrc32(QByteArrayView data)
{
    // Starts from all ones, uses the reflected polynomial 0xEDB88320 and complements at the end,
    // which is the standard CRC-32 that checksumIsZlibCrc32 compares crc32 against.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

QByteArray le32(quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    return QByteArray(raw, 4);
}

QByteArray le64(double value)
{
    char raw[8];
    // Writes the IEEE bits of the double, so integers built with this helper reach the file as
    // doubles.
    qToLittleEndian(std::bit_cast<quint64>(value), raw);
    return QByteArray(raw, 8);
}

// The bytes of typed values, to build lists of records field by field.
QByteArray text(const QByteArray &utf8)
{
    // Type 4, a 32-bit little-endian byte count, then the bytes themselves.
    return char(4) + le32(quint32(utf8.size())) + utf8;
}

QByteArray integer(double value)
{
    // Type 1 is an integer stored as an 8-byte double.
    return char(1) + le64(value);
}

QByteArray list(const QList<QByteArray> &elements)
{
    // Type 10 is a generic list: a 32-bit count, then each element with its own type byte.
    return char(10) + le32(quint32(elements.size())) + elements.join();
}

// A record of the pet type; each field is an index byte and a typed value.
QByteArray pet(const QList<QByteArray> &fields)
{
    // The type byte of a record is 32 plus its registered type id, and the field count takes one
    // byte.
    return QByteArray(1, char(32 + PetAdapter::petTypeId)) + char(fields.size()) + fields.join();
}

QByteArray field(int index, const QByteArray &value)
{
    return char(index) + value;
}

} // namespace

class StoreCodecTest : public QObject
{
    Q_OBJECT

private:
    // Declared before m_codec because the codec is built from it and members are initialised in
    // declaration order.
    RecordRegistry m_registry;
    StoreCodec m_codec{m_registry};

    StoreValue roundTrip(const StoreValue &value)
    {
        const QByteArray frame = m_codec.encodeFrame(QStringLiteral("k"), value);
        // Uses the decoded value directly, since every caller encodes a value.
        return *m_codec.decodeFrame(frame).value;
    }

private slots:
    // Registered once for the whole run, so pet records decode in every test.
    void initTestCase() { m_registry.add(std::make_shared<PetAdapter>()); }

    void checksumIsZlibCrc32()
    {
        // The standard CRC-32 check value for the nine digits, and zero for no input.
        QCOMPARE(crc32("123456789"), 0xCBF43926u);
        QCOMPARE(crc32(""), 0u);
        // Eight bytes at a time, then the rest one by one: every length and start of a block
        // gives what the plain byte-at-a-time checksum gives.
        QByteArray bytes(80, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 131 + 17) ^ (i >> 3));
        // Starting at each offset from 0 to 7 places the part at every position relative to an
        // eight-byte block, and each length up to the end of the buffer is tried.
        for (qsizetype start = 0; start < 8; ++start) {
            for (qsizetype length = 0; start + length <= bytes.size(); ++length) {
                const QByteArrayView part = QByteArrayView(bytes).sliced(start, length);
                QCOMPARE(crc32(part), bytewiseCrc32(part));
            }
        }
    }

    void writesGoldenFrames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<StoreValue>("value");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("cashierID -1")
            << QStringLiteral("cashierID") << StoreValue(-1)
            << QByteArray::fromHex("1c000000010963617368696572494401000000"
                                   "000000f0bf8b6bf9c5");
        // An empty list takes the form of its declared element kind: a generic list (a
        // JSON array among them) is type 10, an empty integer list type 6.
        QTest::newRow("empty generic list")
            << QStringLiteral("a") << StoreValue(StoreList{})
            << QByteArray::fromHex("100000000101610a00000000e7e40894");
        QTest::newRow("empty integer list")
            << QStringLiteral("a") << StoreValue(QList<qint64>{})
            << QByteArray::fromHex("100000000101610600000000e609f851");
        QTest::newRow("list holding a null is type 10")
            << QStringLiteral("a") << StoreValue(StoreList{StoreValue(), StoreValue("x")})
            << QByteArray::fromHex("170000000101610a02000000000401000000786383913e");
        // A record is written as its type byte, its field count, then an index byte and a typed
        // value for each field.
        QTest::newRow("record: count, then index and value per field")
            << QStringLiteral("r") << StoreValue(StoreRecord::of(Pet{5, QStringLiteral("ab")}))
            << QByteArray::fromHex("1f000000010172270200010000000000001440010402000000616"
                                   "2ed5a0146");
    }

    // Texts reach the file as QString::toUtf8 writes them, whatever they hold.
    void writesTextsAsTheirUtf8_data()
    {
        QTest::addColumn<QString>("text");
        // The empty case also checks that a zero byte count is written with no bytes after it.
        QTest::newRow("empty") << QString();
        QTest::newRow("plain") << QStringLiteral("Produto de mercearia 500 g");
        QTest::newRow("accents and symbols") << QStringLiteral("Pão de queijo ½ kg — 5 €");
        QTest::newRow("outside the basic plane") << QStringLiteral("caf\U0001F600e");
        // Built from single QChars because these halves of surrogate pairs do not stand alone in a
        // literal; whatever toUtf8 makes of them is what the codec must write.
        QString lone = QStringLiteral("a");
        lone += QChar(0xD800);
        lone += QLatin1Char('b');
        lone += QChar(0xDC00);
        lone += QChar(0xD83D);
        QTest::newRow("lone surrogates") << lone;
        QTest::newRow("two high surrogates")
            << (QString(QChar(0xD83D)) + QChar(0xD83D) + QChar(0xDE00));
    }

    void writesTextsAsTheirUtf8()
    {
        QFETCH(QString, text);
        const QByteArray utf8 = text.toUtf8();
        const QByteArray frame = m_codec.encodeFrame(QStringLiteral("k"), StoreValue(text));
        // Offset 7 skips the four-byte length, the key type byte, the key length byte and the key
        // "k"; the size minus 11 also drops the four checksum bytes, leaving only the value.
        QCOMPARE(frame.sliced(7, frame.size() - 11).toHex(),
                 (char(4) + le32(quint32(utf8.size())) + utf8).toHex());
        const QByteArray list =
            m_codec.encodeFrame(QStringLiteral("k"), StoreValue(QStringList{text}));
        QCOMPARE(list.sliced(7, list.size() - 11).toHex(),
                 (char(9) + le32(1) + le32(quint32(utf8.size())) + utf8).toHex());
    }

    void writesGoldenFrames()
    {
        QFETCH(QString, key);
        QFETCH(StoreValue, value);
        QFETCH(QByteArray, frame);
        QCOMPARE(m_codec.encodeFrame(key, value).toHex(), frame.toHex());
        // checkFrame returns the frame's length when the frame passes and 0 otherwise, as
        // checksBadFrames expects.
        QCOMPARE(StoreCodec::checkFrame(frame, 0), quint32(frame.size()));
        const StoreCodec::Frame decoded = m_codec.decodeFrame(frame);
        QCOMPARE(keyText(decoded.key), key);
        // Encoding what was decoded must give the golden bytes again, so nothing is lost or
        // reordered by a round trip.
        QCOMPARE(m_codec.encodeFrame(decoded.key, decoded.value).toHex(), frame.toHex());
    }

    void readsEveryKindBack_data()
    {
        QTest::addColumn<StoreValue>("value");
        QTest::newRow("null") << StoreValue();
        QTest::newRow("integer") << StoreValue(qint64(-123456789012));
        QTest::newRow("double") << StoreValue(3.25);
        QTest::newRow("true") << StoreValue(true);
        QTest::newRow("text") << StoreValue(QStringLiteral("Cartão de Crédito"));
        QTest::newRow("bytes") << StoreValue(QByteArray("\x00\xff\x10", 3));
        QTest::newRow("integer list") << StoreValue(QList<qint64>{1, -2, 3});
        QTest::newRow("double list") << StoreValue(QList<double>{0.5, -1.25});
        QTest::newRow("bool list") << StoreValue(QList<bool>{true, false});
        QTest::newRow("text list") << StoreValue(QStringList{QStringLiteral("a"), QString()});
        QTest::newRow("nested map") << StoreValue(StoreMap{
            {StoreValue("id"), StoreValue(1)},
            {StoreValue("tags"), StoreValue(StoreList{StoreValue("x"), StoreValue(2.5)})},
            {StoreValue(7), StoreValue(StoreMap{{StoreValue("deep"), StoreValue(false)}})}});
        // More distinct keys than the codec shares between maps, a third of them too long to
        // be shared at all.
        StoreMap manyKeys;
        for (int i = 0; i < 3000; ++i) {
            const QString key = QStringLiteral("campo%1").arg(i);
            // Every third key, those where i % 3 is 0, is padded with dots to 80 characters;
            // campo0, for one, becomes campo0 followed by 74 dots.
            manyKeys.push_back({i % 3 != 0 ? key : key.leftJustified(80, QLatin1Char('.')), i});
        }
        QTest::newRow("map of 3000 distinct keys") << StoreValue(manyKeys);
        QTest::newRow("utc date-time")
            << StoreValue(QDateTime::fromMSecsSinceEpoch(1765000000123, Qt::UTC));
        QTest::newRow("local date-time")
            << StoreValue(QDateTime::fromMSecsSinceEpoch(1765000000123, Qt::LocalTime));
    }

    void readsEveryKindBack()
    {
        QFETCH(StoreValue, value);
        QCOMPARE(roundTrip(value), value);
    }

    void integersAreExactUpTo2Pow53_data()
    {
        QTest::addColumn<qint64>("written");
        QTest::addColumn<qint64>("readBack");
        QTest::newRow("small") << qint64(42) << qint64(42);
        QTest::newRow("2^53") << (qint64(1) << 53) << (qint64(1) << 53);
        // 2^53 + 1 has no exact double, so storing it as type 1 rounds it to 2^53; the negative
        // case rounds the same way toward -2^53.
        QTest::newRow("2^53+1 rounds") << (qint64(1) << 53) + 1 << (qint64(1) << 53);
        QTest::newRow("-2^53-1 rounds") << -(qint64(1) << 53) - 1 << -(qint64(1) << 53);
    }

    void integersAreExactUpTo2Pow53()
    {
        QFETCH(qint64, written);
        QFETCH(qint64, readBack);
        QCOMPARE(*roundTrip(written).get<qint64>(), readBack);
    }

    void readsRecordsThroughTheirAdapter()
    {
        // A null between records, and a record whose id and name are both empty, must survive
        // inside a generic list.
        const StoreValue list(
            StoreList{StoreValue(StoreRecord::of(Pet{1, QStringLiteral("Rex")})), StoreValue(),
                      StoreValue(StoreRecord::of(Pet{std::nullopt, std::nullopt}))});
        const StoreList back = *roundTrip(list).get<StoreList>();
        QCOMPARE(back.size(), std::size_t(3));
        QCOMPARE(back[0].get<StoreRecord>()->as<Pet>()->name, QStringLiteral("Rex"));
        QVERIFY(back[1].isNull());
        QVERIFY(!back[2].get<StoreRecord>()->as<Pet>()->id);
    }

    void readsLaterFieldIndexOverEarlierAndIgnoresUnknown()
    {
        // Fields: 1 "a", 9 true (unknown index), 1 "b".
        const QByteArray record = QByteArray(1, char(32 + PetAdapter::petTypeId)) + char(3) +
                                  char(1) + char(4) + le32(1) + "a" + char(9) + char(3) + char(1) +
                                  char(1) + char(4) + le32(1) + "b";
        const StoreCodec::Frame frame = m_codec.decodeFrame(frameAround("r", record));
        QCOMPARE(frame.value->get<StoreRecord>()->as<Pet>()->name, QStringLiteral("b"));
    }

    void refusesValuesItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("valueBytes");
        // Each value sits in a frame with a correct length and checksum, so only the value bytes
        // can cause the refusal.
        QTest::newRow("list of links (12)") << QByteArray(1, char(12)) + le32(0);
        QTest::newRow("big integer (17)") << QByteArray(1, char(17)) + le32(0);
        QTest::newRow("unknown type 13") << QByteArray(1, char(13));
        QTest::newRow("unregistered record type") << QByteArray(1, char(32 + 100)) + char(0);
        QTest::newRow("integer NaN")
            << QByteArray(1, char(1)) + le64(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("integer infinite")
            << QByteArray(1, char(1)) + le64(std::numeric_limits<double>::infinity());
        // 2^63 is one more than the largest qint64, so this double has no integer to become.
        QTest::newRow("integer 2^63") << QByteArray(1, char(1)) + le64(9223372036854775808.0);
        QTest::newRow("integer list holding 1e300")
            << QByteArray(1, char(6)) + le32(1) + le64(1e300);
        // The byte count claims far more bytes than the frame holds.
        QTest::newRow("text longer than its frame") << QByteArray(1, char(4)) + le32(0xFFFFFFFF);
        QTest::newRow("list count past the end") << QByteArray(1, char(10)) + le32(0x7FFFFFFF);
        // A count of 2 is followed by only one double.
        QTest::newRow("double list count past the end")
            << QByteArray(1, char(7)) + le32(2) + le64(1.0);
        QTest::newRow("map count past the end") << QByteArray(1, char(11)) + le32(100000) + char(0);
        QTest::newRow("truncated double") << QByteArray(1, char(2)) + QByteArray(3, '\0');
        // Field 0 of a pet holds a value of type 3 where the pet's id is expected.
        QTest::newRow("record field of the wrong kind")
            << QByteArray(1, char(32 + PetAdapter::petTypeId)) + char(1) + char(0) + char(3) +
                   char(1);
        // A complete null value followed by one more byte.
        QTest::newRow("bytes after the value") << QByteArray(1, char(0)) + char(0);
        QByteArray deep;
        // Each step is a one-element generic list, so the null sits 10000 lists deep.
        for (int i = 0; i < 10000; ++i)
            deep += char(10) + le32(1);
        QTest::newRow("lists nested 10000 deep") << deep + char(0);
    }

    void refusesValuesItCannotRead()
    {
        QFETCH(QByteArray, valueBytes);
        const QByteArray frame = frameAround("k", valueBytes);
        // checkFrame looks only at the length and checksum, so it passes frames whose value
        // decodeFrame refuses.
        QVERIFY(StoreCodec::checkFrame(frame, 0) != 0);
        QVERIFY_THROWS_EXCEPTION(StoreError, m_codec.decodeFrame(frame));
    }

    // A list of records is only checked at open and read when it is asked for: the check must
    // refuse what reading refuses, with the same error, and take what reading takes.
    void checksAListOfRecordsAsReadingWould_data()
    {
        QTest::addColumn<QByteArray>("valueBytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("leftInFrame");
        const QByteArray rex = pet({field(0, integer(1)), field(1, text("Rex"))});
        // Field 1 holds a null, so this pet has an id and no name.
        const QByteArray nameless = pet({field(0, integer(2)), field(1, QByteArray(1, char(0)))});
        QTest::newRow("two pets") << list({rex, nameless}) << true << true;
        QTest::newRow("a null and a pet") << list({QByteArray(1, char(0)), rex}) << true << true;
        QTest::newRow("an id that is a text")
            << list({rex, pet({field(0, text("1"))})}) << false << false;
        QTest::newRow("a name that is an integer")
            << list({pet({field(1, integer(7))})}) << false << false;
        QTest::newRow("the later of two ids, an integer")
            << list({pet({field(0, text("x")), field(0, integer(3))})}) << true << true;
        QTest::newRow("the later of two ids, a text")
            << list({pet({field(0, integer(3)), field(0, text("x"))})}) << false << false;
        QTest::newRow("fields out of order")
            << list({pet({field(1, text("Rex")), field(0, integer(1))})}) << true << true;
        const QByteArray map = char(11) + le32(1) + text("a") + integer(1);
        // The second map has an integer key, so maps under an unknown index must accept keys of
        // any kind.
        const QByteArray numberKeyMap = char(11) + le32(1) + integer(1) + integer(2);
        QTest::newRow("an unknown index holding maps")
            << list({pet({field(0, integer(1)), field(9, list({map, numberKeyMap}))})}) << true
            << true;
        QTest::newRow("a record inside a field")
            << list({pet({field(0, integer(1)), field(9, rex)})}) << true << false;
        QTest::newRow("more fields than bytes")
            << list({QByteArray(1, char(32 + PetAdapter::petTypeId)) + char(5) +
                     field(0, integer(1))})
            << false << false;
        QTest::newRow("an integer that is not a number")
            << list({pet({field(0, integer(std::numeric_limits<double>::quiet_NaN()))})}) << false
            << false;
        QTest::newRow("a record of no registered type")
            << list({QByteArray(1, char(32 + 100)) + char(0)}) << false << false;
        QTest::newRow("a list of maps") << list({map}) << true << false;
        QTest::newRow("only nulls") << list({QByteArray(1, char(0))}) << true << false;
        // The list is complete, and the one byte after it must make both paths refuse the value.
        QTest::newRow("bytes after the list") << list({rex}) + char(0) << false << false;
        QByteArray deep = QByteArray(1, char(0));
        // maxNesting lists around a null, placed in a pet field inside a list, take the null past
        // the limit.
        for (int i = 0; i < StoreCodec::maxNesting; ++i)
            deep = list({deep});
        QTest::newRow("a field nested too deeply")
            << list({pet({field(9, deep)})}) << false << false;
        // With no value bytes the frame removes its key, which reading accepts and leaves nothing
        // in the frame.
        QTest::newRow("no value: the frame removes its key") << QByteArray() << true << false;
    }

    void checksAListOfRecordsAsReadingWould()
    {
        QFETCH(QByteArray, valueBytes);
        QFETCH(bool, readable);
        QFETCH(bool, leftInFrame);
        const QByteArray frame = frameAround("k", valueBytes);
        // decodeFrame must succeed exactly when the row says the value is readable.
        QCOMPARE(!outcome(m_codec, [&] { return m_codec.decodeFrame(frame); }).failed, readable);
        // leftInFrame reports whether checkValueOfFrame leaves the value in the frame instead of
        // reading it at once.
        QCOMPARE(outcome(m_codec, [&] { return m_codec.checkValueOfFrame(frame); }).leftInFrame,
                 leftInFrame);
        // Also compares the two paths as a whole, including the error on refusal, as the comment
        // above the data function requires.
        compareCheckWithReading(m_codec, frame);
    }

    // Every byte of a good list changed in turn to every value: the check and the reading agree
    // on each frame that results.
    void checkAgreesWithReadingOnDamagedLists()
    {
        const QByteArray map = char(11) + le32(1) + text("a") + integer(1);
        // Mixes a pet, a null, and a pet with fields out of order and a map under an unknown
        // index, so damage can reach each path through the check.
        const QByteArray good =
            list({pet({field(0, integer(1)), field(1, text("Rex"))}), QByteArray(1, char(0)),
                  pet({field(1, QByteArray(1, char(0))), field(0, integer(-4)),
                       field(9, list({map}))})});
        for (qsizetype at = 0; at < good.size(); ++at) {
            // Every value of every byte makes good.size() × 256 frames, each with a new correct
            // checksum, so only the value bytes are damaged.
            for (int byte = 0; byte < 256; ++byte) {
                QByteArray damaged = good;
                damaged[at] = char(byte);
                compareCheckWithReading(m_codec, frameAround("k", damaged));
                // Checked after each frame so that the first failure names the byte and value that
                // caused it.
                if (QTest::currentTestFailed())
                    QFAIL(qPrintable(QStringLiteral("byte %1 set to %2").arg(at).arg(byte)));
            }
        }
    }

    void refusesUnknownKeyType()
    {
        QByteArray frame = frameAround("k", QByteArray(1, char(0)));
        // Offset 4 is the key type byte; the checksum is recomputed below so that this byte is the
        // only fault.
        frame[4] = char(2);
        const quint32 crc = crc32(QByteArrayView(frame).first(frame.size() - 4));
        qToLittleEndian(crc, frame.data() + frame.size() - 4);
        QVERIFY_THROWS_EXCEPTION(StoreError, m_codec.decodeFrame(frame));
    }

    void readsNumberKeys()
    {
        // A quint32 key is read back as its decimal text.
        QCOMPARE(keyText(m_codec.decodeFrame(m_codec.encodeFrame(quint32(77), StoreValue(1))).key),
                 QStringLiteral("77"));
    }

    void refusesWhatItCannotWrite()
    {
        QVERIFY_THROWS_EXCEPTION(
            StoreError, m_codec.encodeFrame(QString(256, QLatin1Char('k')), StoreValue(1)));
        struct Unregistered
        {
        };
        QVERIFY_THROWS_EXCEPTION(
            StoreError, m_codec.encodeFrame(QStringLiteral("k"), StoreRecord::of(Unregistered{})));
    }

    void checksBadFrames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = m_codec.encodeFrame(QStringLiteral("k"), StoreValue(1));
        QByteArray flipped = good;
        // Flipping one bit of the stored checksum leaves the length correct and the data
        // unchanged.
        flipped[flipped.size() - 2] = char(flipped[flipped.size() - 2] ^ 0x40);
        QTest::newRow("three bytes") << good.first(3);
        // The length field and the checksum take eight bytes, so any length below 8 cannot
        // describe a frame.
        QTest::newRow("length below 8") << le32(7) + QByteArray(8, '\0');
        // The length field still claims the full size, but the last byte is gone.
        QTest::newRow("length past the end") << good.first(good.size() - 1);
        QTest::newRow("flipped checksum") << flipped;
    }

    void checksBadFrames()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(StoreCodec::checkFrame(bytes, 0), 0u);
    }

    void refusesBadRegistrations()
    {
        RecordRegistry registry;
        // 223 is the largest id accepted, since 32 + 223 = 255 still fits in the type byte and 224
        // is refused.
        registry.add(std::make_shared<PetAdapter>(223));
        QVERIFY_THROWS_EXCEPTION(StoreError, registry.add(std::make_shared<PetAdapter>(224)));
        QVERIFY_THROWS_EXCEPTION(StoreError, registry.add(std::make_shared<PetAdapter>(-1)));
        QVERIFY_THROWS_EXCEPTION(StoreError, registry.add(std::make_shared<PetAdapter>(223)));
        // The same model under a second number.
        QVERIFY_THROWS_EXCEPTION(StoreError, registry.add(std::make_shared<PetAdapter>(0)));
        // Only the first registration holds; the refused ones left nothing under 0.
        QVERIFY(registry.byTypeId(223));
        QVERIFY(!registry.byTypeId(0));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(StoreCodecTest)
#include "tst_store_codec.moc"
