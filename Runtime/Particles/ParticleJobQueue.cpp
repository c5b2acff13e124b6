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

void SchedulerJobQueue::Submit(int32_t group, JobScheduler::JobFunction function, void* userData)
{
    if (group < 0 || !Scheduler()->SubmitJob(group, function, userData, nullptr))
        function(userData);
}

void SchedulerJobQueue::WaitForGroup(int32_t group)
{
    if (group >= 0)
        Scheduler()->WaitForGroup(group);
}

void SetParticleJobQueue(ParticleJobQueue* queue)
{
    s_Queue = queue != nullptr ? queue : &s_EngineQueue;
}

ParticleJobQueue& GetParticleJobQueue()
{
    return *s_Queue;
}
