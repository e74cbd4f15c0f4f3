#pragma once

#include "record_registry.h"
#include "store_value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>
#include <variant>

namespace pdv::storage {

// A frame's key: an unsigned 32-bit number or a text of at most 255 UTF-8 bytes.
using StoreKey = std::variant<quint32, QString>;

QString keyText(const StoreKey &key);

// CRC-32 of zlib (IEEE 802.3 polynomial, reflected, register starting at all ones, result
// complemented).
quint32 crc32(QByteArrayView data);

// The byte form of frames and typed values. Every read checks each count against the bytes
// left before it allocates, and nesting is bounded, so no input can exhaust memory or stack.
class StoreCodec
{
public:
    static constexpr int maxNesting = 64;
    static constexpr quint32 minFrameLength = 8;

    struct Frame
    {
        StoreKey key;
        std::optional<StoreValue> value; // absent: the frame removes its key
        // Set by checkValueOfFrame for a list of records it checked and did not decode.
        bool undecoded = false;
    };

    explicit StoreCodec(const RecordRegistry &registry)
        : m_registry(registry)
    {}

    // Throws StoreError for a value of a kind the store cannot write, an integer it could not
    // read back, or a key that is too long.
    QByteArray encodeFrame(const StoreKey &key, const std::optional<StoreValue> &value) const;

    // The length of the good frame at offset, or 0 when the frame there is bad: fewer than 4
    // bytes left, a length below 8 or past the end, or a checksum that does not match.
    static quint32 checkFrame(QByteArrayView file, qsizetype offset);

    // Decodes a frame that checkFrame accepted. Throws StoreError when its key or value cannot
    // be read.
    Frame decodeFrame(QByteArrayView frame) const;

    // As decodeFrame, except for a value that is a list of records: that one is checked by its
    // kinds, the way decoding it would check it, and left undecoded (the frame comes back
    // undecoded, without a value); decodeFrame then reads it when it is needed, and cannot fail.
    // A list of records is most of a store's bytes, and at open nothing has asked for it yet.
    Frame checkValueOfFrame(QByteArrayView frame) const;

private:
    bool acceptsRecordShape(const RecordAdapter &adapter, QByteArrayView shape) const;

    const RecordRegistry &m_registry;
    // Map keys are the field names of records and repeat in every value of a kind: each is
    // read once and shared after that, which spares an allocation per field at open.
    mutable QHash<QByteArray, QString> m_mapKeys;
    // Whether a record adapter reads a record of the given field kinds, by adapter and kinds:
    // the records of one list share a few.
    mutable QHash<QByteArray, bool> m_recordShapes;
};

} // namespace pdv::storage
