// The editor's copy of the processor's display ring: the newest samples, oldest first.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

// Copies trace.size() samples ending at the ring's write count, when that count has moved
// since lastSeen. The ring's size must be a power of two. Returns whether it copied.
bool CopyNewestScope(std::span<const std::atomic<float>> ring, const std::atomic<std::uint64_t>& writeCount,
                     std::uint64_t& lastSeen, std::span<float> trace);
