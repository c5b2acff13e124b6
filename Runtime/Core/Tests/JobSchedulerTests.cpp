/*
 * Checks the scheduler's contract from the owner's side: begin a group for a number of jobs,
 * submit up to that many, then wait, which also gives the group back. Counting jobs record how
 * often they ran and what they returned, so lost, repeated or unfinished jobs show up after the
 * wait. Most tests build their own scheduler, with or without workers, and compare its log
 * messages exactly. The last one goes through the global scheduler, whose worker count follows
 * from the installed platform services.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
constexpr int32_t kGroups = 16;

// The scheduler gets a raw pointer to each job, so the job must stay in place until WaitForGroup
// has returned.
struct CountingJob
{
    // Atomic because a worker may write it. It counts instead of flagging, so a job run twice
    // shows as 2.
    std::atomic<int32_t> runs{0};
    int32_t value = 0;
    // Keeps the job busy long enough that workers are still inside jobs when the
    // owner runs out of jobs to take.
    int32_t spinMicroseconds = 0;
};

int32_t RunCountingJob(void* data)
{
    CountingJob& job = *static_cast<CountingJob*>(data);
    if (job.spinMicroseconds > 0)
    {
        // Spinning comes before the count is raised: an owner that returned from its wait too
        // early would still read 0 runs.
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(job.spinMicroseconds);
        while (std::chrono::steady_clock::now() < end)
        {
        }
    }
    job.runs.fetch_add(1);
    return job.value;
}

int32_t ReturnSeven(void*)
{
    return 7;
}

// Runs n counting jobs in one group and checks that each ran once and stored
// its result before WaitForGroup returned.
void RunBatchAndCheck(JobScheduler& scheduler, int32_t n, int32_t spinMicroseconds)
{
    std::vector<CountingJob> jobs(n);
    // -1 can't be mistaken for a stored result, since the expected values i * 3 + 1 start at 1;
    // job 2, for example, returns 7.
    std::vector<int32_t> results(n, -1);
    const int32_t group = scheduler.BeginGroup(n);
    ASSERT_NE(group, -1);
    for (int32_t i = 0; i < n; ++i)
    {
        jobs[i].value = i * 3 + 1;
        jobs[i].spinMicroseconds = spinMicroseconds;
        ASSERT_TRUE(scheduler.SubmitJob(group, &RunCountingJob, &jobs[i], &results[i]));
    }
    // Jobs and results may be read only after this call, because until then workers can still be
    // writing to them.
    scheduler.WaitForGroup(group);
    for (int32_t i = 0; i < n; ++i)
    {
        ASSERT_EQ(jobs[i].runs.load(), 1) << "job " << i;
        ASSERT_EQ(results[i], i * 3 + 1) << "job " << i;
    }
}

TEST(JobScheduler, WorkerCountLeavesOneProcessorAndStopsAt128)
{
    // One processor is left out and the rest is held between 0 and 128: 8 gives 7, 129 gives 128,
    // 200 is cut to 128, and 1, 0 and -4 all give 0.
    const struct
    {
        int32_t processors;
        int32_t workers;
    } cases[] = {{200, 128}, {129, 128}, {128, 127}, {8, 7}, {2, 1}, {1, 0}, {0, 0}, {-4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(JobWorkerCountForProcessors(c.processors), c.workers) << c.processors;
}

TEST(JobScheduler, NegativeWorkerCountMeansNoWorkers)
{
    JobScheduler scheduler(-2, kGroups, -1);
    EXPECT_EQ(scheduler.GetWorkerCount(), 0);
    int32_t result = 0;
    const int32_t group = scheduler.BeginGroup(1);
    EXPECT_TRUE(scheduler.SubmitJob(group, &ReturnSeven, nullptr, &result));
    // Without workers the job has already run inside SubmitJob, so its result can be read before
    // the wait.
    EXPECT_EQ(result, 7);
    scheduler.WaitForGroup(group);
}

TEST(JobScheduler, WithoutWorkersJobsRunAtOnceOnTheCaller)
{
    JobScheduler scheduler(0, kGroups, -1);
    LogCapture capture;
    CountingJob job;
    job.value = 42;
    int32_t result = 0;
    const int32_t group = scheduler.BeginGroup(2);
    ASSERT_NE(group, -1);
    ASSERT_TRUE(scheduler.SubmitJob(group, &RunCountingJob, &job, &result));
    EXPECT_EQ(job.runs.load(), 1);
    EXPECT_EQ(result, 42);
    // Submitting the same job again is fine here because its first run ended before SubmitJob
    // returned. A null result pointer means that the return value is dropped.
    ASSERT_TRUE(scheduler.SubmitJob(group, &RunCountingJob, &job, nullptr));
    EXPECT_EQ(job.runs.load(), 2);
    scheduler.WaitForGroup(group);

    // The group is free again: all sixteen can be claimed.
    std::vector<int32_t> groups;
    for (int32_t i = 0; i < kGroups; ++i)
        groups.push_back(scheduler.BeginGroup(0));
    // -1 marks a refused claim. Had the wait above kept its group, only fifteen would be left and
    // the count would be 1.
    EXPECT_EQ(std::count(groups.begin(), groups.end(), -1), 0);
    for (int32_t g : groups)
        scheduler.WaitForGroup(g);
    EXPECT_TRUE(capture.Empty());
}

TEST(JobScheduler, WithoutWorkersAnyGroupIndexRunsTheJob)
{
    JobScheduler scheduler(0, kGroups, -1);
    LogCapture capture;
    int32_t result = 0;
    // With sixteen groups the indices run from 0 to 15, so 16 is one past the end, and no group
    // was begun either. The job still runs, because without workers the group plays no part in it.
    EXPECT_TRUE(scheduler.SubmitJob(16, &ReturnSeven, nullptr, &result));
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(capture.Empty());
}

TEST(JobScheduler, SeventeenthGroupIsRefused)
{
    // The limit on groups holds with and without workers, although jobs without workers never need
    // a group to run.
    for (int32_t workers : {0, 2})
    {
        JobScheduler scheduler(workers, kGroups, -1);
        LogCapture capture;
        std::vector<int32_t> groups;
        for (int32_t i = 0; i < kGroups; ++i)
        {
            groups.push_back(scheduler.BeginGroup(4));
            // On a fresh scheduler the groups come out in index order, 0 to 15.
            ASSERT_EQ(groups.back(), i) << workers << " workers";
        }
        EXPECT_EQ(scheduler.BeginGroup(4), -1);
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{"JobScheduler: too many job groups"});
        for (int32_t g : groups)
            scheduler.WaitForGroup(g);
        // The refusal must not be lasting: once the waits have freed the groups, a claim succeeds
        // again.
        EXPECT_NE(scheduler.BeginGroup(4), -1);
    }
}

TEST(JobScheduler, InvalidGroupIndexIsRefusedWithWorkers)
{
    JobScheduler scheduler(2, kGroups, -1);
    LogCapture capture;
    int32_t result = 0;
    EXPECT_FALSE(scheduler.SubmitJob(16, &ReturnSeven, nullptr, &result));
    EXPECT_FALSE(scheduler.SubmitJob(-1, &ReturnSeven, nullptr, &result));
    scheduler.WaitForGroup(16);
    scheduler.WaitForGroup(-1);
    EXPECT_EQ(result, 0);
    // Two submissions and two waits with bad indices give one message each. The total of 4 below
    // shows that nothing else was logged.
    EXPECT_EQ(capture.Count("Invalid job group ID"), 4);
    EXPECT_EQ(capture.Messages().size(), 4u);
}

TEST(JobScheduler, GroupThatWasNotBegunIsRefused)
{
    JobScheduler scheduler(2, kGroups, -1);
    LogCapture capture;
    const int32_t group = scheduler.BeginGroup(1);
    // This first wait frees the group. The index stays within range, but the group is no longer
    // open, so the next two calls are refused with one message each.
    scheduler.WaitForGroup(group);
    // Waiting on a free group twice must not leave it unclaimable.
    EXPECT_FALSE(scheduler.SubmitJob(group, &ReturnSeven, nullptr, nullptr));
    scheduler.WaitForGroup(group);
    EXPECT_EQ(capture.Count("Invalid job group ID"), 2);
    // Claiming all sixteen in order shows that the refused calls did not disturb the freed group's
    // state.
    for (int32_t i = 0; i < kGroups; ++i)
        EXPECT_EQ(scheduler.BeginGroup(0), i);
}

TEST(JobScheduler, WaitingOnAGroupWithoutJobsFreesIt)
{
    // With a single group, one that was not freed would make the next round's BeginGroup return -1
    // instead of 0.
    JobScheduler scheduler(2, 1, -1);
    LogCapture capture;
    for (int round = 0; round < 3; ++round)
    {
        // The number announced is an upper limit and not a promise: ten are announced, none is
        // submitted, and the wait still returns.
        const int32_t group = scheduler.BeginGroup(10);
        ASSERT_EQ(group, 0);
        scheduler.WaitForGroup(group);
    }
    EXPECT_TRUE(capture.Empty());
}

TEST(JobScheduler, MoreJobsThanAnnouncedAreRefused)
{
    JobScheduler scheduler(2, kGroups, -1);
    LogCapture capture;
    CountingJob jobs[3];
    const int32_t group = scheduler.BeginGroup(2);
    EXPECT_TRUE(scheduler.SubmitJob(group, &RunCountingJob, &jobs[0], nullptr));
    EXPECT_TRUE(scheduler.SubmitJob(group, &RunCountingJob, &jobs[1], nullptr));
    // The limit counts submissions, not jobs still pending, so the third is refused even if the
    // first two have already finished.
    EXPECT_FALSE(scheduler.SubmitJob(group, &RunCountingJob, &jobs[2], nullptr));
    scheduler.WaitForGroup(group);
    EXPECT_EQ(jobs[0].runs.load(), 1);
    EXPECT_EQ(jobs[1].runs.load(), 1);
    EXPECT_EQ(jobs[2].runs.load(), 0);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"JobScheduler: job group 0 was begun for "
                                                        "2 jobs; the job was refused"});

    // A group may be begun for 0 jobs. It has no room for any, but it must still be waited on to
    // be freed.
    const int32_t empty = scheduler.BeginGroup(0);
    EXPECT_FALSE(scheduler.SubmitJob(empty, &RunCountingJob, &jobs[2], nullptr));
    scheduler.WaitForGroup(empty);
    EXPECT_EQ(jobs[2].runs.load(), 0);
}

// Batches of jobs of one function, each job at its stride in one array, beside single
// submissions: an accepted batch runs each of its jobs once; a batch without room in its
// group is refused whole (none of its jobs runs) and leaves the group's room to later jobs.
// Without workers every job runs at once on the caller, whatever the group's size.
TEST(JobScheduler, BatchesRunEachJobOnceOrAreRefusedWhole)
{
    // A count of 0 submits one job through SubmitJob.
    const struct
    {
        int32_t workers;
        int32_t begunFor;
        // Counted in jobs, not bytes; the call to SubmitJobs multiplies it by the size of a job.
        size_t stride;
        std::vector<int32_t> counts;
        // One entry for each entry of counts, in the same order.
        std::vector<bool> accepted;
        std::vector<std::string> messages;
    } cases[] = {
        {3, 10, 1, {0, 4, 5}, {true, true, true}, {}},
        {3,
         6,
         2,
         {4, 3, 2},
         {true, false, true},
         {"JobScheduler: job group 0 was begun for 6 jobs; a batch of 3 jobs was refused"}},
        {3,
         2,
         1,
         {3, 0, 0},
         {false, true, true},
         {"JobScheduler: job group 0 was begun for 2 jobs; a batch of 3 jobs was refused"}},
        {3,
         3,
         1,
         {0, 2, 0},
         {true, true, false},
         {"JobScheduler: job group 0 was begun for 3 jobs; the job was refused"}},
        {0, 2, 3, {3, 0, 2}, {true, true, true}, {}},
    };
    // In the second case the group has room for 6: the batch of 4 fits, the batch of 3 would make
    // 7 and is refused, and the batch of 2 then fills it exactly. Had the refused batch taken some
    // of the room, the last one would fail too.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, begun for " << c.begunFor);
        JobScheduler scheduler(c.workers, kGroups, -1);
        LogCapture capture;
        // Every batch strides over its own part of one array; the jobs between are never run.
        constexpr size_t kPerBatch = 16;
        // Each batch owns 16 * stride jobs. Three batches at stride 2 need 96, and batch 1 starts
        // at job 32.
        std::vector<CountingJob> jobs(c.counts.size() * kPerBatch * c.stride);
        const int32_t group = scheduler.BeginGroup(c.begunFor);
        // The expected messages name group 0, so the claim has to give that index.
        ASSERT_EQ(group, 0);
        for (size_t b = 0; b < c.counts.size(); ++b)
        {
            CountingJob* first = &jobs[b * kPerBatch * c.stride];
            const bool accepted = c.counts[b] == 0
                                      ? scheduler.SubmitJob(group, &RunCountingJob, first, nullptr)
                                      : scheduler.SubmitJobs(group, &RunCountingJob, first,
                                                             c.stride * sizeof(CountingJob), c.counts[b]);
            EXPECT_EQ(accepted, c.accepted[b]) << "batch " << b;
        }
        scheduler.WaitForGroup(group);
        for (size_t b = 0; b < c.counts.size(); ++b)
        {
            // A count of 0 stands for one single submission, hence the maximum with 1. A refused
            // batch must have run nothing.
            const size_t ran = c.accepted[b] ? static_cast<size_t>(std::max(c.counts[b], 1)) : 0;
            for (size_t k = 0; k < kPerBatch * c.stride; ++k)
            {
                // At stride 2 with 4 jobs run, k = 0, 2, 4 and 6 are expected to have run once.
                // The odd ones between and those from 8 on must still be at 0, which catches a
                // wrong stride or a run past the batch's end.
                const bool expected = k % c.stride == 0 && k / c.stride < ran;
                ASSERT_EQ(jobs[b * kPerBatch * c.stride + k].runs.load(), expected ? 1 : 0)
                    << "batch " << b << ", job " << k;
            }
        }
        // The whole log is compared, so accepted batches must not log anything.
        EXPECT_EQ(capture.Texts(), c.messages);
    }
}

TEST(JobScheduler, ThousandJobsRunOnceWithEveryResultStored)
{
    // The scheduler is kept for all rounds, so groups and workers are reused. Jobs without
    // spinning are so short that taking them is most of the work.
    JobScheduler scheduler(3, kGroups, -1);
    for (int round = 0; round < 20; ++round)
        RunBatchAndCheck(scheduler, 1000, 0);
}

// Jobs long enough that workers hold some when the owner has taken the last
// one: the owner must wait for them, not return.
TEST(JobScheduler, WaitForGroupWaitsForJobsStillRunningOnWorkers)
{
    JobScheduler scheduler(3, kGroups, -1);
    // Eight jobs of 500 microseconds are few enough for the owner to run out of jobs while workers
    // are busy.
    for (int round = 0; round < 20; ++round)
        RunBatchAndCheck(scheduler, 8, 500);
}

// Both jobs point to the same two atomics in the test's own frame, which outlive them because the
// test waits for the group.
struct MeetingJob
{
    std::atomic<int32_t>* inside;
    std::atomic<bool>* met;
};

// Waits (up to a few seconds) until two jobs are inside at once, which only
// happens when a worker runs one while the owner runs another.
int32_t MeetAnotherJob(void* data)
{
    MeetingJob& job = *static_cast<MeetingJob*>(data);
    job.inside->fetch_add(1);
    // The deadline keeps a job that finds no partner from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (job.inside->load() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    if (job.inside->load() >= 2)
        job.met->store(true);
    return 0;
}

TEST(JobScheduler, WorkersRunJobsBesideTheOwner)
{
    JobScheduler scheduler(2, kGroups, -1);
    std::atomic<int32_t> inside{0};
    std::atomic<bool> met{false};
    MeetingJob jobs[2] = {{&inside, &met}, {&inside, &met}};
    const int32_t group = scheduler.BeginGroup(2);
    for (MeetingJob& job : jobs)
        ASSERT_TRUE(scheduler.SubmitJob(group, &MeetAnotherJob, &job, nullptr));
    scheduler.WaitForGroup(group);
    EXPECT_TRUE(met.load());
}

// A platform that reports a chosen processor count.
class ProcessorCountPlatform : public PlatformServices
{
public:
    explicit ProcessorCountPlatform(int processors) : m_Processors(processors) {}
    int GetProcessorCount() override { return m_Processors; }
    // The remaining answers are fixed zeros, false or empty strings; the test varies nothing but
    // the processor count.
    int32_t GetPhysicalMemoryMB() override { return 0; }
    int32_t DeviceGenerationFromModel() override { return 0; }
    bool IsSystemVersionInRange(core::string_view, core::string_view) override { return false; }
    core::string GetAppBundlePath() override { return ""; }
    core::string GetDocumentsFolderPath() override { return ""; }
    core::string GetCachesFolderPath() override { return ""; }
    core::string GetLibraryFolderPath() override { return ""; }
    double GetTimeSinceStartup() override { return 0.0; }

private:
    int m_Processors;
};

TEST(JobScheduler, GlobalSchedulerTakesItsWorkersFromTheProcessorCount)
{
    const struct
    {
        int processors;
        int32_t workers;
    } cases[] = {{200, 128}, {4, 3}, {1, 0}, {0, 0}};
    for (const auto& c : cases)
    {
        ProcessorCountPlatform platform(c.processors);
        // The platform must be installed before the scheduler is created, since the worker count
        // is taken from it.
        SetPlatformServices(&platform);
        EXPECT_EQ(GetJobScheduler(), nullptr);
        CreateJobScheduler();
        ASSERT_NE(GetJobScheduler(), nullptr);
        EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), c.workers) << c.processors;
        EXPECT_EQ(GetJobScheduler()->GetGroupCount(), 16);
        // Running a batch also covers the cases with no workers, where the global scheduler must
        // still complete each job.
        RunBatchAndCheck(*GetJobScheduler(), 300, 0);
        DestroyJobScheduler();
        EXPECT_EQ(GetJobScheduler(), nullptr);
        // The platform is a local of this loop body, so its pointer is withdrawn before it goes
        // out of scope, and after the scheduler is gone.
        SetPlatformServices(nullptr);
    }
}
} // namespace
