/*
 * Turns store keys and values into checksummed frames and back. Writer encodes one frame into a
 * growing little-endian buffer, and Reader decodes one, throwing StoreError on bytes it cannot
 * take. Reader and the codec share one table of map-key texts across frames. For a frame whose
 * value is a list of records, checkValueOfFrame can instead walk the bytes with Checker, which
 * repeats Reader's checks without building anything. It asks each record adapter, through a cached
 * sample built from the record's field kinds, whether it would read such a record, and decodes the
 * frame in full whenever it cannot vouch for it.
 */
#include "store_codec.h"

#include "store_error.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cmath>
#include <cstring>
#include <span>

namespace pdv::storage {

namespace {

// The first byte of every encoded value. A record's byte is FirstRecordType plus its adapter's
// typeId. Reader hands any unlisted byte to record(), which refuses it unless an adapter has that
// id; Checker gives up on any unlisted byte.
enum TypeByte : quint8
{
    NullType = 0,
    IntegerType = 1,
    DoubleType = 2,
    BoolType = 3,
    TextType = 4,
    ByteListType = 5,
    IntegerListType = 6,
    DoubleListType = 7,
    BoolListType = 8,
    TextListType = 9,
    ListType = 10,
    MapType = 11,
    LocalDateTimeType = 16,
    DateTimeType = 18,
    FirstRecordType = 32,
};

// The byte after a frame's length: a NumberKey is followed by four bytes, a TextKey by a one-byte
// length and then UTF-8.
enum KeyTypeByte : quint8
{
    NumberKey = 0,
    TextKey = 1,
};

// Slicing by eight: table k gives the checksum of a byte followed by k zero bytes, so that
// eight bytes are folded in at a time. Table 0 is the byte-at-a-time table.
using CrcTables = std::array<std::array<quint32, 256>, 8>;

// Table 0 runs each byte through eight shift-and-xor steps. Table k pushes table k-1's entry
// through one more zero byte using table 0. Since crcTables below is constexpr, this all happens
// at compile time.
constexpr CrcTables makeCrcTables()
{
    CrcTables tables{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (quint32 n = 0; n < 256; ++n)
            tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFFu];
    }
    return tables;
}

constexpr CrcTables crcTables = makeCrcTables();

// Bounds on the shared map keys, so that a store of unusual maps cannot grow the table.
constexpr qsizetype maxSharedKeySize = 64;
constexpr qsizetype maxSharedKeys = 1024;
// Likewise for the record shapes whose reading is known.
constexpr qsizetype maxRecordShapes = 1024;

// 2^63 as a double: every double below it (and at or above -2^63) fits in qint64.
constexpr double int64Limit = 9223372036854775808.0;

// Builds one frame in m_out. It throws StoreError on anything the format cannot hold, and the
// half-built buffer is then simply dropped with the Writer.
class Writer
{
public:
    explicit Writer(const RecordRegistry &registry)
        : m_registry(registry)
    {
        m_out.reserve(4096);
    }

    QByteArray &bytes() { return m_out; }

    void byte(quint8 value) { m_out.append(char(value)); }

    void uint32(quint32 value)
    {
        char raw[4];
        qToLittleEndian(value, raw);
        m_out.append(raw, 4);
    }

    // Stores the raw IEEE bit pattern, so NaN and infinities round-trip unchanged.
    void number(double value)
    {
        char raw[8];
        qToLittleEndian(std::bit_cast<quint64>(value), raw);
        m_out.append(raw, 8);
    }

    // Integers travel as doubles. One that rounds up to 2^63 would be refused when read back
    // and keep the whole file from opening, so it is refused here.
    void integer(qint64 value)
    {
        // qint64's maximum 9223372036854775807 converts to 9223372036854775808.0, which equals
        // int64Limit and is refused. Beyond 2^53 in magnitude, values come back as the nearest
        // double.
        const double rounded = double(value);
        if (rounded >= int64Limit)
            throw StoreError(
                QStringLiteral("The integer %1 is too large for the store.").arg(value));
        number(rounded);
    }

    void count(qsizetype size)
    {
        // Counts take four bytes, so a negative size or one above 4294967295 is refused.
        if (size < 0 || quint64(size) > 0xFFFFFFFFu)
            throw StoreError(QStringLiteral("A value is too large for the store."));
        uint32(quint32(size));
    }

    // The byte count, then the UTF-8 bytes as QString::toUtf8 gives them (a lone surrogate
    // becomes '?'), written in place: a product list has tens of thousands of texts.
    void text(const QString &value)
    {
        // Reserves the worst case and shrinks afterwards. For "aé" plus one surrogate pair, that
        // is four units, so 4 + 12 bytes are reserved; 1 + 2 + 4 = 7 are written, the buffer is
        // cut to 4 + 7, and 7 goes into the count.
        const qsizetype countAt = m_out.size();
        // A UTF-16 unit takes three bytes at most; a pair of them, four.
        m_out.resize(countAt + 4 + 3 * value.size());
        auto *const start = reinterpret_cast<uchar *>(m_out.data() + countAt + 4);
        uchar *out = start;
        const char16_t *in = QStringView(value).utf16();
        const char16_t *const end = in + value.size();
        while (in < end) {
            const char16_t unit = *in++;
            if (unit < 0x80) {
                *out++ = uchar(unit);
            } else if (unit < 0x800) {
                *out++ = uchar(0xC0 | (unit >> 6));
                *out++ = uchar(0x80 | (unit & 0x3F));
            } else if (!QChar::isSurrogate(unit)) {
                *out++ = uchar(0xE0 | (unit >> 12));
                *out++ = uchar(0x80 | ((unit >> 6) & 0x3F));
                *out++ = uchar(0x80 | (unit & 0x3F));
            } else if (QChar::isHighSurrogate(unit) && in < end && QChar::isLowSurrogate(*in)) {
                // A valid pair consumes the low unit too and yields one four-byte sequence.
                const char32_t point = QChar::surrogateToUcs4(unit, *in++);
                *out++ = uchar(0xF0 | (point >> 18));
                *out++ = uchar(0x80 | ((point >> 12) & 0x3F));
                *out++ = uchar(0x80 | ((point >> 6) & 0x3F));
                *out++ = uchar(0x80 | (point & 0x3F));
            } else {
                *out++ = '?';
            }
        }
        const qsizetype size = out - start;
        if (quint64(size) > 0xFFFFFFFFu)
            throw StoreError(QStringLiteral("A value is too large for the store."));
        m_out.resize(countAt + 4 + size);
        // The count is patched into the four bytes left before the text, now that the size is
        // known.
        qToLittleEndian(quint32(size), m_out.data() + countAt);
    }

    void dateTime(const QDateTime &value)
    {
        byte(DateTimeType);
        integer(value.toMSecsSinceEpoch());
        // Only UTC survives as a flag; any other time spec is written as 0 and read back as local
        // time.
        byte(value.timeSpec() == Qt::UTC ? 1 : 0);
    }

    void value(const StoreValue &value, int depth)
    {
        // The top-level value is depth 0. Each list element, map key and value, or record field
        // goes one deeper. The limit matches Reader's, so a frame that is written can be read
        // back.
        if (depth > StoreCodec::maxNesting)
            throw StoreError(QStringLiteral("A value is nested too deeply for the store."));
        // Dispatches to the write overload that matches StoreValue's active alternative.
        std::visit([this, depth](const auto &v) { write(v, depth); }, value.variant());
    }

private:
    void write(std::monostate, int) { byte(NullType); }
    void write(qint64 v, int)
    {
        byte(IntegerType);
        integer(v);
    }
    void write(double v, int)
    {
        byte(DoubleType);
        number(v);
    }
    void write(bool v, int)
    {
        byte(BoolType);
        byte(v ? 1 : 0);
    }
    void write(const QString &v, int)
    {
        byte(TextType);
        text(v);
    }
    void write(const QByteArray &v, int)
    {
        byte(ByteListType);
        count(v.size());
        m_out.append(v);
    }
    void write(const QList<qint64> &v, int)
    {
        byte(IntegerListType);
        count(v.size());
        for (qint64 element : v)
            integer(element);
    }
    void write(const QList<double> &v, int)
    {
        byte(DoubleListType);
        count(v.size());
        for (double element : v)
            number(element);
    }
    void write(const QList<bool> &v, int)
    {
        byte(BoolListType);
        count(v.size());
        for (bool element : v)
            byte(element ? 1 : 0);
    }
    void write(const QStringList &v, int)
    {
        byte(TextListType);
        count(v.size());
        for (const QString &element : v)
            text(element);
    }
    void write(const StoreList &v, int depth)
    {
        byte(ListType);
        count(qsizetype(v.size()));
        for (const StoreValue &element : v)
            value(element, depth + 1);
    }
    void write(const StoreMap &v, int depth)
    {
        byte(MapType);
        count(qsizetype(v.size()));
        for (const StoreMapEntry &entry : v) {
            // Entries go out in their stored order. Keys may be any value, though Reader shares
            // only text keys.
            value(entry.key, depth + 1);
            value(entry.value, depth + 1);
        }
    }
    void write(const QDateTime &v, int) { dateTime(v); }
    void write(const StoreRecord &v, int depth)
    {
        // The adapter is found by the runtime type of the record's data. Its typeId, offset by
        // FirstRecordType, becomes the type byte, followed by a field count and an index byte plus
        // value for each field.
        const RecordAdapter *adapter = m_registry.byRecordType(v.data().type());
        if (!adapter) {
            throw StoreError(QStringLiteral("No record adapter is registered for %1.")
                                 .arg(QString::fromLatin1(v.data().type().name())));
        }
        const RecordFields fields = adapter->write(v.data());
        // The field count and each index must fit in one byte.
        if (fields.size() > 255)
            throw StoreError(QStringLiteral("A record has more than 255 fields."));
        byte(quint8(FirstRecordType + adapter->typeId()));
        byte(quint8(fields.size()));
        for (const auto &[index, field] : fields) {
            byte(index);
            value(field, depth + 1);
        }
    }

    const RecordRegistry &m_registry;
    QByteArray m_out;
};

// Decodes a frame body, checking every length against what is left before reading it. m_mapKeys is
// the codec's table, so text map keys are shared across frames.
class Reader
{
public:
    Reader(QByteArrayView bytes, const RecordRegistry &registry,
           QHash<QByteArray, QString> &mapKeys)
        : m_data(bytes)
        , m_registry(registry)
        , m_mapKeys(mapKeys)
    {}

    qsizetype left() const { return m_data.size() - m_pos; }

    quint8 byte()
    {
        need(1);
        return quint8(m_data[m_pos++]);
    }

    quint32 uint32()
    {
        need(4);
        const quint32 value = qFromLittleEndian<quint32>(m_data.data() + m_pos);
        m_pos += 4;
        return value;
    }

    double number()
    {
        need(8);
        const quint64 raw = qFromLittleEndian<quint64>(m_data.data() + m_pos);
        m_pos += 8;
        return std::bit_cast<double>(raw);
    }

    qint64 integer()
    {
        const double value = number();
        // Casting a NaN, an infinity or a value outside qint64 is undefined: refuse it.
        if (!(value >= -int64Limit && value < int64Limit))
            throw StoreError(QStringLiteral("The store holds an integer out of range."));
        return qint64(value);
    }

    // A count of elements, each of which takes at least elementSize bytes.
    qsizetype count(qsizetype elementSize)
    {
        const quint32 n = uint32();
        if (qint64(n) * elementSize > left())
            fail();
        return qsizetype(n);
    }

    QByteArrayView raw(qsizetype size)
    {
        need(size);
        const QByteArrayView view = m_data.sliced(m_pos, size);
        m_pos += size;
        return view;
    }

    // QString::fromUtf8 replaces invalid sequences rather than failing.
    QString text() { return QString::fromUtf8(raw(count(1))); }

    StoreValue value(int depth)
    {
        if (depth > StoreCodec::maxNesting)
            throw StoreError(QStringLiteral("The store holds a value nested too deeply."));
        const quint8 type = byte();
        switch (type) {
        case NullType:
            return {};
        case IntegerType:
            return integer();
        case DoubleType:
            return number();
        case BoolType:
            return byte() != 0;
        case TextType:
            return text();
        case ByteListType:
            return raw(count(1)).toByteArray();
        case IntegerListType:
            return list<qint64>(8, [this] { return integer(); });
        case DoubleListType:
            return list<double>(8, [this] { return number(); });
        case BoolListType:
            return list<bool>(1, [this] { return byte() != 0; });
        case TextListType: {
            // Each text takes at least its four-byte count.
            const qsizetype n = count(4);
            QStringList result;
            result.reserve(n);
            for (qsizetype i = 0; i < n; ++i)
                result.append(text());
            return result;
        }
        case ListType: {
            const qsizetype n = count(1);
            StoreList result;
            result.reserve(std::size_t(n));
            for (qsizetype i = 0; i < n; ++i)
                result.push_back(value(depth + 1));
            return result;
        }
        case MapType: {
            // Each entry takes at least a type byte for its key and one for its value.
            const qsizetype n = count(2);
            StoreMap result;
            result.reserve(std::size_t(n));
            for (qsizetype i = 0; i < n; ++i) {
                // The key is read into its own variable first, so it is certain to be read before
                // the value.
                StoreValue key = mapKey(depth + 1);
                result.push_back({std::move(key), value(depth + 1)});
            }
            return result;
        }
        case LocalDateTimeType:
            // This kind has no time-spec byte and always reads as local time; Writer never
            // produces it.
            return QDateTime::fromMSecsSinceEpoch(integer(), Qt::LocalTime);
        case DateTimeType: {
            // The milliseconds are read in their own statement because the order in which function
            // arguments are evaluated is unspecified, and the spec byte follows them on file.
            const qint64 msecs = integer();
            return QDateTime::fromMSecsSinceEpoch(msecs, byte() == 1 ? Qt::UTC : Qt::LocalTime);
        }
        default:
            return record(type, depth);
        }
    }

    [[noreturn]] static void fail()
    {
        throw StoreError(QStringLiteral("The store holds a value that ends early."));
    }

private:
    void need(qsizetype size)
    {
        if (size > left())
            fail();
    }

    // A text key of up to maxSharedKeySize bytes is returned as the one QString already stored for
    // those bytes, so records that repeat a key share one string. Once the table holds
    // maxSharedKeys entries, new keys are decoded without being added. Any other key is read as an
    // ordinary value.
    StoreValue mapKey(int depth)
    {
        if (depth > StoreCodec::maxNesting || left() == 0 || quint8(m_data[m_pos]) != TextType)
            return value(depth);
        ++m_pos;
        const QByteArrayView utf8 = raw(count(1));
        if (utf8.size() > maxSharedKeySize)
            return QString::fromUtf8(utf8);
        // fromRawData looks up the key without copying. The insert below copies it, because the
        // view points into the frame's bytes.
        const auto known = m_mapKeys.constFind(QByteArray::fromRawData(utf8.data(), utf8.size()));
        if (known != m_mapKeys.constEnd())
            return *known;
        const QString text = QString::fromUtf8(utf8);
        if (m_mapKeys.size() < maxSharedKeys)
            m_mapKeys.insert(utf8.toByteArray(), text);
        return text;
    }

    template <class T, class ReadOne> QList<T> list(qsizetype elementSize, ReadOne readOne)
    {
        const qsizetype n = count(elementSize);
        QList<T> result;
        result.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            result.append(readOne());
        return result;
    }

    StoreValue record(quint8 type, int depth)
    {
        const RecordAdapter *adapter =
            type >= FirstRecordType ? m_registry.byTypeId(type - FirstRecordType) : nullptr;
        if (!adapter)
            throw StoreError(
                QStringLiteral("The store holds a value of unknown type %1.").arg(type));
        const int fieldCount = byte();
        // Each field takes at least its index byte and a value type byte.
        if (fieldCount * 2 > left())
            fail();
        RecordFieldMap fields;
        for (int i = 0; i < fieldCount; ++i) {
            const quint8 index = byte();
            // A repeated index keeps the value read last.
            fields.insert_or_assign(index, value(depth + 1));
        }
        // The adapter builds the record from its fields, and the result is held as a shared const
        // std::any.
        return StoreRecord(std::make_shared<const std::any>(adapter->read(fields)));
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    const RecordRegistry &m_registry;
    QHash<QByteArray, QString> &m_mapKeys;
};

// What the read rules of record fields look at in a value: its kind (the two date-time types
// read alike), whether a list is empty, whether a map's keys are all texts and whether a list
// holds only such maps.
struct FieldKind
{
    // NotEmpty marks a list with elements. TextKeysOnly marks a map whose keys are all texts (an
    // empty map included), or a non-empty list whose elements are all such maps.
    enum Flag : quint8
    {
        NotEmpty = 1,
        TextKeysOnly = 2,
    };

    // A TypeByte value; Checker reports LocalDateTimeType as DateTimeType.
    quint8 type = NullType;
    quint8 flags = 0;
};

// Thrown by Checker where it cannot vouch for a value: where Reader would refuse it, and at a
// record inside a field, which only decoding checks. The frame is then decoded at once.
struct Unchecked
{
};

// Walks a value's bytes with every check that Reader makes, building nothing.
class Checker
{
public:
    explicit Checker(QByteArrayView bytes)
        : m_data(bytes)
    {}

    qsizetype left() const { return m_data.size() - m_pos; }

    quint8 peek() const
    {
        if (left() < 1)
            throw Unchecked{};
        return quint8(m_data[m_pos]);
    }

    quint8 byte()
    {
        const quint8 value = peek();
        ++m_pos;
        return value;
    }

    // Goes through raw() so the bounds are checked.
    quint32 uint32() { return qFromLittleEndian<quint32>(raw(4).data()); }

    // The same range test as Reader::integer, so a value Reader would refuse is never vouched for.
    void integer()
    {
        const double value = std::bit_cast<double>(qFromLittleEndian<quint64>(raw(8).data()));
        if (!(value >= -int64Limit && value < int64Limit))
            throw Unchecked{};
    }

    qsizetype count(qsizetype elementSize)
    {
        const quint32 n = uint32();
        if (qint64(n) * elementSize > left())
            throw Unchecked{};
        return qsizetype(n);
    }

    QByteArrayView raw(qsizetype size)
    {
        if (size > left())
            throw Unchecked{};
        const QByteArrayView view = m_data.sliced(m_pos, size);
        m_pos += size;
        return view;
    }

    // Mirrors Reader::value case by case. A new type or check in Reader must be added here as
    // well, or Checker would pass bytes that Reader later refuses.
    FieldKind value(int depth)
    {
        if (depth > StoreCodec::maxNesting)
            throw Unchecked{};
        const quint8 type = byte();
        switch (type) {
        case NullType:
            return {};
        case IntegerType:
            integer();
            return {IntegerType};
        case DoubleType:
            raw(8);
            return {DoubleType};
        case BoolType:
            byte();
            return {BoolType};
        case TextType:
            raw(count(1));
            return {TextType};
        case ByteListType:
        case BoolListType:
            // Byte lists and bool lists both take one byte per element, so the elements are only
            // skipped.
            return list(type, raw(count(1)).size());
        case DoubleListType: {
            const qsizetype n = count(8);
            // Cannot overflow: count() already held n * 8 to the bytes left.
            raw(n * 8);
            return list(type, n);
        }
        case IntegerListType: {
            const qsizetype n = count(8);
            for (qsizetype i = 0; i < n; ++i)
                integer();
            return list(type, n);
        }
        case TextListType: {
            const qsizetype n = count(4);
            for (qsizetype i = 0; i < n; ++i)
                raw(count(1));
            return list(type, n);
        }
        case ListType: {
            const qsizetype n = count(1);
            FieldKind kind = list(type, n);
            // The flag starts set for a non-empty list, and any element that is not a text-keyed
            // map clears it. For example, a map with key "a" followed by a null leaves it cleared.
            if (n > 0)
                kind.flags |= FieldKind::TextKeysOnly;
            for (qsizetype i = 0; i < n; ++i) {
                const FieldKind element = value(depth + 1);
                if (element.type != MapType || !(element.flags & FieldKind::TextKeysOnly))
                    kind.flags &= quint8(~FieldKind::TextKeysOnly);
            }
            return kind;
        }
        case MapType: {
            const qsizetype n = count(2);
            // Starts as text-keyed, so a map with no entries keeps the flag. Any non-text key
            // clears both flags.
            FieldKind kind{MapType, FieldKind::TextKeysOnly};
            for (qsizetype i = 0; i < n; ++i) {
                if (!mapKey(depth + 1))
                    kind.flags = 0;
                value(depth + 1);
            }
            return kind;
        }
        case LocalDateTimeType:
            integer();
            return {DateTimeType};
        case DateTimeType:
            integer();
            byte();
            return {DateTimeType};
        default:
            // Record type bytes land here too: a record nested in a field is only checked by
            // decoding.
            throw Unchecked{};
        }
    }

private:
    static FieldKind list(quint8 type, qsizetype size)
    {
        return {type, size > 0 ? quint8(FieldKind::NotEmpty) : quint8(0)};
    }

    // Whether the key is a text, read as Reader reads map keys.
    bool mapKey(int depth)
    {
        // Takes the same branch as Reader::mapKey, including falling back to value() at the depth
        // limit, where value() throws.
        if (depth > StoreCodec::maxNesting || left() == 0 || peek() != TextType) {
            value(depth);
            return false;
        }
        ++m_pos;
        raw(count(1));
        return true;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

// A value of the kind, for asking a record adapter whether it reads fields of such kinds.
StoreValue sampleOf(FieldKind kind)
{
    // Builds the smallest value with the same kind and flags. A non-empty list gets one default
    // element, a list of text-keyed maps gets one empty map, and any other list gets one null.
    // Null-typed fields and unknown kinds give null.
    const bool notEmpty = kind.flags & FieldKind::NotEmpty;
    switch (kind.type) {
    case IntegerType:
        return qint64(0);
    case DoubleType:
        return 0.0;
    case BoolType:
        return false;
    case TextType:
        return QString();
    case ByteListType:
        return QByteArray(notEmpty ? 1 : 0, '\0');
    case IntegerListType:
        return QList<qint64>(notEmpty ? 1 : 0);
    case DoubleListType:
        return QList<double>(notEmpty ? 1 : 0);
    case BoolListType:
        return QList<bool>(notEmpty ? 1 : 0);
    case TextListType:
        return QStringList(notEmpty ? 1 : 0);
    case ListType:
        if (!notEmpty)
            return StoreList();
        if (kind.flags & FieldKind::TextKeysOnly)
            return StoreList{StoreMap()};
        return StoreList{StoreValue()};
    case MapType:
        return StoreMap();
    case DateTimeType:
        return QDateTime();
    default:
        return {};
    }
}

// The field kinds of one record, each index once with the kind of its last pair, in ascending
// index order: three bytes an index, after the byte of the record type.
class RecordShape
{
public:
    explicit RecordShape(int typeId)
        : m_typeId(quint8(typeId))
    {}

    // A repeated index overwrites its kind in place, as Reader keeps the last value of a repeated
    // index. m_sorted records whether indexes arrived in ascending order: 1, 3, 2 clears it, so
    // bytes() sorts.
    void add(quint8 index, FieldKind kind)
    {
        if (m_seen[index]) {
            for (Field &field : std::span(m_fields.data(), m_count)) {
                if (field.index == index)
                    field = {index, kind.type, kind.flags};
            }
            return;
        }
        m_seen[index] = true;
        m_sorted = m_sorted && (m_count == 0 || m_fields[m_count - 1].index < index);
        m_fields[m_count++] = {index, kind.type, kind.flags};
    }

    // Equal shapes give equal bytes whatever their field order, which lets them key the cache in
    // acceptsRecordShape. The view points into m_bytes and is valid while this shape lives.
    QByteArrayView bytes()
    {
        const std::span<Field> fields(m_fields.data(), m_count);
        if (!m_sorted) {
            std::sort(fields.begin(), fields.end(),
                      [](const Field &a, const Field &b) { return a.index < b.index; });
        }
        m_bytes[0] = char(m_typeId);
        std::size_t size = 1;
        for (const Field &field : fields) {
            m_bytes[size++] = char(field.index);
            m_bytes[size++] = char(field.type);
            m_bytes[size++] = char(field.flags);
        }
        return QByteArrayView(m_bytes.data(), qsizetype(size));
    }

private:
    // Left unset until added: a list holds thousands of records.
    struct Field
    {
        quint8 index;
        quint8 type;
        quint8 flags;
    };

    quint8 m_typeId;
    // Sized for every one-byte index, so a shape needs no allocation per record.
    std::array<Field, 256> m_fields;
    std::size_t m_count = 0;
    std::bitset<256> m_seen;
    bool m_sorted = true;
    std::array<char, 1 + 3 * 256> m_bytes;
};

} // namespace

// A number key becomes its decimal text, for example 42 becomes "42".
QString keyText(const StoreKey &key)
{
    if (const QString *text = std::get_if<QString>(&key))
        return *text;
    return QString::number(std::get<quint32>(key));
}

// Folds in eight bytes per step: the running checksum is xored into the first four, and the eight
// bytes are then looked up across tables 7 down to 0. Remaining bytes go one at a time. Empty
// input gives 0.
quint32 crc32(QByteArrayView data)
{
    const auto &t = crcTables;
    quint32 crc = 0xFFFFFFFFu;
    const char *byte = data.data();
    qsizetype left = data.size();
    for (; left >= 8; left -= 8, byte += 8) {
        const quint32 low = qFromLittleEndian<quint32>(byte) ^ crc;
        const quint32 high = qFromLittleEndian<quint32>(byte + 4);
        crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^
              t[4][low >> 24] ^ t[3][high & 0xFFu] ^ t[2][(high >> 8) & 0xFFu] ^
              t[1][(high >> 16) & 0xFFu] ^ t[0][high >> 24];
    }
    for (; left > 0; --left, ++byte)
        crc = t[0][(crc ^ quint8(*byte)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// A frame is a four-byte length, a key type byte, the key, the optional value, and a four-byte
// checksum. For number key 7 with a null value: 4 + 1 + 4 + 1 = 10 bytes, plus 4 for the checksum,
// gives a length of 14.
QByteArray StoreCodec::encodeFrame(const StoreKey &key,
                                   const std::optional<StoreValue> &value) const
{
    Writer writer(m_registry);
    writer.uint32(0); // the length, set below
    if (const QString *text = std::get_if<QString>(&key)) {
        const QByteArray utf8 = text->toUtf8();
        // Text keys carry their length in one byte, so longer ones are refused.
        if (utf8.size() > 255)
            throw StoreError(QStringLiteral("The key %1 is longer than 255 bytes.").arg(*text));
        writer.byte(TextKey);
        writer.byte(quint8(utf8.size()));
        writer.bytes().append(utf8);
    } else {
        writer.byte(NumberKey);
        writer.uint32(std::get<quint32>(key));
    }
    // With no value, the frame ends after its key, and decodeFrame returns it with no value.
    if (value)
        writer.value(*value, 0);
    QByteArray &frame = writer.bytes();
    // The length counts itself and the checksum that is yet to be appended.
    const qsizetype length = frame.size() + 4;
    if (quint64(length) > 0xFFFFFFFFu)
        throw StoreError(QStringLiteral("A value is too large for the store."));
    qToLittleEndian(quint32(length), frame.data());
    // The checksum covers the length field and everything after it.
    writer.uint32(crc32(frame));
    return std::move(frame);
}

// Returns the length of the frame at offset, or 0 when the bytes there are not a whole frame with
// a matching checksum. Nothing is decoded.
quint32 StoreCodec::checkFrame(QByteArrayView file, qsizetype offset)
{
    const qsizetype left = file.size() - offset;
    if (left < 4)
        return 0;
    const quint32 length = qFromLittleEndian<quint32>(file.data() + offset);
    // Rejecting lengths below minFrameLength before slicing keeps size - 4 from running past the
    // frame's own start.
    if (length < minFrameLength || qint64(length) > left)
        return 0;
    // No longer than what is left, so it fits the size type.
    const auto size = qsizetype(length);
    const QByteArrayView covered = file.sliced(offset, size - 4);
    const quint32 stored = qFromLittleEndian<quint32>(file.data() + offset + size - 4);
    if (crc32(covered) != stored)
        return 0;
    return length;
}

// Expects exactly the bytes of a frame that checkFrame accepted. The slice drops the four-byte
// length in front and the checksum behind.
StoreCodec::Frame StoreCodec::decodeFrame(QByteArrayView frame) const
{
    Reader reader(frame.sliced(4, frame.size() - 8), m_registry, m_mapKeys);
    Frame result;
    switch (reader.byte()) {
    case NumberKey:
        result.key = reader.uint32();
        break;
    case TextKey:
        result.key = QString::fromUtf8(reader.raw(reader.byte()));
        break;
    default:
        throw StoreError(QStringLiteral("The store holds a frame with an unknown key type."));
    }
    // No bytes after the key means a frame without a value.
    if (reader.left() > 0) {
        result.value = reader.value(0);
        if (reader.left() > 0)
            throw StoreError(QStringLiteral("The store holds a frame with bytes after its value."));
    }
    return result;
}

// Accepts only a frame whose value is a list of records and nulls with at least one record in it,
// and whose record shapes the adapters accept. It then returns the key with the value left unset.
// Anything else is decoded in full.
StoreCodec::Frame StoreCodec::checkValueOfFrame(QByteArrayView frame) const
{
    Checker checker(frame.sliced(4, frame.size() - 8));
    Frame result;
    try {
        switch (checker.byte()) {
        case NumberKey:
            result.key = checker.uint32();
            break;
        case TextKey:
            result.key = QString::fromUtf8(checker.raw(checker.byte()));
            break;
        default:
            throw Unchecked{};
        }
        // A list of records and nulls, with a record in it, and nothing after it.
        if (checker.left() == 0 || checker.byte() != ListType)
            throw Unchecked{};
        const qsizetype n = checker.count(1);
        bool hasRecord = false;
        for (qsizetype i = 0; i < n; ++i) {
            const quint8 type = checker.byte();
            if (type == NullType)
                continue;
            const RecordAdapter *adapter =
                type >= FirstRecordType ? m_registry.byTypeId(type - FirstRecordType) : nullptr;
            if (!adapter)
                throw Unchecked{};
            // Each record's fields are checked at depth 2, as Reader reaches them: the list at 0,
            // the record at 1.
            const int fieldCount = checker.byte();
            if (fieldCount * 2 > checker.left())
                throw Unchecked{};
            RecordShape shape(adapter->typeId());
            for (int field = 0; field < fieldCount; ++field) {
                const quint8 index = checker.byte();
                shape.add(index, checker.value(2));
            }
            if (!acceptsRecordShape(*adapter, shape.bytes()))
                throw Unchecked{};
            hasRecord = true;
        }
        if (!hasRecord || checker.left() > 0)
            throw Unchecked{};
    } catch (const Unchecked &) {
        // Runs in the handler, so a StoreError from decodeFrame propagates to the caller.
        return decodeFrame(frame);
    }
    // The key is set and the value is not; the frame's bytes have been fully checked.
    result.undecoded = true;
    return result;
}

// Remembers per shape whether the adapter read a sample record of it. Any exception from read()
// counts as a refusal. The cache is written from this const method.
bool StoreCodec::acceptsRecordShape(const RecordAdapter &adapter, QByteArrayView shape) const
{
    // fromRawData avoids copying for the lookup; the insert below copies.
    const QByteArray key = QByteArray::fromRawData(shape.data(), shape.size());
    const auto known = m_recordShapes.constFind(key);
    if (known != m_recordShapes.constEnd())
        return *known;
    RecordFieldMap fields;
    // Byte 0 is the type id; after it, each triple is an index, a type and the flags.
    for (qsizetype at = 1; at + 2 < shape.size(); at += 3) {
        fields.emplace(quint8(shape[at]), sampleOf({quint8(shape[at + 1]), quint8(shape[at + 2])}));
    }
    bool accepted = true;
    try {
        adapter.read(fields);
    } catch (...) {
        accepted = false;
    }
    // Once the cache is full, new shapes are still tested on every call but are no longer
    // remembered.
    if (m_recordShapes.size() < maxRecordShapes)
        m_recordShapes.insert(shape.toByteArray(), accepted);
    return accepted;
}

} // namespace pdv::storage
