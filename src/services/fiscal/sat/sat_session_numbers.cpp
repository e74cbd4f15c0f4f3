/*
 * Draws SAT session numbers for the whole process, remembering the last 100 in a ring guarded by
 * one mutex. draw redraws until its number is not in the ring and then overwrites the oldest slot.
 */
#include "sat_session_numbers.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <mutex>

namespace pdv {

namespace {

struct RecentNumbers
{
    std::mutex mutex;
    // Starts as zeros, which lie below lowest and so never block a draw.
    std::array<std::int32_t, SatSessionNumbers::remembered> numbers{};
    std::size_t next = 0;
};

RecentNumbers &recent()
{
    static RecentNumbers numbers;
    return numbers;
}

} // namespace

std::int32_t SatSessionNumbers::draw()
{
    RecentNumbers &drawn = recent();
    const std::lock_guard lock(drawn.mutex);
    std::int32_t number = 0;
    do {
        number = QRandomGenerator::global()->bounded(lowest, highest + 1);
    } while (std::find(drawn.numbers.begin(), drawn.numbers.end(), number) != drawn.numbers.end());
    drawn.numbers[drawn.next] = number;
    drawn.next = (drawn.next + 1) % drawn.numbers.size();
    return number;
}

} // namespace pdv
