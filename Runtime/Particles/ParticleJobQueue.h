#pragma once

// Where the particle systems' per-frame jobs go: the engine's job scheduler unless a test or
// benchmark installs a queue of its own (a recording fake, a scheduler with a chosen worker
// count). Main thread.

#include <cstdint>

#include "Runtime/Core/Jobs/JobScheduler.h"

class ParticleJobQueue
{
public:
    virtual ~ParticleJobQueue() = default;
    // A group for expectedJobCount jobs; -1 runs the group's jobs at once on submission.
    virtual int32_t BeginGroup(int32_t expectedJobCount) = 0;
    // count jobs of one function, job i with the user data at userData + i * stride bytes.
    virtual void SubmitJobs(int32_t group, JobScheduler::JobFunction function, void* userData, size_t stride,
                            int32_t count) = 0;
    // Returns once every job of the group has run; -1 returns at once.
    virtual void WaitForGroup(int32_t group) = 0;
};

// Over the given scheduler, or the engine's one (looked up at each group) for null. Without
// a scheduler, or when it refuses a group or a job, the jobs run at once.
class SchedulerJobQueue final : public ParticleJobQueue
{
public:
    explicit SchedulerJobQueue(JobScheduler* scheduler = nullptr) : m_Scheduler(scheduler) {}
    int32_t BeginGroup(int32_t expectedJobCount) override;
    void SubmitJobs(int32_t group, JobScheduler::JobFunction function, void* userData, size_t stride,
                    int32_t count) override;
    void WaitForGroup(int32_t group) override;

private:
    JobScheduler* Scheduler() const { return m_Scheduler != nullptr ? m_Scheduler : GetJobScheduler(); }

    JobScheduler* m_Scheduler;
};

// Null restores the engine's scheduler. Not while particle jobs run.
void SetParticleJobQueue(ParticleJobQueue* queue);
ParticleJobQueue& GetParticleJobQueue();
