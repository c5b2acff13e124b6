#include "Runtime/Core/Jobs/JobScheduler.h"

#include <algorithm>
#include <chrono>
#include <immintrin.h>
#include <new>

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
constexpr std::chrono::microseconds kWorkerSpinTime(50);
// Job arrays grow in steps of this many records, so a group reused for batches of similar
// size keeps its storage.
constexpr uint32_t kJobArrayGranularity = 256;
// A cache line, so that the counters of neighbouring groups do not share one.
constexpr size_t kGroupAlignment = 64;

JobScheduler* g_JobScheduler = nullptr;
} // namespace

// One batch of jobs. The owner (the thread that claimed the group) is the only writer of
// the job records and of jobCount; workers and the owner take jobs by advancing nextJob
// with compare-and-swap.
struct alignas(kGroupAlignment) JobScheduler::JobGroup
{
    // kFreeGroup when free; otherwise 1 for the owner plus one per submitted job that has
    // not finished.
    std::atomic<int32_t> pending{kFreeGroup};
    // Workers whose last job came from this group. Guarded by the scheduler lock; a group
    // is not reset while a worker may still read it without the lock.
    int32_t attachedWorkers = 0;
    std::atomic<int32_t> nextJob{0};
    std::atomic<int32_t> jobCount{0};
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
    // Prefer a group no worker is attached to: claiming an attached one waits until its
    // workers have moved on.
    int32_t group = ClaimGroup(expectedJobCount, false);
    if (group == -1)
        group = ClaimGroup(expectedJobCount, true);
    if (group == -1)
        ErrorString("JobScheduler: too many job groups");
    return group;
}

int32_t JobScheduler::ClaimGroup(int32_t expectedJobCount, bool acceptAttachedGroups)
{
    const uint32_t jobCount = static_cast<uint32_t>(std::max(expectedJobCount, 0));
    CountingLock::AutoLock lock(m_Lock);
    for (int32_t i = 0; i < m_GroupCount; ++i)
    {
        JobGroup& group = m_Groups[i];
        if (group.pending.load(std::memory_order_acquire) != kFreeGroup)
            continue;
        if (!acceptAttachedGroups && group.attachedWorkers != 0)
            continue;

        group.pending.store(1, std::memory_order_relaxed);
        // An attached worker may be reading the old job records without the lock; it
        // detaches under the lock once it finds the group empty.
        while (group.attachedWorkers != 0)
        {
            m_Lock.Unlock();
            m_Lock.Lock();
        }
        group.nextJob.store(0, std::memory_order_relaxed);
        group.jobCount.store(0, std::memory_order_relaxed);
        group.jobs.reserve((jobCount + kJobArrayGranularity - 1) / kJobArrayGranularity *
                           kJobArrayGranularity);
        group.jobs.resize_uninitialized(jobCount);
        return i;
    }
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
    const int32_t index = group.jobCount.load(std::memory_order_relaxed);
    if (static_cast<uint32_t>(index) >= group.jobs.size())
    {
        ErrorString(Format("JobScheduler: job group %d was begun for %u jobs; the job was refused",
                           groupIndex, group.jobs.size()));
        return false;
    }
    // The job counts as pending before anyone can take it, so the group cannot look
    // finished while it runs.
    group.pending.fetch_add(1, std::memory_order_relaxed);
    group.jobs[index] = Job{function, userData, result};
    group.jobCount.store(index + 1, std::memory_order_release);
    WakeWorkers(index + 1 - group.nextJob.load(std::memory_order_relaxed));
    return true;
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
        m_PreferredGroup.store(groupIndex, std::memory_order_relaxed);
        Job job{};
        while (FetchJob(group, job))
            RunJob(group, job);
        // Jobs taken by workers may still be running; the last one to finish signals.
        group.done.WaitForSignal();
    }
    // 0 -> free. Everything the jobs wrote is visible to the owner: it either read the
    // last job's decrement above or was woken by its signal.
    group.pending.fetch_sub(1, std::memory_order_release);
}

bool JobScheduler::FetchJob(JobGroup& group, Job& job)
{
    int32_t next = group.nextJob.load(std::memory_order_relaxed);
    while (next < group.jobCount.load(std::memory_order_acquire))
    {
        if (group.nextJob.compare_exchange_weak(next, next + 1, std::memory_order_relaxed))
        {
            job = group.jobs[next];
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
    // A worker that keeps finding jobs in the preferred group never takes the lock: being
    // attached keeps the group from being reset under it.
    if (workerGroup != kNoGroup && workerGroup == m_PreferredGroup.load(std::memory_order_relaxed) &&
        FetchJob(m_Groups[workerGroup], job))
        return true;

    CountingLock::AutoLock lock(m_Lock);
    if (workerGroup != kNoGroup)
    {
        --m_Groups[workerGroup].attachedWorkers;
        workerGroup = kNoGroup;
    }
    const int32_t first = m_PreferredGroup.load(std::memory_order_relaxed);
    for (int32_t k = 0; k < m_GroupCount; ++k)
    {
        const int32_t i = (first + k) % m_GroupCount;
        if (FetchJob(m_Groups[i], job))
        {
            ++m_Groups[i].attachedWorkers;
            workerGroup = i;
            m_PreferredGroup.store(i, std::memory_order_relaxed);
            return true;
        }
    }
    return false;
}

void JobScheduler::WakeWorkers(int32_t count)
{
    for (int32_t i = 0; i < count && m_SleepingWorkers.load(std::memory_order_relaxed) > 0; ++i)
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
        scheduler.m_SleepingWorkers.fetch_add(1, std::memory_order_relaxed);
        scheduler.m_WakeSemaphore.WaitForSignal();
    }
    return 0;
}

// Read without the lock: only the counters, never the job records.
bool JobScheduler::HasUntakenJobs() const
{
    for (int32_t i = 0; i < m_GroupCount; ++i)
        if (m_Groups[i].nextJob.load(std::memory_order_relaxed) <
            m_Groups[i].jobCount.load(std::memory_order_relaxed))
            return true;
    return false;
}

// A worker that runs out of jobs keeps looking for a short while before it sleeps: waking
// a sleeping worker costs the submitting thread a system call, far more than a short job,
// and the jobs of one batch usually arrive within microseconds of each other.
bool JobScheduler::WaitBrieflyForJobs() const
{
    const auto deadline = std::chrono::steady_clock::now() + kWorkerSpinTime;
    do
    {
        for (int i = 0; i < 64; ++i)
        {
            if (HasUntakenJobs())
                return true;
            _mm_pause();
        }
    } while (!m_Quit.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < deadline);
    return false;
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
