// Allocate-and-free pairs of 16 to 256 bytes under the default label beside the C
// library's malloc and free, on one thread and on four; and a pair under TempAlloc on the
// main thread's stack. Built with the engine memory backend, the main thread's allocators
// are created before the benchmarks run. Per pair, compare "CPU" across thread counts:
// four threads should cost no more per pair than one.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Runtime/Core/Memory/Allocation.h"

namespace
{
// Set up before main: the benchmarks then run against the ready memory manager, with a
// temporary stack on the main thread.
const bool g_MainThreadAllocatorsCreated = (MemoryManagerThreadInitialize(0), true);

// 16, 32, ... 256 bytes in turn.
size_t PairSize(size_t pair)
{
    return 16 + (pair & 15) * 16;
}

void* DefaultLabelAllocate(size_t size)
{
    return AllocateWithLabel(size, kMemDefault, kDefaultMemoryAlignment, __FILE__, __LINE__);
}

void DefaultLabelFree(void* block)
{
    FreeWithLabel(block, kMemDefault);
}

// One block at a time, each size in turn.
template <void* (*Allocate)(size_t), void (*Free)(void*)> void AllocateFreePairs(benchmark::State& state)
{
    size_t pair = 0;
    for (auto _ : state)
    {
        void* block = Allocate(PairSize(pair++));
        benchmark::DoNotOptimize(block);
        Free(block);
    }
    state.SetItemsProcessed(state.iterations());
}

// Eight blocks live at once, freed in reverse, as a frame's temporaries are.
template <void* (*Allocate)(size_t), void (*Free)(void*)> void AllocateFreeEight(benchmark::State& state)
{
    void* blocks[8];
    for (auto _ : state)
    {
        for (size_t i = 0; i < 8; ++i)
            blocks[i] = Allocate(PairSize(i * 3));
        benchmark::DoNotOptimize(blocks);
        for (size_t i = 8; i-- > 0;)
            Free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * 8);
}

void BM_DefaultLabelAllocateFree(benchmark::State& state)
{
    AllocateFreePairs<&DefaultLabelAllocate, &DefaultLabelFree>(state);
}
BENCHMARK(BM_DefaultLabelAllocateFree)->Threads(1)->Threads(4)->UseRealTime();

void BM_GlibcMallocFree(benchmark::State& state)
{
    AllocateFreePairs<&std::malloc, &std::free>(state);
}
BENCHMARK(BM_GlibcMallocFree)->Threads(1)->Threads(4)->UseRealTime();

void BM_DefaultLabelAllocateFreeEight(benchmark::State& state)
{
    AllocateFreeEight<&DefaultLabelAllocate, &DefaultLabelFree>(state);
}
BENCHMARK(BM_DefaultLabelAllocateFreeEight)->Threads(1)->Threads(4)->UseRealTime();

void BM_GlibcMallocFreeEight(benchmark::State& state)
{
    AllocateFreeEight<&std::malloc, &std::free>(state);
}
BENCHMARK(BM_GlibcMallocFreeEight)->Threads(1)->Threads(4)->UseRealTime();

// Runs on the main thread, which has a temporary stack: a pointer bump and no lock.
void BM_TempAllocPair(benchmark::State& state)
{
    size_t pair = 0;
    for (auto _ : state)
    {
        void* block =
            AllocateWithLabel(PairSize(pair++), kMemTempAlloc, kDefaultMemoryAlignment, __FILE__, __LINE__);
        benchmark::DoNotOptimize(block);
        FreeWithLabel(block, kMemTempAlloc);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TempAllocPair);
} // namespace
