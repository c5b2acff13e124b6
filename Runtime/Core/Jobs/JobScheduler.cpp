#include "Runtime/Core/Jobs/JobScheduler.h"

#include <algorithm>
#include <chrono>
#include <immintrin.h>
#include <new>
#include <thread>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
constexpr int32_t kFreeGroup = -1;
constexpr int32_t kNoGroup = -1;
constexpr int32_t kMaxWorkers = 128;
constexpr int32_t kDefaultGroupCount = 16;
// How long a worker out of jobs, or an owner whose last jobs run on workers, keeps looking
// before it sleeps: waking a sleeping thread costs a system call on one side and a
// scheduler round trip on the other, far more than a short job, and the jobs of one batch
// (and the batches of one frame) usually follow each other within microseconds.
constexpr std::chrono::microseconds kSpinTime(50);
// Job arrays grow in steps of this many records, so a group reused for batches of similar
// size keeps its storage.
constexpr uint32_t kJobArrayGranularity = 256;
constexpr size_t kCacheLine = 64;

JobScheduler* g_JobScheduler = nullptr;

// Polls `found` until it answers true (then true) or the spin time is over (then false).
// Between rounds of polling the thread yields its processor: with more threads than
// processors, the thread running the job everyone waits for may be queued behind it.
template <typename Condition> bool SpinBriefly(Condition found)
{
    const auto deadline = std::chrono::steady_clock::now() + kSpinTime;
    do
    {
        for (int i = 0; i < 64; ++i)
        {
            if (found())
                return true;
            _mm_pause();
        }
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < deadline);
    return found();
}
} // namespace

// One batch of jobs. Job numbers count up over the group's whole life and never repeat, so
// a worker still holding the counters of an earlier batch cannot take a job of the current
// one by mistake (its compare-and-swap on nextJob fails); workers therefore take jobs
// without a lock. The counters share one cache line on purpose: every job touches all of
// them, so one transfer of the line brings the taker everything it reads.
struct alignas(kCacheLine) JobScheduler::JobGroup
{
    // The number of the next job to take; everyone advances it by compare-and-swap.
    std::atomic<int64_t> nextJob{0};
    // Written only by the owner (the thread that claimed the group): one past the number of
    // the last job submitted, and the number of the batch's first job.
    std::atomic<int64_t> endJob{0};
    int64_t firstJob = 0;
    // kFreeGroup when free; otherwise 1 for the owner plus one per submitted job that has
    // not finished.
    std::atomic<int32_t> pending{kFreeGroup};
    // Sized when the group is claimed and never reallocated while it is in use: workers
    // read it without a lock.
    dynamic_array<Job> jobs{kMemDynamicArray};
    // Signalled once, by the job whose end brings pending to 0 after the owner started
    // waiting.
    Semaphore done;
};

JobScheduler::JobScheduler(int32_t workerCount, int32_t groupCount, int32_t firstProcessor)
    : m_GroupCount(std::max(groupCount, 0)), m_WorkerCount(std::max(workerCount, 0))
{
    m_Groups = static_cast<JobGroup*>(
        VEXEL_MALLOC_ALIGNED(kMemThread, sizeof(JobGroup) * std::max(m_GroupCount, 1), alignof(JobGroup)));
    for (int32_t i = 0; i < m_GroupCount; ++i)
        new (&m_Groups[i]) JobGroup();

    if (m_WorkerCount == 0)
        return;
    m_Workers = static_cast<Thread*>(
        VEXEL_MALLOC_ALIGNED(kMemThread, sizeof(Thread) * m_WorkerCount, alignof(Thread)));
    for (int32_t i = 0; i < m_WorkerCount; ++i)
    {
        Thread* worker = new (&m_Workers[i]) Thread();
        worker->SetName("VexelWorker");
        worker->Run(&JobScheduler::WorkerLoop, this, 0, firstProcessor < 0 ? -1 : firstProcessor + i);
    }
}

JobScheduler::~JobScheduler()
{
    if (m_WorkerCount > 0)
    {
        m_Quit.store(true, std::memory_order_release);
        for (int32_t i = 0; i < m_WorkerCount; ++i)
            m_WakeSemaphore.Signal();
        for (int32_t i = 0; i < m_WorkerCount; ++i)
        {
            m_Workers[i].WaitForExit(true);
            m_Workers[i].~Thread();
        }
        VEXEL_FREE(kMemThread, m_Workers);
    }
    for (int32_t i = 0; i < m_GroupCount; ++i)
        m_Groups[i].~JobGroup();
    VEXEL_FREE(kMemThread, m_Groups);
}

int32_t JobScheduler::BeginGroup(int32_t expectedJobCount)
{
    const uint32_t jobCount = static_cast<uint32_t>(std::max(expectedJobCount, 0));
    for (int32_t i = 0; i < m_GroupCount; ++i)
    {
        JobGroup& group = m_Groups[i];
        int32_t free = kFreeGroup;
        // Acquire: the previous owner's last writes to the group come with it.
        if (!group.pending.compare_exchange_strong(free, 1, std::memory_order_acquire))
            continue;
        // Every job of the previous batch was taken, so nextJob is endJob already.
        group.firstJob = group.endJob.load(std::memory_order_relaxed);
        group.jobs.reserve((jobCount + kJobArrayGranularity - 1) / kJobArrayGranularity *
                           kJobArrayGranularity);
        group.jobs.resize_uninitialized(jobCount);
        m_PreferredGroup.store(i, std::memory_order_relaxed);
        return i;
    }
    ErrorString("JobScheduler: too many job groups");
    return -1;
}

bool JobScheduler::IsClaimedGroup(int32_t group) const
{
    return group >= 0 && group < m_GroupCount &&
           m_Groups[group].pending.load(std::memory_order_relaxed) != kFreeGroup;
}

bool JobScheduler::SubmitJob(int32_t groupIndex, JobFunction function, void* userData, int32_t* result)
{
    if (m_WorkerCount == 0)
    {
        const int32_t value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }
    if (!IsClaimedGroup(groupIndex))
    {
        ErrorString("Invalid job group ID");
        return false;
    }

    JobGroup& group = m_Groups[groupIndex];
    const int64_t end = group.endJob.load(std::memory_order_relaxed);
    const uint64_t index = static_cast<uint64_t>(end - group.firstJob);
    if (index >= group.jobs.size())
    {
        ErrorString(Format("JobScheduler: job group %d was begun for %u jobs; the job was refused",
                           groupIndex, group.jobs.size()));
        return false;
    }
    group.jobs[index] = Job{function, userData, result};
    Publish(group, end, 1);
    return true;
}

bool JobScheduler::SubmitJobs(int32_t groupIndex, JobFunction function, void* userData, size_t userDataStride,
                              int32_t count)
{
    uint8_t* const first = static_cast<uint8_t*>(userData);
    if (m_WorkerCount == 0)
    {
        for (int32_t i = 0; i < count; ++i)
            function(first + static_cast<size_t>(i) * userDataStride);
        return true;
    }
    if (!IsClaimedGroup(groupIndex))
    {
        ErrorString("Invalid job group ID");
        return false;
    }
    if (count <= 0)
        return true;

    JobGroup& group = m_Groups[groupIndex];
    const int64_t end = group.endJob.load(std::memory_order_relaxed);
    const uint64_t index = static_cast<uint64_t>(end - group.firstJob);
    if (index > group.jobs.size() || static_cast<uint64_t>(count) > group.jobs.size() - index)
    {
        ErrorString(Format("JobScheduler: job group %d was begun for %u jobs; a batch of %d jobs was refused",
                           groupIndex, group.jobs.size(), count));
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
        group.jobs[index + i] = Job{function, first + static_cast<size_t>(i) * userDataStride, nullptr};
    Publish(group, end, count);
    return true;
}

// The records of jobs [end, end + count) are written: makes them takeable.
void JobScheduler::Publish(JobGroup& group, int64_t end, int32_t count)
{
    // The jobs count as pending before anyone can take them, so the group cannot look
    // finished while they run. No worker reads the records before the store of endJob
    // below, which releases them.
    group.pending.fetch_add(count, std::memory_order_relaxed);
    // Sequentially consistent with the read of the sleeping count in WakeWorkers: a worker
    // announces its sleep before it looks for jobs a last time, so either it finds these
    // jobs or this thread finds it asleep.
    group.endJob.store(end + count, std::memory_order_seq_cst);
    WakeWorkers(end + count - group.nextJob.load(std::memory_order_relaxed));
}

void JobScheduler::WaitForGroup(int32_t groupIndex)
{
    if (!IsClaimedGroup(groupIndex))
    {
        ErrorString("Invalid job group ID");
        return;
    }
    JobGroup& group = m_Groups[groupIndex];
    if (group.pending.fetch_sub(1, std::memory_order_acq_rel) - 1 > 0)
    {
        Job job{};
        while (FetchJob(group, job))
            RunJob(group, job);
        // Jobs taken by workers may still be running; the last one to finish signals. When
        // they end soon, the signal is taken without sleeping.
        SpinBriefly([&group] { return group.pending.load(std::memory_order_relaxed) == 0; });
        group.done.WaitForSignal();
    }
    // 0 -> free. Everything the jobs wrote is visible to the owner: it either read the
    // last job's decrement above or was woken by its signal.
    group.pending.fetch_sub(1, std::memory_order_release);
}

bool JobScheduler::FetchJob(JobGroup& group, Job& job)
{
    int64_t next = group.nextJob.load(std::memory_order_relaxed);
    // The acquire makes the records up to the end read visible. A successful swap of a job
    // below it proves the job is of the current batch: a batch ends only once all its jobs
    // were taken, so the group cannot be claimed again before this one finishes.
    while (next < group.endJob.load(std::memory_order_acquire))
    {
        if (group.nextJob.compare_exchange_weak(next, next + 1, std::memory_order_relaxed))
        {
            job = group.jobs[static_cast<size_t>(next - group.firstJob)];
            return true;
        }
    }
    return false;
}

void JobScheduler::RunJob(JobGroup& group, const Job& job)
{
    const int32_t value = job.function(job.userData);
    // The release of the decrement publishes the result to the waiting owner.
    if (job.result != nullptr)
        *job.result = value;
    if (group.pending.fetch_sub(1, std::memory_order_acq_rel) == 1)
        group.done.Signal();
}

bool JobScheduler::FindJobForWorker(int32_t& workerGroup, Job& job)
{
    if (workerGroup != kNoGroup && FetchJob(m_Groups[workerGroup], job))
        return true;
    const int32_t first = m_PreferredGroup.load(std::memory_order_relaxed);
    for (int32_t k = 0; k < m_GroupCount; ++k)
    {
        const int32_t i = (first + k) % m_GroupCount;
        if (FetchJob(m_Groups[i], job))
        {
            workerGroup = i;
            return true;
        }
    }
    return false;
}

void JobScheduler::WakeWorkers(int64_t count)
{
    for (int64_t i = 0; i < count && m_SleepingWorkers.load(std::memory_order_seq_cst) > 0; ++i)
    {
        if (m_SleepingWorkers.fetch_sub(1, std::memory_order_relaxed) - 1 < 0)
        {
            m_SleepingWorkers.fetch_add(1, std::memory_order_relaxed);
            break;
        }
        m_WakeSemaphore.Signal();
    }
}

int32_t JobScheduler::WorkerLoop(void* userData)
{
    JobScheduler& scheduler = *static_cast<JobScheduler*>(userData);
    int32_t group = kNoGroup;
    Job job{};
    while (!scheduler.m_Quit.load(std::memory_order_acquire))
    {
        if (scheduler.FindJobForWorker(group, job))
        {
            RunJob(scheduler.m_Groups[group], job);
            continue;
        }
        if (scheduler.WaitBrieflyForJobs())
            continue;
        scheduler.m_SleepingWorkers.fetch_add(1, std::memory_order_seq_cst);
        // A job submitted before the submitter could see this worker asleep: the worker
        // takes back its own sleep (or a wake already meant for it) and goes on.
        if (scheduler.HasUntakenJobs())
            scheduler.WakeWorkers(1);
        scheduler.m_WakeSemaphore.WaitForSignal();
    }
    return 0;
}

// Reads only the counters, never the job records.
bool JobScheduler::HasUntakenJobs() const
{
    for (int32_t i = 0; i < m_GroupCount; ++i)
        if (m_Groups[i].nextJob.load(std::memory_order_seq_cst) <
            m_Groups[i].endJob.load(std::memory_order_seq_cst))
            return true;
    return false;
}

bool JobScheduler::WaitBrieflyForJobs() const
{
    return SpinBriefly([this] { return HasUntakenJobs() || m_Quit.load(std::memory_order_relaxed); });
}

int32_t JobWorkerCountForProcessors(int32_t processorCount)
{
    return std::clamp(processorCount - 1, 0, kMaxWorkers);
}

void CreateJobScheduler()
{
    g_JobScheduler = VEXEL_NEW(JobScheduler, kMemThread, JobWorkerCountForProcessors(GetProcessorCount()),
                               kDefaultGroupCount, -1);
}

void DestroyJobScheduler()
{
    VEXEL_DELETE(g_JobScheduler, kMemThread);
    g_JobScheduler = nullptr;
}

JobScheduler* GetJobScheduler()
{
    return g_JobScheduler;
}
