// The audio callback must not touch the heap while no curve arrives, from the very first block.
#include "ProcessorHarness.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size)
{
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

TEST(Allocation, RunAllocatesNothingFromTheFirstBlock)
{
    ProcessorHarness p;
    p.Exporter().activate();
    std::vector<float> in(8192, 0.3f), left(8192), right(8192);
    const float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {left.data(), right.data()};

    gCounting = true;
    // Beyond the kit's buffer size too: a host may send a longer block than it announced.
    for (uint32_t frames : {4096u, 1u, 17u, 64u, 150u, 2027u, 8192u, 0u, 333u})
        p->run(ins, outs, frames);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
}

} // namespace
