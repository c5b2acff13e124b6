// The sensors' share of a frame and of a sample.
// - One frame's sensor calls, the motion store's sample and the controllers' poll, with the
//   default source (no sensors) and no controller framework, beside their peer: two empty
//   calls the compiler may not inline. Their allocations are counted: none allowed.
// - One acceleration sample pushed from the sample thread while the main thread reads and
//   empties the buffer, in frames of the argument's microseconds (0: back to back, a worst
//   case no player reaches; 1000: sixteen times a 60 Hz player's pace), beside its peer: an uncontended lock
//   and unlock of the same mutex kind the buffer takes.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Platform/Device/AccelerationBuffer.h"
#include "Runtime/Platform/Device/GameControllers.h"
#include "Runtime/Platform/MotionSensors.h"

namespace
{
[[gnu::noinline]] void EmptyCallA()
{
    asm volatile("");
}
[[gnu::noinline]] void EmptyCallB()
{
    asm volatile("");
}

void BM_SensorFrame(benchmark::State& state)
{
    SetMotionSource(nullptr);
    StartMotionSensors(60, &PushAcceleration);
    ProbeGameControllerSupport();
    uint64_t frames = 0;
    const uint64_t before = GetAllocationCount();
    for (auto _ : state)
    {
        SampleMotionSensors();
        PollGameControllers();
        ++frames;
    }
    const uint64_t allocations = GetAllocationCount() - before;
    state.counters["allocations_per_frame"] =
        AllocationCountingAvailable() ? static_cast<double>(allocations) / static_cast<double>(frames) : -1.0;
    StopMotionSensors();
}
BENCHMARK(BM_SensorFrame);

void BM_SensorFramePeer_TwoEmptyCalls(benchmark::State& state)
{
    for (auto _ : state)
    {
        EmptyCallA();
        EmptyCallB();
    }
}
BENCHMARK(BM_SensorFramePeer_TwoEmptyCalls);

void BM_PushAccelerationWhileTheMainThreadReads(benchmark::State& state)
{
    ClearAccelerationBuffer();
    std::atomic<bool> stop{false};
    // The main thread's side: each of its frames reads the samples, then empties the buffer
    // (as a new touch frame does), so that it holds a frame's worth as in a running player.
    const auto pause = std::chrono::microseconds(state.range(0));
    std::thread reader(
        [&stop, pause]
        {
            AccelerationSample sample;
            while (!stop.load(std::memory_order_relaxed))
            {
                const int32_t count = GetAccelerationCount();
                for (int32_t i = 0; i < count; ++i)
                    benchmark::DoNotOptimize(GetAcceleration(i, sample));
                benchmark::DoNotOptimize(GetLastAcceleration());
                ClearAccelerationBuffer();
                if (pause.count() > 0)
                    std::this_thread::sleep_for(pause);
                else
                    std::this_thread::yield();
            }
        });
    double timestamp = 0.0;
    for (auto _ : state)
    {
        timestamp += 0.01;
        PushAcceleration(0.1f, 0.2f, 0.3f, timestamp);
    }
    stop.store(true, std::memory_order_relaxed);
    reader.join();
    ClearAccelerationBuffer();
}
BENCHMARK(BM_PushAccelerationWhileTheMainThreadReads)->Arg(0)->Arg(1000);

void BM_PushAccelerationPeer_UncontendedLock(benchmark::State& state)
{
    Mutex mutex;
    for (auto _ : state)
    {
        mutex.Lock();
        benchmark::ClobberMemory();
        mutex.Unlock();
    }
}
BENCHMARK(BM_PushAccelerationPeer_UncontendedLock);
} // namespace
