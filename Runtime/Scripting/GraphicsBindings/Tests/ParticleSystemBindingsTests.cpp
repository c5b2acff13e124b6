// The particle system's and its renderer's script bindings called from scripts: the copies of
// particles, settings and start values, the procedural rule of the setters, the collider
// look-up, reads that complete the frame's jobs, and `this` that names no live system. Each
// test starts the object model with the particle classes and the managed runtime in a
// process of its own, on a null device.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Particles/ParticleClasses.h"
#include "Runtime/Particles/ParticleJobQueue.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
constexpr const EngineSubsystem* kParticleBindingRows[] = {
    &kPlayerManagersSubsystem, &kGraphicsSceneSubsystem, &kTexturesSubsystem,        &kShaderAssetsSubsystem,
    &kMeshesSubsystem,         &kParticlesSubsystem,     &kScriptingRuntimeSubsystem};

// Holds every job until its group is waited for, as a busy scheduler may.
class HeldJobQueue final : public ParticleJobQueue
{
public:
    HeldJobQueue() { SetParticleJobQueue(this); }
    ~HeldJobQueue() override { SetParticleJobQueue(nullptr); }

    int32_t BeginGroup(int32_t) override { return m_NextGroup++; }
    void SubmitJobs(int32_t group, JobScheduler::JobFunction function, void* userData, size_t stride,
                    int32_t count) override
    {
        for (int32_t i = 0; i < count; ++i)
            m_Jobs.push_back(
                {group, function, static_cast<uint8_t*>(userData) + static_cast<size_t>(i) * stride});
    }
    void WaitForGroup(int32_t group) override
    {
        for (Job& job : m_Jobs)
            if (job.group == group && job.function != nullptr)
            {
                job.function(job.userData);
                job.function = nullptr;
                ++finished;
            }
    }

    int finished = 0;

private:
    struct Job
    {
        int32_t group;
        JobScheduler::JobFunction function;
        void* userData;
    };
    std::vector<Job> m_Jobs;
    int32_t m_NextGroup = 0;
};

class ParticleBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kParticleBindingRows);
        for (const auto& [classID, index] : {std::pair{ClassID::TimeManager, kTimeManagerIndex},
                                             std::pair{ClassID::QualitySettings, kQualitySettingsIndex}})
            if (GetManagerPtrFromContext(index) == nullptr)
            {
                Object* manager = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
                manager->Reset();
                SetManagerPtrInContext(index, manager);
            }
        CreateBuiltinResourceTables();
        AddGraphicsScriptBindings();
        AddCoreScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    std::string Call(const char* method, std::vector<void*> arguments)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "ParticleSystems");
        EXPECT_NE(klass, nullptr);
        auto* text = reinterpret_cast<ScriptingStringPtr>(
            CallStaticMethod(klass, "ParticleSystems", method, arguments.data()));
        return ScriptingStringToStd(text).c_str();
    }
    static ScriptingObjectPtr WrapperOf(Object* object) { return Scripting::GetManagedWrapper(object); }

    ParticleSystem& MakeSystem(const char* name)
    {
        GameObject& gameObject = m_Scene.CreateGameObject(name);
        auto& system = m_Scene.AddComponent<ParticleSystem>(gameObject, ClassID::ParticleSystem);
        system.Stop();
        system.Clear(false);
        return system;
    }

    NullGfxDevice m_Device;
    SceneBuilder m_Scene;
};

TEST_F(ParticleBindingTest, EveryInternalCallIsRegistered)
{
    const struct
    {
        const char* name;
        int count;
    } classes[] = {{"ParticleSystem", 50}, {"ParticleSystemRenderer", 12}};
    for (const auto& c : classes)
    {
        MonoClass* klass = GetMonoManager().FindClass("VexelEngine", c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        EXPECT_EQ(CountRegisteredInternalCalls(klass), c.count) << c.name;
    }
}

TEST_F(ParticleBindingTest, ParticlesSettingsAndStartValuesComeFromTheScript)
{
    ParticleSystem& system = MakeSystem("system");
    // -1 and 7 copy all three, 2 copies two; a shorter array gets its length.
    EXPECT_EQ(Call("Copies", {WrapperOf(&system)}), "3 3 2 2 2");

    MinMaxGradient& color = system.GetInitialModule().startColor;
    color.minMaxState = kMinMaxGradient;
    color.minColor = ColorRGBA32{0x11223344u};
    // Written particles closed the procedural path; open it again.
    system.GetPlayState().proceduralBlocked = false;
    EXPECT_EQ(Call("Settings", {WrapperOf(&system)}), "1 3 -2 77 1,0,0,1");
    EXPECT_FALSE(system.GetSettings().moveWithTransform);
    EXPECT_EQ(kMinMaxGradient, color.minMaxState);
    EXPECT_EQ(0xFF0000FFu, color.maxColor.rgba);
    EXPECT_EQ(0x11223344u, color.minColor.rgba);
    // The start size leaves the procedural path open; the start speed closes it.
    EXPECT_FALSE(system.GetPlayState().proceduralBlocked);
    EXPECT_EQ(Call("BlockSpeed", {WrapperOf(&system)}), "2");
    EXPECT_TRUE(system.GetPlayState().proceduralBlocked);
}

TEST_F(ParticleBindingTest, ColliderLookUpAndTheRenderersFields)
{
    ParticleSystem& system = MakeSystem("system");
    const int32_t known = system.GetGameObject().GetInstanceID();
    int32_t unknown = 0x7FFFFFF0;
    int32_t knownID = known;
    EXPECT_EQ(Call("Colliders", {&unknown, &knownID}), "True True True");

    auto& renderer =
        m_Scene.AddComponent<ParticleSystemRenderer>(system.GetGameObject(), ClassID::ParticleSystemRenderer);
    renderer.Reset();
    EXPECT_EQ(Call("Renderer", {WrapperOf(&renderer)}), "3 4.5 0.25 True");
    EXPECT_EQ(3, renderer.GetFields().renderMode);
    EXPECT_EQ(4.5f, renderer.GetFields().lengthScale);
}

// Group B is still open when the script reads: the read completes the jobs and sees their result.
TEST_F(ParticleBindingTest, ReadsCompleteTheFramesJobsFirst)
{
    HeldJobQueue queue;
    ParticleSystem& system = MakeSystem("system");
    system.GetPlayState().emissionStopped = false;
    system.Play();
    system.Emit(4);
    TimeManager& time = GetTimeManager();
    time.SetTime(time.GetCurTime() + 0.5f);
    ParticleSystem::BeginUpdateAll();
    ASSERT_EQ(0, queue.finished);
    ASSERT_EQ(0.0f, system.GetPlayState().time);
    const std::string seen = Call("AfterTheJobs", {WrapperOf(&system)});
    EXPECT_EQ(1, queue.finished);
    EXPECT_GT(system.GetPlayState().time, 0.0f);
    const std::string count = std::to_string(system.GetParticleCount());
    EXPECT_EQ(seen.substr(0, count.size() + 1), count + " ");
    EXPECT_NE(seen, count + " 0");
    ParticleSystem::EndUpdateAll();
}

// `this` that names no live system: a null reference, a wrapper never bound, a destroyed
// system. Nothing changes and nothing is logged.
TEST_F(ParticleBindingTest, ADeadThisRaisesAndChangesNothing)
{
    ParticleSystem& dead = MakeSystem("gone");
    ScriptingObjectPtr deadWrapper = WrapperOf(&dead);
    DestroyObjectChecked(&dead.GetGameObject());
    const std::string raised =
        "NullReferenceException ''|NullReferenceException ''|NullReferenceException ''|"
        "NullReferenceException ''";
    const std::string runtimeRaised =
        "NullReferenceException 'Object reference not set to an instance of an object'";
    LogCapture log;
    // Reflection refuses a null target of a property itself; the static calls reach the native side.
    EXPECT_EQ(Call("Touch", {nullptr}),
              runtimeRaised + "|NullReferenceException ''|NullReferenceException ''|" + runtimeRaised);
    EXPECT_EQ(
        Call("Touch", {NewScriptingObject(GetMonoManager().FindClass("VexelEngine", "ParticleSystem"))}),
        raised);
    EXPECT_EQ(Call("Touch", {deadWrapper}), raised);
    EXPECT_TRUE(log.Empty()) << log.Texts().front();
}
} // namespace
