#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
struct StressJob
{
    std::atomic<int32_t> runs{0};
    // Plain data written by the job and read by the owner after WaitForGroup: a
    // race on it is what the sanitizer looks for.
    int32_t written = 0;
    int32_t work = 0;
};

// Some work whose result the owner can check.
int32_t Reference(int32_t work)
{
    uint32_t sum = 0;
    for (int32_t i = 0; i < work; ++i)
        sum += static_cast<uint32_t>(i) ^ (sum >> 1);
    return static_cast<int32_t>(sum);
}

int32_t RunStressJob(void* data)
{
    StressJob& job = *static_cast<StressJob*>(data);
    const int32_t result = Reference(job.work);
    job.written = job.work + 1;
    job.runs.fetch_add(1, std::memory_order_relaxed);
    return result;
}

// One owner: rounds of begin, submit, wait with random batch sizes and job
// lengths. Returns the number of failed checks. A BeginGroup that finds every
// group taken is retried (the scheduler logs each refusal).
int32_t RunOwner(JobScheduler& scheduler, uint32_t seed, int32_t rounds)
{
    std::mt19937 random(seed);
    int32_t failures = 0;
    for (int32_t round = 0; round < rounds; ++round)
    {
        const int32_t count = std::uniform_int_distribution<int32_t>(0, 300)(random);
        const int32_t maxWork = std::uniform_int_distribution<int32_t>(0, 1)(random) == 0 ? 0 : 2000;
        std::vector<StressJob> jobs(count);
        std::vector<int32_t> results(count, -1);
        int32_t group = -1;
        while ((group = scheduler.BeginGroup(count)) == -1)
            std::this_thread::yield();
        for (int32_t i = 0; i < count; ++i)
        {
            jobs[i].work = std::uniform_int_distribution<int32_t>(0, maxWork)(random);
            if (!scheduler.SubmitJob(group, &RunStressJob, &jobs[i], &results[i]))
                ++failures;
        }
        scheduler.WaitForGroup(group);
        for (int32_t i = 0; i < count; ++i)
        {
            if (jobs[i].runs.load(std::memory_order_relaxed) != 1 || jobs[i].written != jobs[i].work + 1 ||
                results[i] != Reference(jobs[i].work))
                ++failures;
        }
    }
    return failures;
}

void RunOwners(JobScheduler& scheduler, int32_t ownerCount, int32_t rounds)
{
    std::vector<int32_t> failures(ownerCount, 0);
    std::vector<std::thread> owners;
    for (int32_t i = 0; i < ownerCount; ++i)
        owners.emplace_back([&, i] { failures[i] = RunOwner(scheduler, 1234u + i, rounds); });
    for (std::thread& owner : owners)
        owner.join();
    for (int32_t i = 0; i < ownerCount; ++i)
        EXPECT_EQ(failures[i], 0) << "owner " << i;
}

TEST(JobSchedulerStress, SeveralOwnersShareTheWorkers)
{
    JobScheduler scheduler(4, 16, -1);
    LogCapture capture;
    RunOwners(scheduler, 4, 150);
    EXPECT_TRUE(capture.Empty());
}

// Fewer groups than owners: claims collide, groups are reclaimed while workers
// are still attached to them, and refused claims are logged and retried.
TEST(JobSchedulerStress, OwnersCompeteForFewGroups)
{
    JobScheduler scheduler(4, 2, -1);
    LogCapture capture;
    RunOwners(scheduler, 5, 100);
    for (const std::string& text : capture.Texts())
        ASSERT_EQ(text, "JobScheduler: too many job groups");
}

TEST(JobSchedulerStress, SchedulersComeAndGoWhileWorkersSleepOrRun)
{
    for (int32_t i = 0; i < 30; ++i)
    {
        JobScheduler scheduler(3, 16, -1);
        if (i % 2 == 0)
        {
            EXPECT_EQ(RunOwner(scheduler, 99u + i, 2), 0);
        }
    }
}
} // namespace
