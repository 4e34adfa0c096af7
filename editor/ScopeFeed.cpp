/*
 * Copies the newest samples of the display ring, oldest first, only when the write count has
 * moved.
 */
#include "ScopeFeed.hpp"

bool CopyNewestScope(std::span<const std::atomic<float>> ring, const std::atomic<std::uint64_t>& writeCount,
                     std::uint64_t& lastSeen, std::span<float> trace)
{
    const std::uint64_t count = writeCount.load(std::memory_order_acquire);
    if (count == lastSeen)
        return false;
    lastSeen = count;
    // With a power-of-two size, & mask wraps the index: size 1024, count 1500 and a trace of 512
    // read indices 988 to 1023, then 0 to 475.
    const std::uint64_t mask = ring.size() - 1;
    std::uint64_t from = count - trace.size();
    for (float& sample : trace)
        sample = ring[from++ & mask].load(std::memory_order_relaxed);
    return true;
}
