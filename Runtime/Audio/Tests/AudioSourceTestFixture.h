/*
 * Starts the scene runtime around the whole test run and gives each test a fresh time manager,
 * audio manager and scene. Tests build sources, clips and a listener through the helpers, then
 * drive the system by hand: Frame advances time and updates the manager, Render pulls mixed blocks
 * out of the kit. A sound begun with Play needs a Frame before Render, since starts are pending
 * until the manager's update. The scene owns the components and the fixture owns the clips, which
 * sets the order of the teardown.
 */
#pragma once

// What the audio source's tests share: the audio module's test rows and classes (a stand-in
// rigid body among them) and a fixture with a started audio manager, a listener and clips.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Kit/Channel.h"
#include "Runtime/Audio/Kit/ChannelGroup.h"
#include "Runtime/Audio/Kit/System.h"
#include "Runtime/Audio/Testing/AudioTestSupport.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/NullPhysics.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

using namespace vexel::kit;

namespace
{
constexpr const EngineSubsystem* kSourceTestRows[] = {&kAudioSubsystem};

void InstallSourceTestClasses()
{
    // A stand-in rigid body with nothing behind it.
    InstallTestComponentClass<ClassID::Rigidbody>(false);
}

class SourceEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kSourceTestRows, &InstallSourceTestClasses); }
    void TearDown() override { StopSceneRuntime(); }
};

// Registered during static initialisation, so it is in place before the tests run. Googletest
// takes ownership of the environment; the pointer must not be deleted here.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new SourceEnvironment);

// Answers a fixed velocity for every rigid body.
class FakePhysics : public NullPhysics
{
public:
    // Tests may change this at any time; the next query returns the new value.
    Vector3f velocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f GetRigidbodyVelocity(Component&) override { return velocity; }
};

// A null group and a failed getName both give an empty string, so callers can compare names
// without checking first.
std::string GroupName(ChannelGroup* group)
{
    char name[64] = {};
    if (!group || group->getName(name, sizeof(name)) != kOk)
        return "";
    return name;
}

// Gives an empty string for a null group, a failed query or a group without a parent, the last
// because GroupName accepts null.
std::string ParentName(ChannelGroup* group)
{
    ChannelGroup* parent = nullptr;
    return group && group->getParentGroup(&parent) == kOk ? GroupName(parent) : "";
}

class AudioSourceTest : public testing::Test
{
protected:
    // The time manager is put into the context before the audio manager starts. A fatal failure
    // here makes googletest skip the test body, so tests can use both managers unchecked.
    void SetUp() override
    {
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Time, nullptr);
        m_Time->SetCaptureFramerate(10);
        SetManagerPtrInContext(kTimeManagerIndex, m_Time);
        ASSERT_TRUE(StartPullModeAudioManager(m_Manager));
    }
    void TearDown() override
    {
        // The physics pointer is cleared first because a fake that was local to the test body is
        // already destroyed. The scene goes before the clips, since its sources refer to them.
        // Each manager leaves the context before it is deleted, so the context never holds a
        // dangling pointer.
        SetIPhysics(nullptr);
        m_Scene.reset();
        for (AudioClip* clip : m_Clips)
            DeleteObject(clip);
        m_Manager->CloseAudioSystem();
        SetManagerPtrInContext(kAudioManagerIndex, nullptr);
        DeleteObject(m_Manager);
        SetManagerPtrInContext(kTimeManagerIndex, nullptr);
        DeleteObject(m_Time);
    }
    // The clip is recorded in m_Clips and deleted in TearDown, so tests must not delete it.
    AudioClip* Clip(const std::vector<float>& samples, bool threeD)
    {
        AudioClip* clip = FloatClip(samples, 1, 44100, threeD);
        m_Clips.push_back(clip);
        return clip;
    }
    // A constant signal has no phase, so the rendered level shows the applied gain directly.
    AudioClip* Constant(float value, bool threeD = false, size_t length = 44100)
    {
        return Clip(std::vector<float>(length, value), threeD);
    }
    AudioSource& Source(const char* name = "speaker", AudioClip* clip = nullptr)
    {
        GameObject& object = m_Scene->CreateGameObject(name);
        auto& source = m_Scene->AddComponent<AudioSource>(object, ClassID::AudioSource);
        // Keeps the source silent until a test calls Play itself.
        source.SetPlayOnAwake(false);
        if (clip)
            source.SetClip(clip);
        return source;
    }
    AudioListener& Listener(const Vector3f& at = Vector3f(0, 0, 0))
    {
        GameObject& object = m_Scene->CreateGameObject("ear");
        object.GetTransform()->SetPosition(at);
        return m_Scene->AddComponent<AudioListener>(object, ClassID::AudioListener);
    }
    // One frame: time, the manager's update (pending starts, listeners, sources, kit update).
    void Frame()
    {
        // Time moves first, so the manager's update works with the new frame's time.
        m_Time->Update();
        m_Manager->Update();
    }
    // Mixes `blocks` DSP blocks; the interleaved stereo output.
    std::vector<float> Render(int blocks)
    {
        const float* out = nullptr;
        unsigned int frames = 0;
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // The samples are copied out, two per frame, so the result does not depend on the kit's
        // buffer afterwards.
        EXPECT_EQ(m_Manager->GetSystem()->mixBlocks(blocks, &out, &frames), kOk);
        return std::vector<float>(out, out + size_t(frames) * 2);
    }
    // Channel 0 takes the even samples, 1 the odd ones, and a negative value takes both. For {0.1,
    // -0.7, 0.3, 0.2} channel 0 gives 0.3 and channel 1 gives 0.7. An empty vector gives 0.
    static float Peak(const std::vector<float>& v, int channel = -1)
    {
        float peak = 0.0f;
        for (size_t i = 0; i < v.size(); ++i)
            if (channel < 0 || int(i % 2) == channel)
                peak = std::max(peak, std::fabs(v[i]));
        return peak;
    }
    // The vector must not be empty, as the sum is divided by its size. {1, -1} gives 1.
    static double Rms(const std::vector<float>& v)
    {
        double sum = 0.0;
        for (float x : v)
            sum += double(x) * x;
        return std::sqrt(sum / double(v.size()));
    }

    TimeManager* m_Time = nullptr;
    AudioManager* m_Manager = nullptr;
    std::vector<AudioClip*> m_Clips;
    // Reset by hand in TearDown, because the member's own destructor would run only after the
    // clips and managers are gone.
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
};
} // namespace
