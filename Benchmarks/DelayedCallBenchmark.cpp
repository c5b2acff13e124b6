// The delayed-call manager's update as the player loop runs it several times a frame.
// - 10,000 queued calls, none due: the update stops at the first call, so its cost does not
//   depend on the queue's length (goal: at most 1 us, "limit_ns").
// - 1,000 due calls per update, bound to a live object (the instance-ID lookup included),
//   with an empty callback: repeating calls that are re-queued, and one-shot calls queued
//   and run (goal: at most 150 ns per call, "limit_per_call_ns"; no heap allocation, the
//   "allocations_per_update" counter).

#include <benchmark/benchmark.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr const EngineSubsystem* kDelayedCallBenchmarkRows[] = {&kPlayerManagersSubsystem};

constexpr int kQueuedCalls = 10000;
constexpr int kDueCalls = 1000;
constexpr int32_t kMode = DelayedCallManager::kRunDynamicFrameRate;

void EmptyCallback(Object* object, void* userData)
{
    benchmark::DoNotOptimize(object);
    benchmark::DoNotOptimize(userData);
}

// The runtime, a time manager and a delayed-call manager for the whole program.
struct Managers
{
    Managers()
    {
        StartSceneRuntime(kDelayedCallBenchmarkRows);
        time = static_cast<TimeManager*>(
            CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerIndex, time);
        calls = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(ClassID::DelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kDelayedCallManagerIndex, calls);
        time->SetTime(100.0);
    }

    TimeManager* time;
    DelayedCallManager* calls;
};

Managers& GetManagers()
{
    static Managers managers;
    return managers;
}

double PerUpdate(uint64_t allocations, const benchmark::State& state)
{
    return AllocationCountingAvailable()
               ? static_cast<double>(allocations) / static_cast<double>(state.iterations())
               : -1.0;
}

void BM_UpdateTenThousandNoneDue(benchmark::State& state)
{
    Managers& managers = GetManagers();
    managers.calls->ClearAll();
    for (int i = 0; i < kQueuedCalls; ++i)
        managers.calls->CallDelayed(&EmptyCallback, managers.time->GetInstanceID(), 10.0f + 0.001f * i,
                                    nullptr, 0.0f, nullptr, kMode);
    const uint64_t before = GetAllocationCount();
    for (auto _ : state)
        managers.calls->Update(kMode);
    const uint64_t allocations = GetAllocationCount() - before;
    state.counters["limit_ns"] = 1000.0;
    state.counters["allocations_per_update"] = PerUpdate(allocations, state);
    managers.calls->ClearAll();
}
BENCHMARK(BM_UpdateTenThousandNoneDue);

void BM_UpdateThousandDueRepeating(benchmark::State& state)
{
    Managers& managers = GetManagers();
    managers.calls->ClearAll();
    double now = 100.0;
    managers.time->SetTime(now);
    for (int i = 0; i < kDueCalls; ++i)
        managers.calls->CallDelayed(&EmptyCallback, managers.time->GetInstanceID(), -0.5f + 0.0001f * i,
                                    nullptr, 1.0f, nullptr, kMode);
    managers.calls->Update(kMode);
    const uint64_t before = GetAllocationCount();
    for (auto _ : state)
    {
        // Every call is due once per second of game time.
        now += 1.0;
        managers.time->SetTime(now);
        managers.calls->Update(kMode);
    }
    const uint64_t allocations = GetAllocationCount() - before;
    state.counters["per_call"] = benchmark::Counter(kDueCalls, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
    state.counters["limit_per_call_ns"] = 150.0;
    state.counters["allocations_per_update"] = PerUpdate(allocations, state);
    managers.calls->ClearAll();
}
BENCHMARK(BM_UpdateThousandDueRepeating);

void BM_QueueAndRunThousandOneShot(benchmark::State& state)
{
    Managers& managers = GetManagers();
    managers.calls->ClearAll();
    const int32_t target = managers.time->GetInstanceID();
    // The pool's chunks exist after the first round.
    for (int i = 0; i < kDueCalls; ++i)
        managers.calls->CallDelayed(&EmptyCallback, target, 0.0f, nullptr, 0.0f, nullptr, kMode);
    managers.calls->Update(kMode);
    const uint64_t before = GetAllocationCount();
    for (auto _ : state)
    {
        for (int i = 0; i < kDueCalls; ++i)
            managers.calls->CallDelayed(&EmptyCallback, target, 0.0f, nullptr, 0.0f, nullptr, kMode);
        managers.calls->Update(kMode);
    }
    const uint64_t allocations = GetAllocationCount() - before;
    state.counters["per_call"] = benchmark::Counter(kDueCalls, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
    state.counters["limit_per_call_ns"] = 150.0;
    state.counters["allocations_per_update"] = PerUpdate(allocations, state);
}
BENCHMARK(BM_QueueAndRunThousandOneShot);
} // namespace
