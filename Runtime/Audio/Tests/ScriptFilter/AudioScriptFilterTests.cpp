// Script audio filters over the kit in pull mode with the managed runtime: the unit's bypass,
// the script's block, a throwing script, a source that plays its script filter, destruction
// while playing and an audio reload. Each test runs in a process of its own.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Kit/Channel.h"
#include "Runtime/Audio/Kit/ChannelGroup.h"
#include "Runtime/Audio/Kit/System.h"
#include "Runtime/Audio/Testing/AudioTestSupport.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

using namespace vexel::kit;

namespace
{
constexpr const EngineSubsystem* kRows[] = {&kAudioSubsystem, &kPlayerManagersSubsystem,
                                            &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};

// Nothing here runs by itself: time and the managers advance in Frame(), and sound is mixed only
// when Peak() asks for it.
class AudioScriptFilterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // host and both managers.
        ASSERT_TRUE(
            StartScriptHost({.rows = kRows, .frameManagers = false, .dataFolder = VEXEL_FILTER_TEST_DATA}));
        // The host starts with frameManagers off, so the time manager is created and registered
        // here, before the audio manager starts.
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerIndex, m_Time);
        ASSERT_TRUE(StartPullModeAudioManager(m_Manager));
    }

    AudioClip* Constant(float value) { return FloatClip(std::vector<float>(44100, value)); }
    AudioSource& Source(AudioClip* clip)
    {
        GameObject& object = m_Scene.CreateGameObject("speaker");
        auto& source = m_Scene.AddComponent<AudioSource>(object, ClassID::AudioSource);
        // Off, so that playback begins at the test's own Play, after its scripts have been added.
        source.SetPlayOnAwake(false);
        if (clip)
            source.SetClip(clip);
        return source;
    }
    MonoBehaviour& AddScript(GameObject& object, const char* className)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("AudioFilterTests", className);
        EXPECT_NE(klass, nullptr) << className;
        MonoScript* script = CreateMonoScriptForClass(klass);
        auto& behaviour = static_cast<MonoBehaviour&>(
            *CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
        m_Scene.Adopt(behaviour);
        behaviour.Reset();
        // The script is assigned before the behaviour joins the object, so the behaviour already
        // knows its class, and whether that class filters audio, when it is added.
        behaviour.SetScript(script->GetInstanceID());
        object.AddComponentInternal(behaviour);
        return behaviour;
    }
    static DSP* Unit(MonoBehaviour& behaviour)
    {
        // Asks only for a unit that already exists, so null means that adding the behaviour made
        // none.
        return reinterpret_cast<DSP*>(behaviour.GetExistingAudioFilterDSP());
    }
    static bool Bypassed(DSP* dsp)
    {
        bool bypass = false;
        EXPECT_EQ(dsp->getBypass(&bypass), kOk);
        return bypass;
    }
    void Frame()
    {
        // Time moves first, so that the audio manager's update works with the new frame's time.
        m_Time->Update();
        m_Manager->Update();
    }
    // Mixes the given number of blocks and returns the largest absolute sample. Each call moves
    // playback on, so two calls measure different stretches of sound.
    float Peak(int blocks = 2)
    {
        const float* out = nullptr;
        unsigned int frames = 0;
        EXPECT_EQ(m_Manager->GetSystem()->mixBlocks(blocks, &out, &frames), kOk);
        float peak = 0.0f;
        // Each frame holds a left and a right sample, hence twice the frame count.
        for (size_t i = 0; i < size_t(frames) * 2; ++i)
            peak = std::max(peak, std::fabs(out[i]));
        return peak;
    }

    TimeManager* m_Time = nullptr;
    AudioManager* m_Manager = nullptr;
    SceneBuilder m_Scene;
};

TEST_F(AudioScriptFilterTest, UnitIsMadeBypassedAndFollowsTheBehaviour)
{
    AudioSource& source = Source(Constant(1.0f));
    MonoBehaviour& halver = AddScript(source.GetGameObject(), "Halver");
    MonoBehaviour& plain = AddScript(source.GetGameObject(), "NoFilter");
    EXPECT_EQ(Unit(plain), nullptr) << "no OnAudioFilterRead, no unit";
    DSP* dsp = Unit(halver);
    ASSERT_NE(dsp, nullptr);
    EXPECT_FALSE(Bypassed(dsp)) << "an added behaviour runs its unit";
    source.Play();
    Frame();
    int count = 0;
    source.GetWetGroup()->getNumDSPs(&count);
    // Two behaviours are attached but only one filters audio, so the wet group holds one unit.
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(Peak(), 0.5f, 1e-6f) << "the script halves the block";

    // Disabling bypasses the unit without destroying it, which is why `dsp` can still be used in
    // the checks that follow.
    halver.SetEnabled(false);
    EXPECT_TRUE(Bypassed(dsp));
    EXPECT_NEAR(Peak(), 1.0f, 1e-6f) << "a disabled behaviour passes the block on";
    halver.SetEnabled(true);
    EXPECT_FALSE(Bypassed(dsp));
    EXPECT_NEAR(Peak(), 0.5f, 1e-6f);

    // BypassEffects leaves script units running.
    source.SetBypassEffects(true);
    bool active = false;
    dsp->getActive(&active);
    EXPECT_TRUE(active);

    // A unit made directly through the module starts bypassed.
    IAudio* audio = GetIAudio();
    ASSERT_NE(audio, nullptr);
    // This behaviour has no filter method and got no unit when it was added, so the unit checked
    // here is the one made by this request.
    AudioCustomFilter* filter = audio->CreateCustomFilter(plain);
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(Bypassed(reinterpret_cast<DSP*>(audio->GetOrCreateCustomFilterDSP(*filter))));
    // The test created this filter outside the behaviour, so the test also destroys it.
    audio->DestroyCustomFilter(filter);
}

TEST_F(AudioScriptFilterTest, AThrowingScriptLeavesTheBlockAndIsLogged)
{
    AudioSource& source = Source(Constant(1.0f));
    MonoBehaviour& thrower = AddScript(source.GetGameObject(), "Thrower");
    source.Play();
    Frame();
    LogCapture capture;
    // The clip's constant 1 comes through unchanged, so what the script wrote before throwing is
    // dropped.
    EXPECT_NEAR(Peak(1), 1.0f, 1e-6f) << "the input, not the spoilt array";
    EXPECT_TRUE(capture.Has("InvalidOperationException: filter failed"));
    // Every block calls the script again (and logs again); a disabled one is not called.
    thrower.SetEnabled(false);
    // Counted after disabling and before the next mix, so an equal count afterwards shows that the
    // script was not called.
    const int logged = capture.Count("InvalidOperationException: filter failed");
    EXPECT_NEAR(Peak(1), 1.0f, 1e-6f);
    EXPECT_EQ(capture.Count("InvalidOperationException: filter failed"), logged);
}

TEST_F(AudioScriptFilterTest, ASourceWithoutAClipPlaysItsScriptFilterInThreeD)
{
    GameObject& ear = m_Scene.CreateGameObject("ear");
    m_Scene.AddComponent<AudioListener>(ear, ClassID::AudioListener);
    AudioSource& source = Source(nullptr);
    // Off the listener's position but still near it, so the generator's level of 0.25 arrives
    // without any rolloff.
    source.GetGameObject().GetTransform()->SetPosition(Vector3f(0.5f, 0.0f, 0.0f));
    MonoBehaviour& generator = AddScript(source.GetGameObject(), "Generator");
    source.Play();
    ASSERT_NE(source.GetChannel(), nullptr);
    // With no clip, the source plays the script's unit directly as its sound.
    EXPECT_EQ(source.GetGeneratorUnit(), Unit(generator));
    Mode mode = 0;
    source.GetChannel()->getMode(&mode);
    EXPECT_NE(mode & kMode3D, 0u);
    Frame();
    EXPECT_NEAR(Peak(), 0.25f, 1e-5f) << "within MinDistance: the full level";
    // Starts at -1 so that the 0 expected below has to come from the call.
    int count = -1;
    source.GetWetGroup()->getNumDSPs(&count);
    EXPECT_EQ(count, 0) << "the played unit is not in the chain too";

    // Destroying the behaviour while its source plays stops the source.
    Channel* channel = source.GetChannel();
    // Only the behaviour is destroyed; the source lives on. Its channel must end all the same,
    // because the unit it was playing is gone.
    DestroyObjectChecked(&generator, true);
    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Peak(), 0.0f);
}

TEST_F(AudioScriptFilterTest, ReloadRemakesTheScriptUnit)
{
    AudioSource& source = Source(Constant(1.0f));
    // Looping keeps the clip from running out, however many blocks are mixed before and after the
    // reload.
    source.SetLoop(true);
    MonoBehaviour& halver = AddScript(source.GetGameObject(), "Halver");
    source.Play();
    Frame();
    EXPECT_NEAR(Peak(), 0.5f, 1e-6f);
    m_Manager->ReloadAudioSystem();
    // The reload makes a new unit, so it is fetched again here. A pointer kept from before the
    // reload must not be used.
    ASSERT_NE(Unit(halver), nullptr);
    EXPECT_FALSE(Bypassed(Unit(halver)));
    // There is no second Play: the source carries on by itself after the reload, with the script's
    // unit back in its path.
    Frame();
    EXPECT_NEAR(Peak(), 0.5f, 1e-6f) << "the script still shapes the output";
    halver.SetEnabled(false);
    m_Manager->ReloadAudioSystem();
    EXPECT_TRUE(Bypassed(Unit(halver))) << "the bypass comes back with the unit";
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The environment has to be registered before the tests run. GoogleTest takes ownership of it,
    // so it is not deleted here.
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
