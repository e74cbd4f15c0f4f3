#pragma once

#include <QByteArray>

#include <cstddef>
#include <span>

namespace pdv::testing {

// Every byte value once, in order: a spooler that changes any byte of a raw job shows.
inline QByteArray everyByteValue()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// A job's bytes as a spooler takes them.
inline std::span<const std::byte> bytesOf(const QByteArray &bytes)
{
    return std::as_bytes(
        std::span<const char>(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace pdv::testing
