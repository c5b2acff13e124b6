// The job scheduler's costs: the overhead of one empty job (goal: at most 1 µs), and how
// 1,000 jobs of about 20 µs each scale over the workers (goal: a speed-up of at least
// 0.75 × (workers + 1), the owner counting as one).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"

namespace
{
constexpr int32_t kJobs = 1000;

int32_t EmptyJob(void*)
{
    return 0;
}

// Work of a fixed size, so that a job descheduled by other load does not count as done.
int32_t Spin(int64_t iterations)
{
    uint32_t x = 12345u;
    for (int64_t i = 0; i < iterations; ++i)
        x = x * 1664525u + 1013904223u;
    return static_cast<int32_t>(x);
}

int64_t g_SpinFor20us = 0;

int32_t TwentyMicrosecondJob(void*)
{
    return Spin(g_SpinFor20us);
}

void CalibrateSpin()
{
    if (g_SpinFor20us != 0)
        return;
    const int64_t probe = 1 << 22;
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Spin(probe));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_SpinFor20us = static_cast<int64_t>(probe * 20e-6 / seconds);
}

int32_t DefaultWorkers()
{
    return JobWorkerCountForProcessors(GetProcessorCount());
}

void RunBatch(JobScheduler& scheduler, JobScheduler::JobFunction function, std::vector<int32_t>& results)
{
    const int32_t group = scheduler.BeginGroup(kJobs);
    for (int32_t i = 0; i < kJobs; ++i)
        scheduler.SubmitJob(group, function, nullptr, &results[i]);
    scheduler.WaitForGroup(group);
}

// Time per empty job: begin, submit and wait divided by the job count.
void BM_JobSchedulerEmptyJobs(benchmark::State& state)
{
    const int32_t workers = state.range(0) < 0 ? DefaultWorkers() : static_cast<int32_t>(state.range(0));
    JobScheduler scheduler(workers, 16, -1);
    std::vector<int32_t> results(kJobs);
    for (auto _ : state)
        RunBatch(scheduler, &EmptyJob, results);
    state.counters["workers"] = workers;
    state.counters["per_job"] = benchmark::Counter(static_cast<double>(state.iterations()) * kJobs,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_JobSchedulerEmptyJobs)->Arg(0)->Arg(-1)->UseRealTime();

// Speed-up of 1,000 jobs of about 20 µs against running them one after another.
void BM_JobSchedulerScaling(benchmark::State& state)
{
    CalibrateSpin();
    const int32_t workers = state.range(0) < 0 ? DefaultWorkers() : static_cast<int32_t>(state.range(0));
    std::vector<int32_t> results(kJobs);

    const auto serialStart = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < kJobs; ++i)
        results[i] = TwentyMicrosecondJob(nullptr);
    const double serial =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - serialStart).count();

    JobScheduler scheduler(workers, 16, -1);
    double parallel = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        RunBatch(scheduler, &TwentyMicrosecondJob, results);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        parallel += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["workers"] = workers;
    state.counters["serial_ms"] = serial * 1e3;
    state.counters["speedup"] = serial / (parallel / static_cast<double>(state.iterations()));
    state.counters["goal"] = 0.75 * (workers + 1);
}
BENCHMARK(BM_JobSchedulerScaling)->Arg(1)->Arg(3)->Arg(-1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
