#pragma once

#include <cstdint>

namespace pdv {

// The session numbers of every SAT call of the process. The SAT refuses a session number it
// has seen among its last 100 calls, so no number is drawn again while it is among the last
// 100 drawn, whichever call or object drew it.
class SatSessionNumbers
{
public:
    SatSessionNumbers() = delete;

    static constexpr std::int32_t lowest = 10000;
    static constexpr std::int32_t highest = 99999;
    static constexpr int remembered = 100;

    // A uniformly drawn number from lowest to highest that is not one of the last drawn.
    static std::int32_t draw();
};

} // namespace pdv
