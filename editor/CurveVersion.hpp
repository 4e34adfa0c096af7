// The version a finished curve edit gets: the system clock's count, never the version it
// replaces.
#pragma once

#include <chrono>
#include <cstdint>

inline std::uint64_t NextCurveVersion(std::uint64_t previous, std::uint64_t now)
{
    return now == previous ? now + 1 : now;
}

inline std::uint64_t SystemClockCount()
{
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}
