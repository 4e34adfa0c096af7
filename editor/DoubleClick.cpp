/*
 * Reads the steady clock in nanoseconds and judges a double click from the gap between two release
 * times.
 */
#include "DoubleClick.hpp"

#include <chrono>

std::int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool IsDoubleClick(std::int64_t& lastRelease, std::int64_t releaseTime)
{
    // The division truncates, so a gap of 249.9 ms counts as 249 and is a double click.
    const bool isDouble = (releaseTime - lastRelease) / 1'000'000 < 250;
    lastRelease = releaseTime;
    return isDouble;
}
