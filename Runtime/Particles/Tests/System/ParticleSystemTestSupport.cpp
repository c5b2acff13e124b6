#include "Runtime/Particles/Tests/System/ParticleSystemTestSupport.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Particles/ParticleClasses.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr const EngineSubsystem* kRows[] = {&kParticlesSubsystem};

class ParticleEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartSceneRuntime(kRows);
        for (const auto& [classID, index] : {std::pair{ClassID::TimeManager, kTimeManagerIndex},
                                             std::pair{ClassID::QualitySettings, kQualitySettingsIndex}})
        {
            Object* manager = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
            manager->Reset();
            SetManagerPtrInContext(index, manager);
        }
    }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new ParticleEnvironment);
} // namespace

ParticleSystem& AddStoppedSystem(SceneBuilder& builder, const char* name, bool active)
{
    GameObject& gameObject = builder.CreateGameObject(name, nullptr, active);
    auto& system = builder.AddComponent<ParticleSystem>(gameObject, ClassID::ParticleSystem);
    system.Stop();
    system.Clear(false);
    ParticleSystemPlayState& state = system.GetPlayState();
    state.emissionStopped = false;
    state.delayLeft = 0.0f;
    return system;
}

void AdvanceFrameClock(float dt)
{
    TimeManager& time = GetTimeManager();
    time.SetTime(time.GetCurTime() + dt);
}

void RunParticleFrame(float dt)
{
    AdvanceFrameClock(dt);
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
}

int32_t RecordingJobQueue::BeginGroup(int32_t expectedJobCount)
{
    const int32_t group = m_NextGroup++;
    events.push_back("begin " + std::to_string(group) + " " + std::to_string(expectedJobCount));
    return group;
}

void RecordingJobQueue::SubmitJobs(int32_t group, JobScheduler::JobFunction function, void* userData,
                                   size_t stride, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        void* data = static_cast<uint8_t*>(userData) + static_cast<size_t>(i) * stride;
        events.push_back("submit " + std::to_string(group) + " " +
                         (*static_cast<ParticleSystem**>(data))->GetName());
        m_Jobs.push_back({group, function, data});
    }
}

void RecordingJobQueue::WaitForGroup(int32_t group)
{
    events.push_back("wait " + std::to_string(group));
    for (const Job& job : m_Jobs)
        if (job.group == group)
            job.function(job.userData);
    std::erase_if(m_Jobs, [group](const Job& job) { return job.group == group; });
}
