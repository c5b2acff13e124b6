#pragma once

// Spreads independent pieces of per-frame work over the "VexelWorker" threads. A caller
// opens a job group sized for the jobs it is about to submit, submits at most that many,
// then waits for the group once; while it waits it runs the group's remaining jobs
// itself. All three calls for one group come from the same thread. With no workers every
// job runs at once on the submitting thread.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Threads/Semaphore.h"

class Thread;

class JobScheduler
{
public:
    using JobFunction = int32_t (*)(void* userData);

    // workerCount 0 or less gives a scheduler without workers. firstProcessor is the
    // processor hint of the first worker (the others count up from it); negative for any.
    JobScheduler(int32_t workerCount, int32_t groupCount, int32_t firstProcessor);
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // A free group with room for expectedJobCount jobs; -1 (logged) when every group is
    // in use.
    int32_t BeginGroup(int32_t expectedJobCount);
    // True when the job was accepted (or, without workers, already run). result, when not
    // null, holds the job's return value once WaitForGroup has returned.
    bool SubmitJob(int32_t group, JobFunction function, void* userData, int32_t* result);
    // Submits count jobs of one function without results, job i with the user data at
    // userData + i * userDataStride bytes: as count calls of SubmitJob in that order, but
    // the jobs become takeable together and sleeping workers are woken once for all of
    // them. True when all were accepted (or, without workers, already run); false, with
    // none submitted, when the group has no room for all of them.
    bool SubmitJobs(int32_t group, JobFunction function, void* userData, size_t userDataStride,
                    int32_t count);
    // Runs the group's jobs that no worker has taken yet, then returns once every job of
    // the group has finished. The group is free again afterwards.
    void WaitForGroup(int32_t group);

    int32_t GetWorkerCount() const { return m_WorkerCount; }
    int32_t GetGroupCount() const { return m_GroupCount; }

private:
    struct Job
    {
        JobFunction function;
        void* userData;
        int32_t* result;
    };
    struct JobGroup;

    static int32_t WorkerLoop(void* scheduler);
    bool FindJobForWorker(int32_t& workerGroup, Job& job);
    bool HasUntakenJobs() const;
    bool WaitBrieflyForJobs() const;
    bool IsClaimedGroup(int32_t group) const;
    void WakeWorkers(int64_t count);
    void Publish(JobGroup& group, int64_t end, int32_t count);
    static bool FetchJob(JobGroup& group, Job& job);
    static void RunJob(JobGroup& group, const Job& job);

    JobGroup* m_Groups = nullptr;
    int32_t m_GroupCount = 0;
    int32_t m_WorkerCount = 0;
    Thread* m_Workers = nullptr;
    std::atomic<bool> m_Quit{false};
    // Workers without a job sleep on it.
    Semaphore m_WakeSemaphore;
    std::atomic<int32_t> m_SleepingWorkers{0};
    // Where workers look for jobs first: the group most recently begun.
    std::atomic<int32_t> m_PreferredGroup{0};
};

// The worker count for a device: one processor is left to the thread that submits, at
// most 128 workers, none for a count of 1 or less (a failed query reports 0).
int32_t JobWorkerCountForProcessors(int32_t processorCount);

// The one scheduler: created by graphics start-up with the worker count of the device's
// processor count and 16 groups, destroyed at engine clean-up. GetJobScheduler answers
// null before creation and after destruction.
void CreateJobScheduler();
void DestroyJobScheduler();
JobScheduler* GetJobScheduler();
