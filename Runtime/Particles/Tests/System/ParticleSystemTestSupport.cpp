#include "Runtime/Particles/Tests/System/ParticleSystemTestSupport.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Particles/ParticleClasses.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr const EngineSubsystem* kRows[] = {&kParticlesSubsystem};

// A missing game object on either side is written as "?". The text is recorded before the hook
// runs, so a hook already finds its own message in the list.
void RecordParticleCollision(Object* receiver, int32_t, MessageData& data)
{
    GameObject* own = static_cast<Component*>(receiver)->GetGameObjectOrNull();
    const auto* other = static_cast<const GameObject*>(data.value.pointer);
    ParticleCollisionMessages().push_back(std::string(own != nullptr ? own->GetName() : "?") + " " +
                                          (other != nullptr ? other->GetName() : "?"));
    if (own != nullptr && ParticleCollisionHook())
        ParticleCollisionHook()(*own);
}

void RegisterBodyStandInMessages()
{
    RegisterMessageCallback(kBodyStandInClassID, kOnParticleCollision, &RecordParticleCollision,
                            ClassID::GameObject);
}

void InstallPhysicsStandIns()
{
    ClassImplementation body;
    // The body class is filled in by hand because it needs an init function to register its
    // message callback; the collider takes no message and uses the plain helper.
    body.factory = &scene_test_detail::CreateTestObject<TestComponent, kBodyStandInClassID>;
    body.size = static_cast<int32_t>(sizeof(TestComponent));
    body.init = &RegisterBodyStandInMessages;
    InstallClassImplementation(kBodyStandInClassID, body);
    InstallTestComponentClass<kColliderStandInClassID>(false);
}

class ParticleEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The runtime comes first, since the managers are created through the classes it
        // registers.
        StartSceneRuntime(kRows, &InstallPhysicsStandIns);
        for (const auto& [classID, index] : {std::pair{ClassID::TimeManager, kTimeManagerIndex},
                                             std::pair{ClassID::QualitySettings, kQualitySettingsIndex}})
        {
            Object* manager = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
            manager->Reset();
            // Registering the manager in the context is what lets GetTimeManager and
            // GetQualitySettings find it.
            SetManagerPtrInContext(index, manager);
        }
    }
    void TearDown() override { StopSceneRuntime(); }
};

// The variable exists for its initializer, which registers the environment before main runs.
// Googletest takes ownership of the object and deletes it.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new ParticleEnvironment);
} // namespace

// Nothing here empties the list between tests, so a test that reads it has to clear it first.
std::vector<std::string>& ParticleCollisionMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

// The hook stays set until it is replaced, so one that captures a test's locals must be reset
// before they go out of scope.
std::function<void(GameObject& receiver)>& ParticleCollisionHook()
{
    static std::function<void(GameObject&)> hook;
    return hook;
}

ParticleSystem& AddStoppedSystem(SceneBuilder& builder, const char* name, bool active)
{
    GameObject& gameObject = builder.CreateGameObject(name, nullptr, active);
    auto& system = builder.AddComponent<ParticleSystem>(gameObject, ClassID::ParticleSystem);
    // Stop leaves emissionStopped set, which a new system does not have, so the flag is reset by
    // hand below along with the delay.
    system.Stop();
    system.Clear(false);
    ParticleSystemPlayState& state = system.GetPlayState();
    state.emissionStopped = false;
    state.delayLeft = 0.0f;
    return system;
}

void AddTestParticle(ParticleSystem& system, const Vector3f& position, const Vector3f& velocity,
                     float lifetime)
{
    // Fields not assigned below stay zero.
    SystemParticleRecord record{};
    record.position = position;
    record.velocity = velocity;
    record.size = 1.0f;
    record.lifetime = lifetime;
    record.startLifetime = lifetime;
    system.EmitParticle(record);
}

void AdvanceFrameClock(float dt)
{
    TimeManager& time = GetTimeManager();
    // SetTime takes an absolute time, hence the sum.
    time.SetTime(time.GetCurTime() + dt);
}

void RunParticleFrame(float dt)
{
    AdvanceFrameClock(dt);
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
}

// Numbers go on across frames: with two groups a frame, the second frame gets 2 and 3. The
// expected count is recorded but not enforced.
int32_t RecordingJobQueue::BeginGroup(int32_t expectedJobCount)
{
    const int32_t group = m_NextGroup++;
    events.push_back("begin " + std::to_string(group) + " " + std::to_string(expectedJobCount));
    return group;
}

// userData points to count elements that lie stride bytes apart, each beginning with a
// ParticleSystem pointer; with a stride of 16, element 2 is found 32 bytes in. Only the address is
// stored, so the elements must stay in place until the group is waited for.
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

// Runs the group's jobs in the order of submission and then removes them, so a second wait records
// its event but runs nothing. A job must not submit to this queue, as that could reallocate m_Jobs
// during the loop.
void RecordingJobQueue::WaitForGroup(int32_t group)
{
    events.push_back("wait " + std::to_string(group));
    for (const Job& job : m_Jobs)
        if (job.group == group)
            job.function(job.userData);
    std::erase_if(m_Jobs, [group](const Job& job) { return job.group == group; });
}
