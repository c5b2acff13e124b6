// The kit's allocations through the audio manager's labelled hooks beside the C library's
// aligned_alloc and free at the same alignment (16): allocate-and-free pairs of the sizes
// and memory types the kit asks for (small records, stream buffers, sample data, effect
// state). Compare "CPU" per pair: the hooked path should cost at most 1.3x the plain one.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Kit/KitMemory.h"
#include "Runtime/Core/Memory/Allocation.h"

using namespace vexel::kit;

namespace
{
const bool g_MainThreadAllocatorsCreated = (MemoryManagerThreadInitialize(0), true);

struct Request
{
    size_t size;
    MemoryType type;
};

// A repeating mix: mostly small records, now and then a stream buffer, a sample block or
// an effect's state.
constexpr Request kMix[16] = {
    {48, kMemoryNormal},    {96, kMemoryNormal},  {160, kMemoryNormal}, {64, kMemoryNormal},
    {4096, kMemoryStream},  {32, kMemoryNormal},  {256, kMemoryNormal}, {80, kMemoryNormal},
    {16384, kMemoryStream}, {112, kMemoryNormal}, {48, kMemoryNormal},  {2048, kMemoryDsp},
    {8192, kMemorySample},  {128, kMemoryNormal}, {64, kMemoryNormal},  {208, kMemoryNormal},
};
constexpr size_t kLive = 8;

void BM_KitAllocHook(benchmark::State& state)
{
    if (Memory_Initialize(&AudioKitAlloc, &AudioKitRealloc, &AudioKitFree) != kOk)
    {
        state.SkipWithError("the kit refused the hooks");
        return;
    }
    void* live[kLive] = {};
    MemoryType types[kLive] = {};
    size_t at = 0;
    for (auto _ : state)
    {
        // Keep a few blocks alive so the pairs are not all one reused slot.
        const Request& request = kMix[at & 15];
        const size_t slot = at % kLive;
        if (live[slot])
            KitFree(live[slot], types[slot]);
        live[slot] = KitAlloc(request.size, request.type);
        types[slot] = request.type;
        benchmark::DoNotOptimize(live[slot]);
        ++at;
    }
    for (size_t i = 0; i < kLive; ++i)
        if (live[i])
            KitFree(live[i], types[i]);
    Memory_Initialize(nullptr, nullptr, nullptr);
}
BENCHMARK(BM_KitAllocHook);

void BM_AlignedAlloc(benchmark::State& state)
{
    void* live[kLive] = {};
    size_t at = 0;
    for (auto _ : state)
    {
        const Request& request = kMix[at & 15];
        const size_t slot = at % kLive;
        std::free(live[slot]);
        live[slot] = std::aligned_alloc(16, (request.size + 15) & ~size_t(15));
        benchmark::DoNotOptimize(live[slot]);
        ++at;
    }
    for (void* block : live)
        std::free(block);
}
BENCHMARK(BM_AlignedAlloc);
} // namespace
