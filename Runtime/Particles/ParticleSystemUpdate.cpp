// The list of particle systems updated each frame and the frame cycle over it: prepare on
// the main thread, one job per system in two groups (systems casting world-collision rays
// this frame, waited for at once; the rest, waited for in SyncJobs), finish and retire.
// Everything here runs on the main thread.

#include "Runtime/Particles/ParticleSystemUpdate.h"

#include <algorithm>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Particles/ParticleJobQueue.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// A quality-2 collision module casts world rays in one frame out of this plus one.
constexpr int32_t kLowQualityRaycastInterval = 4;

float FrameDeltaTime()
{
    return GetTimeManager().GetDeltaTime();
}
} // namespace

class ParticleSystemUpdateList
{
public:
    static ParticleSystemUpdateList& Get()
    {
        static ParticleSystemUpdateList list;
        return list;
    }

    void Add(ParticleSystem& system)
    {
        if (system.m_UpdateListIndex != -1)
            return;
        system.m_UpdateListIndex = static_cast<int32_t>(m_Systems.size());
        m_Systems.push_back(&system);
    }

    void Remove(ParticleSystem& system)
    {
        const int32_t index = system.m_UpdateListIndex;
        if (index == -1)
            return;
        ParticleSystem* last = m_Systems.back();
        m_Systems[static_cast<size_t>(index)] = last;
        last->m_UpdateListIndex = index;
        m_Systems.pop_back();
        system.m_UpdateListIndex = -1;
    }

    void BeginUpdate();
    void Sync();
    void EndUpdate();

private:
    ParticleSystemUpdateList()
    {
        for (dynamic_array<ParticleSystem*>* systems : {&m_Systems, &m_Counted, &m_CastingJobs, &m_OtherJobs})
            systems->reserve(32);
    }

    void AssignRaycastBudgets();
    static void Submit(ParticleJobQueue& queue, int32_t group, dynamic_array<ParticleSystem*>& jobs)
    {
        if (!jobs.empty())
            queue.SubmitJobs(group, &ParticleSystem::UpdateJob, jobs.data(), sizeof(ParticleSystem*),
                             static_cast<int32_t>(jobs.size()));
    }

    dynamic_array<ParticleSystem*> m_Systems{kMemDynamicArray};
    // The budget pass's systems that share the quality level's ray budget; kept for its memory.
    dynamic_array<ParticleSystem*> m_Counted{kMemDynamicArray};
    // This frame's jobs of each group; read by the jobs until the group is waited for.
    dynamic_array<ParticleSystem*> m_CastingJobs{kMemDynamicArray};
    dynamic_array<ParticleSystem*> m_OtherJobs{kMemDynamicArray};
    // The instance IDs of the systems sending collision messages this frame.
    dynamic_array<int32_t> m_MessageSenders{kMemDynamicArray};
    int32_t m_GroupA = -1;
    int32_t m_GroupB = -1;
    bool m_JobsRunning = false;
};

void ParticleSystemUpdateList::BeginUpdate()
{
    const float dt = FrameDeltaTime();
    if (dt < ParticleSystem::kShortestFrame)
        return;
    // A removal moves the last system into the freed place, which is examined next.
    for (size_t i = 0; i < m_Systems.size();)
    {
        ParticleSystem& system = *m_Systems[i];
        if (!system.IsGameObjectActive())
        {
            Remove(system);
            continue;
        }
        system.m_PlayState->deferSubEmitterEvents = true;
        system.PrepareUpdate(dt, false);
        ++i;
    }
    m_JobsRunning = true;
    AssignRaycastBudgets();

    // Each group's jobs in list order, submitted at once so that workers are woken once.
    m_CastingJobs.resize_uninitialized(0);
    m_OtherJobs.resize_uninitialized(0);
    for (ParticleSystem* system : m_Systems)
    {
        system->m_JobDeltaTime = dt;
        (system->m_RaycastBudget >= 1 ? m_CastingJobs : m_OtherJobs).push_back(system);
    }
    ParticleJobQueue& queue = GetParticleJobQueue();
    m_GroupA = queue.BeginGroup(static_cast<int32_t>(m_CastingJobs.size()));
    m_GroupB = queue.BeginGroup(static_cast<int32_t>(m_OtherJobs.size()));
    Submit(queue, m_GroupA, m_CastingJobs);
    Submit(queue, m_GroupB, m_OtherJobs);
    // Their rays overlap only with other particle jobs.
    queue.WaitForGroup(m_GroupA);
}

void ParticleSystemUpdateList::AssignRaycastBudgets()
{
    m_Counted.resize_uninitialized(0);
    for (ParticleSystem* system : m_Systems)
    {
        const CollisionModule& collision = *system->m_CollisionModule;
        const int32_t quality = collision.GetQuality();
        if (quality != system->m_LastCollisionQuality)
        {
            system->m_RaycastInterval = quality == 2 ? kLowQualityRaycastInterval : 0;
            system->m_RaycastCountdown = system->m_RaycastInterval;
            system->m_LastCollisionQuality = quality;
        }
        system->m_RaycastBudget = 0;
        const bool takesPart = system->IsGameObjectActive() && collision.GetEnabled() &&
                               collision.GetType() == kCollisionWorld && system->m_RaycastCountdown == 0;
        if (!takesPart)
            continue;
        if (quality == 0)
            system->m_RaycastBudget = static_cast<int32_t>(system->GetParticleCount());
        else
            m_Counted.push_back(system);
    }
    if (!m_Counted.empty())
    {
        const QualitySettings* quality = TryGetQualitySettings();
        int64_t budget = quality != nullptr ? quality->GetCurrent().particleRaycastBudget : 0;
        const int64_t share = std::max<int64_t>(0, budget / static_cast<int64_t>(m_Counted.size()));
        for (ParticleSystem* system : m_Counted)
        {
            const int64_t given = std::min<int64_t>(share, system->GetParticleCount());
            system->m_RaycastBudget = static_cast<int32_t>(given);
            budget = std::max<int64_t>(0, budget - given);
        }
        // What the even shares left goes to the first systems that can use it.
        for (ParticleSystem* system : m_Counted)
        {
            const int64_t more =
                std::min<int64_t>(budget, int64_t{system->GetParticleCount()} - system->m_RaycastBudget);
            if (more <= 0)
                continue;
            system->m_RaycastBudget += static_cast<int32_t>(more);
            budget -= more;
        }
    }
    for (ParticleSystem* system : m_Systems)
    {
        if (system->m_RaycastCountdown > 0)
            --system->m_RaycastCountdown;
        else
            system->m_RaycastCountdown = system->m_RaycastInterval;
    }
}

void ParticleSystemUpdateList::Sync()
{
    if (!m_JobsRunning)
        return;
    GetParticleJobQueue().WaitForGroup(m_GroupB);
    m_JobsRunning = false;
    if (FrameDeltaTime() >= ParticleSystem::kShortestFrame)
        for (ParticleSystem* system : m_Systems)
            system->FinishUpdate();
}

void ParticleSystemUpdateList::EndUpdate()
{
    Sync();
    // Handlers may stop, emit into or destroy any system, this list included: the senders are
    // taken by instance ID first and each is looked up again before it sends.
    m_MessageSenders.resize_uninitialized(0);
    for (ParticleSystem* system : m_Systems)
        if (system->m_CollisionModule->GetSendsCollisionMessages())
            m_MessageSenders.push_back(system->GetInstanceID());
    for (int32_t instanceID : m_MessageSenders)
        ParticleSystem::SendCollisionMessages(instanceID);
    for (size_t i = 0; i < m_Systems.size();)
    {
        ParticleSystem& system = *m_Systems[i];
        ParticleSystemPlayState& state = *system.m_PlayState;
        if (system.GetParticleCount() == 0 && state.playing && state.emissionStopped)
        {
            state.playing = false;
            Remove(system);
            continue;
        }
        ++i;
    }
}

void ParticleSystem::AddToUpdateList()
{
    ParticleSystemUpdateList::Get().Add(*this);
}

void ParticleSystem::RemoveFromUpdateList()
{
    ParticleSystemUpdateList::Get().Remove(*this);
}

int32_t ParticleSystem::UpdateJob(void* userData)
{
    ParticleSystem& system = **static_cast<ParticleSystem**>(userData);
    system.UpdateStep(system.m_JobDeltaTime, false, false, system.m_RaycastBudget);
    return 0;
}

void ParticleSystem::BeginUpdateAll()
{
    ParticleSystemUpdateList::Get().BeginUpdate();
}

void ParticleSystem::SyncJobs()
{
    ParticleSystemUpdateList::Get().Sync();
}

void ParticleSystem::EndUpdateAll()
{
    ParticleSystemUpdateList::Get().EndUpdate();
}

void ParticleSystemBeginUpdateAll()
{
    ParticleSystem::BeginUpdateAll();
}

void ParticleSystemEndUpdateAll()
{
    ParticleSystem::EndUpdateAll();
}

void UpdateLegacyParticleEmitters() {}
