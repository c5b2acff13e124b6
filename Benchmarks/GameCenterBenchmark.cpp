// The Game Center callback queue's delivery runs as the last step of every frame, nearly
// always with nothing queued: side by side with an empty call the compiler cannot inline,
// its allocations counted (none allowed). The figures are processor time: compare them
// within one run.

#include <benchmark/benchmark.h>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Platform/Device/GameCenter.h"

namespace
{
__attribute__((noinline)) void EmptyFrameStep()
{
    asm volatile("");
}

void BM_GameCenterEmptyDelivery(benchmark::State& state)
{
    uint64_t frames = 0;
    const uint64_t before = GetAllocationCount();
    for (auto _ : state)
    {
        GameCenter::DeliverPendingCallback();
        benchmark::ClobberMemory();
        ++frames;
    }
    const uint64_t allocations = GetAllocationCount() - before;
    state.counters["allocations_per_frame"] =
        AllocationCountingAvailable() ? static_cast<double>(allocations) / static_cast<double>(frames) : -1.0;
}
BENCHMARK(BM_GameCenterEmptyDelivery);

void BM_GameCenterEmptyDeliveryPeerCall(benchmark::State& state)
{
    for (auto _ : state)
    {
        EmptyFrameStep();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GameCenterEmptyDeliveryPeerCall);
} // namespace
