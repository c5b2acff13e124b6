/*
 * Forwards particle job groups to a job scheduler and runs the jobs on the submitting thread when
 * no group was opened or the scheduler refuses them, with one replaceable pointer naming the
 * active queue.
 */
#include "Runtime/Particles/ParticleJobQueue.h"

namespace
{
SchedulerJobQueue s_EngineQueue;
// Main thread.
ParticleJobQueue* s_Queue = &s_EngineQueue;
} // namespace

int32_t SchedulerJobQueue::BeginGroup(int32_t expectedJobCount)
{
    JobScheduler* scheduler = Scheduler();
    return scheduler != nullptr ? scheduler->BeginGroup(expectedJobCount) : -1;
}

void SchedulerJobQueue::SubmitJobs(int32_t group, JobScheduler::JobFunction function, void* userData,
                                   size_t stride, int32_t count)
{
    // A negative group short-circuits here, so a missing scheduler is not dereferenced.
    if (group >= 0 && Scheduler()->SubmitJobs(group, function, userData, stride, count))
        return;
    auto* first = static_cast<uint8_t*>(userData);
    for (int32_t i = 0; i < count; ++i)
        function(first + static_cast<size_t>(i) * stride);
}

void SchedulerJobQueue::WaitForGroup(int32_t group)
{
    if (group >= 0)
        Scheduler()->WaitForGroup(group);
}

void SetParticleJobQueue(ParticleJobQueue* queue)
{
    // Only the address is kept: an installed queue must outlive its use.
    s_Queue = queue != nullptr ? queue : &s_EngineQueue;
}

ParticleJobQueue& GetParticleJobQueue()
{
    return *s_Queue;
}
