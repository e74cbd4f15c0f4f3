#pragma once

#include "services/storage/store_codec.h"
#include "services/storage/store_error.h"

#include <QTest>

#include <functional>

namespace pdv::testing {

// What reading a frame gave: its failure's message, or its value as written again, or that the
// value was left in its frame.
struct Outcome
{
    bool failed = false;
    bool leftInFrame = false;
    QString text;
};

inline Outcome outcome(const storage::StoreCodec &codec,
                       const std::function<storage::StoreCodec::Frame()> &read)
{
    try {
        const storage::StoreCodec::Frame frame = read();
        if (frame.undecoded)
            return {false, true, {}};
        return {false, false,
                QString::fromLatin1(codec.encodeFrame(frame.key, frame.value).toHex())};
    } catch (const storage::StoreError &error) {
        return {true, false, error.message()};
    }
}

// The check at open (StoreCodec::checkValueOfFrame) against reading: it refuses what reading
// refuses, with the same error; a value it decodes is the one reading gives; a list of records it
// leaves in its frame, reading takes.
inline void compareCheckWithReading(const storage::StoreCodec &codec, const QByteArray &frame)
{
    const Outcome read = outcome(codec, [&] { return codec.decodeFrame(frame); });
    const Outcome checked = outcome(codec, [&] { return codec.checkValueOfFrame(frame); });
    if (checked.leftInFrame) {
        QVERIFY2(!read.failed, qPrintable(read.text));
        return;
    }
    QCOMPARE(checked.failed, read.failed);
    QCOMPARE(checked.text, read.text);
}

} // namespace pdv::testing
