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

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new SourceEnvironment);

// Answers a fixed velocity for every rigid body.
class FakePhysics : public IPhysics
{
public:
    Vector3f velocity = Vector3f(0.0f, 0.0f, 0.0f);
    PhysicsShape* CookShape(Mesh&, PhysicsMeshShapeKind, const Matrix4x4f&, int) override { return nullptr; }
    CookedShapeStream* CookShapeStream(Mesh&, PhysicsMeshShapeKind) override { return nullptr; }
    PhysicsShape* CreateShapeFromStream(PhysicsMeshShapeKind, CookedShapeStream*) override { return nullptr; }
    void DeleteCookedStream(CookedShapeStream*) override {}
    void ReleaseTriangleShape(PhysicsShape*) override {}
    void ReleaseConvexShape(PhysicsShape*) override {}
    ScriptingObject* ConvertCollisionToScripting(void*) override { return nullptr; }
    Vector3f GetRigidbodyVelocity(Component&) override { return velocity; }
};

std::string GroupName(ChannelGroup* group)
{
    char name[64] = {};
    if (!group || group->getName(name, sizeof(name)) != kOk)
        return "";
    return name;
}

std::string ParentName(ChannelGroup* group)
{
    ChannelGroup* parent = nullptr;
    return group && group->getParentGroup(&parent) == kOk ? GroupName(parent) : "";
}

class AudioSourceTest : public testing::Test
{
protected:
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
    AudioClip* Clip(const std::vector<float>& samples, bool threeD)
    {
        AudioClip* clip = FloatClip(samples, 1, 44100, threeD);
        m_Clips.push_back(clip);
        return clip;
    }
    AudioClip* Constant(float value, bool threeD = false, size_t length = 44100)
    {
        return Clip(std::vector<float>(length, value), threeD);
    }
    AudioSource& Source(const char* name = "speaker", AudioClip* clip = nullptr)
    {
        GameObject& object = m_Scene->CreateGameObject(name);
        auto& source = m_Scene->AddComponent<AudioSource>(object, ClassID::AudioSource);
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
        m_Time->Update();
        m_Manager->Update();
    }
    // Mixes `blocks` DSP blocks; the interleaved stereo output.
    std::vector<float> Render(int blocks)
    {
        const float* out = nullptr;
        unsigned int frames = 0;
        EXPECT_EQ(m_Manager->GetSystem()->mixBlocks(blocks, &out, &frames), kOk);
        return std::vector<float>(out, out + size_t(frames) * 2);
    }
    static float Peak(const std::vector<float>& v, int channel = -1)
    {
        float peak = 0.0f;
        for (size_t i = 0; i < v.size(); ++i)
            if (channel < 0 || int(i % 2) == channel)
                peak = std::max(peak, std::fabs(v[i]));
        return peak;
    }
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
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
};
} // namespace

TEST(AudioSourceStoredForm, FieldsDefaultsAndRoundTrip)
{
    AudioSource source(kMemBaseObject);
    TypeTreeNode tree;
    GenerateTypeTree(source, tree, 0);
    EXPECT_STREQ(tree.typeName.c_str(), "AudioSource");
    EXPECT_EQ(tree.version, 3);
    std::vector<std::string> fields;
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(std::string(child.fieldName.c_str()) + ":" + child.typeName.c_str() +
                         ((child.metaFlags & 2048) ? ":2048" : "") +
                         ((child.metaFlags & kMetaAlignAfter) ? ":align" : ""));
    EXPECT_EQ(fields, (std::vector<std::string>{"m_GameObject:PPtr<GameObject>",
                                                "m_Enabled:UInt8:align",
                                                "m_audioClip:PPtr<AudioClip>",
                                                "m_PlayOnAwake:bool:2048:align",
                                                "m_Volume:float",
                                                "m_Pitch:float",
                                                "Loop:bool",
                                                "Mute:bool:align",
                                                "Priority:int",
                                                "DopplerLevel:float",
                                                "MinDistance:float",
                                                "MaxDistance:float",
                                                "Pan2D:float",
                                                "rolloffMode:int",
                                                "BypassEffects:bool",
                                                "BypassListenerEffects:bool",
                                                "BypassReverbZones:bool:align",
                                                "rolloffCustomCurve:AnimationCurve",
                                                "panLevelCustomCurve:AnimationCurve",
                                                "spreadCustomCurve:AnimationCurve"}));

    // Defaults.
    EXPECT_TRUE(source.m_PlayOnAwake);
    EXPECT_EQ(source.m_Priority, 128);
    EXPECT_EQ(source.m_MaxDistance, 500.0f);
    ASSERT_EQ(source.GetRolloffCurve().GetKeyCount(), 2);
    EXPECT_EQ(source.GetRolloffCurve().GetKey(1).time, 1.0f);
    EXPECT_EQ(source.GetPanLevel(), 1.0f);
    EXPECT_EQ(source.GetSpread(), 0.0f);

    source.m_Volume = 0.25f;
    source.m_Priority = 7;
    source.m_RolloffMode = 2;
    source.m_BypassReverbZones = true;
    source.SetPanLevel(0.5f);
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    WriteObjectToMemory(source, stored, 0);
    AudioSource read(kMemBaseObject);
    ReadObjectFromMemory(read, stored, 0);
    EXPECT_EQ(read.m_Volume, 0.25f);
    EXPECT_EQ(read.m_Priority, 7);
    EXPECT_EQ(read.m_RolloffMode, 2);
    EXPECT_TRUE(read.m_BypassReverbZones);
    EXPECT_EQ(read.GetPanLevel(), 0.5f);
    EXPECT_EQ(read.GetRolloffCurve().GetKeyCount(), 2);
}

TEST(AudioSourceClamps, SettersAndConsistencyCheck)
{
    AudioSource source(kMemBaseObject);
    source.SetVolume(1.5f);
    EXPECT_EQ(source.GetVolume(), 1.0f);
    source.SetPriority(300);
    EXPECT_EQ(source.GetPriority(), 255);
    source.SetDopplerLevel(6.0f);
    EXPECT_EQ(source.GetDopplerLevel(), 5.0f);
    source.SetSpread(400.0f);
    EXPECT_EQ(source.GetSpread(), 360.0f);
    source.SetPanLevel(2.0f);
    ASSERT_EQ(source.GetPanLevelCurve().GetKeyCount(), 1);
    EXPECT_EQ(source.GetPanLevelCurve().GetKey(0).time, 0.0f);
    EXPECT_EQ(source.GetPanLevelCurve().GetKey(0).value, 1.0f);

    // As loaded: max distance at least min + 0.000001, a single rolloff key clamped, empty
    // curves refilled with their defaults.
    source.m_MinDistance = 1.0f;
    source.m_MaxDistance = 1.0f;
    source.GetRolloffCurve().GetKeys().clear();
    source.GetRolloffCurve().AddKey(Keyframe(0.0f, 1.7f));
    source.GetSpreadCurve().GetKeys().clear();
    source.GetPanLevelCurve().GetKeys().clear();
    source.CheckConsistency();
    EXPECT_EQ(source.m_MaxDistance, 1.0f + 0.000001f);
    ASSERT_EQ(source.GetRolloffCurve().GetKeyCount(), 1);
    EXPECT_EQ(source.GetRolloffCurve().GetKey(0).value, 1.0f);
    EXPECT_EQ(source.GetPanLevel(), 1.0f);
    EXPECT_EQ(source.GetSpread(), 0.0f);
    source.GetRolloffCurve().GetKeys().clear();
    source.CheckConsistency();
    ASSERT_EQ(source.GetRolloffCurve().GetKeyCount(), 2);
    EXPECT_EQ(source.GetRolloffCurve().GetKey(0).value, 1.0f);
    EXPECT_EQ(source.GetRolloffCurve().GetKey(1).value, 0.0f);
}

TEST(AudioSourceClamps, PitchRejectsInfiniteAndNaN)
{
    AudioSource source(kMemBaseObject);
    source.SetPitch(2.0f);
    const std::pair<float, const char*> cases[] = {
        {INFINITY, "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"},
        {-INFINITY, "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"},
        {NAN, "Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"},
    };
    for (const auto& [pitch, text] : cases)
    {
        LogCapture log;
        source.SetPitch(pitch);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{text});
        EXPECT_EQ(source.GetPitch(), 2.0f);
    }
}

TEST(AudioSourceRolloff, GainTable)
{
    struct Case
    {
        int mode;
        float minDistance, maxDistance, scale, distance, gain;
    };
    const Case cases[] = {
        {0, 1, 500, 1, 0, 1},   {0, 1, 500, 1, 2, 0.5f}, {0, 1, 500, 2, 10, 1.0f / 19.0f},
        {0, 0, 500, 1, 5, 0},   {1, 1, 11, 1, 6, 0.5f},  {1, 1, 11, 1, 20, 0},
        {1, 5, 5, 1, 3, 1},     {2, 0, 10, 1, 5, 0.5f},  {2, 0, 0, 1, 5, 1},
        {7, 1, 500, 1, 123, 1},
    };
    for (const Case& c : cases)
    {
        AudioSource source(kMemBaseObject);
        source.m_RolloffMode = c.mode;
        source.m_MinDistance = c.minDistance;
        source.m_MaxDistance = c.maxDistance;
        AudioManager manager(kMemBaseObject);
        manager.m_RolloffScale = c.scale;
        SetManagerPtrInContext(kAudioManagerIndex, &manager);
        EXPECT_NEAR(source.GetRolloffGain(c.distance), c.gain, 1e-6f)
            << c.mode << " " << c.minDistance << " " << c.maxDistance << " " << c.distance;
        SetManagerPtrInContext(kAudioManagerIndex, nullptr);
    }
}

TEST_F(AudioSourceTest, RollofCallbackFindsSourceThroughChannelsAndOneShots)
{
    AudioSource& source = Source("speaker", Constant(1.0f, true));
    source.m_RolloffMode = 1;
    source.SetMinDistance(0.0f);
    source.SetMaxDistance(10.0f);
    source.Play();
    source.PlayOneShot(*Constant(1.0f, true), 1.0f);
    ASSERT_NE(source.GetChannel(), nullptr);
    ASSERT_EQ(source.GetOneShots().size(), 1u);
    EXPECT_FLOAT_EQ(AudioSource::RolloffCallback(source.GetChannel(), 5.0f), 0.5f);
    EXPECT_FLOAT_EQ(AudioSource::RolloffCallback(source.GetOneShots()[0]->channel, 2.5f), 0.75f);
    source.GetChannel()->setUserData(nullptr);
    EXPECT_EQ(AudioSource::RolloffCallback(source.GetChannel(), 5.0f), 0.0f);
}

TEST_F(AudioSourceTest, RoutingIntoTheGlobalGroups)
{
    struct Case
    {
        bool bypassListener, ignoreVolume;
        const char* group;
    };
    const Case cases[] = {{true, true, "NoFX_IgnoreVol"},
                          {true, false, "NoFX_UseVol"},
                          {false, true, "FX_IgnoreVol"},
                          {false, false, "FX_UseVol"}};
    for (const Case& c : cases)
    {
        AudioSource& source = Source("routed", Constant(1.0f));
        source.SetBypassListenerEffects(c.bypassListener);
        source.SetIgnoreListenerVolume(c.ignoreVolume);
        source.Play();
        EXPECT_EQ(ParentName(source.GetDryGroup()), "Wet Group");
        EXPECT_EQ(ParentName(source.GetWetGroup()), c.group);
        source.SetBypassEffects(true);
        EXPECT_EQ(ParentName(source.GetDryGroup()), c.group);
        ChannelGroup* group = nullptr;
        ASSERT_EQ(source.GetChannel()->getChannelGroup(&group), kOk);
        EXPECT_EQ(GroupName(group), "Dry Group");
    }
}

TEST_F(AudioSourceTest, BypassReverbZonesSilencesEverySend)
{
    AudioSource& source = Source("speaker", Constant(1.0f));
    source.Play();
    source.PlayOneShot(*Constant(1.0f));
    source.SetBypassReverbZones(true);
    int room = 0;
    ASSERT_EQ(source.GetChannel()->getReverbLevel(&room), kOk);
    EXPECT_EQ(room, -10000);
    ASSERT_EQ(source.GetOneShots()[0]->channel->getReverbLevel(&room), kOk);
    EXPECT_EQ(room, -10000);
    source.SetBypassReverbZones(false);
    ASSERT_EQ(source.GetChannel()->getReverbLevel(&room), kOk);
    EXPECT_EQ(room, 0);
}

TEST_F(AudioSourceTest, PlayPauseStopSequences)
{
    AudioSource& source = Source("speaker", Constant(0.5f));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    Frame();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(m_Manager->FirstPlaying(), &source.GetListNode());
    Render(4);
    Channel* first = source.GetChannel();
    const unsigned int position = source.GetTimeSamples();
    EXPECT_GT(position, 0u);

    // Pause then Play: the same channel resumes where it stood.
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    Render(2);
    EXPECT_EQ(source.GetTimeSamples(), position);
    source.Play();
    EXPECT_EQ(source.GetChannel(), first);
    EXPECT_EQ(source.GetTimeSamples(), position);
    EXPECT_TRUE(source.IsPlaying());

    // Play on a playing source: a new channel from the start position; one-shots stay.
    source.PlayOneShot(*Constant(0.5f));
    source.Play();
    EXPECT_NE(source.GetChannel(), first);
    EXPECT_EQ(source.GetTimeSamples(), 0u);
    EXPECT_EQ(source.GetOneShots().size(), 1u);

    source.Stop(true);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetOneShots().size(), 0u);
    EXPECT_EQ(m_Manager->FirstPlaying(), nullptr);
    EXPECT_EQ(m_Manager->FirstPaused(), nullptr);
}

TEST_F(AudioSourceTest, NegativeRequestsStartAtOnceAndScheduledOnesWait)
{
    const std::pair<const char*, void (*)(AudioSource&)> cases[] = {
        {"delayed -1", [](AudioSource& s) { s.PlayDelayed(-1.0); }},
        {"scheduled -5", [](AudioSource& s) { s.PlayScheduled(-5.0); }},
    };
    for (const auto& [name, play] : cases)
    {
        AudioSource& source = Source(name, Constant(1.0f));
        play(source);
        Frame();
        EXPECT_FALSE(source.HasScheduledStart()) << name;
        EXPECT_GT(Peak(Render(1)), 0.0f) << name;
        source.Stop(true);
    }

    AudioSource& later = Source("later", Constant(1.0f));
    later.PlayScheduled(m_Manager->GetDSPTime() + 100.0);
    Frame();
    EXPECT_TRUE(later.HasScheduledStart());
    EXPECT_TRUE(later.IsPlaying());
    EXPECT_EQ(Peak(Render(1)), 0.0f);
}

TEST_F(AudioSourceTest, ScheduledStartLandsOnTheExactSample)
{
    m_Manager->SetOutputSampleRate(44100);
    ASSERT_EQ(m_Manager->GetOutputSampleRate(), 44100);
    AudioSource& source = Source("speaker", Constant(1.0f));
    Render(3); // the clock away from 0
    uint64_t clock = 0;
    ASSERT_EQ(m_Manager->GetSystem()->getDSPClock(&clock), kOk);
    source.PlayScheduled(m_Manager->GetDSPTime() + 0.5);
    Frame();
    const std::vector<float> out = Render(24); // 24 × 1024 frames > 22,050
    size_t first = out.size();
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] != 0.0f)
        {
            first = i / 2;
            break;
        }
    EXPECT_EQ(first, 22050u);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsNewChannelsUntilResume)
{
    m_Manager->SetPause(true);
    AudioSource& held = Source("held", Constant(1.0f));
    AudioSource& free = Source("free", Constant(1.0f));
    free.SetIgnoreListenerPause(true);
    held.Play();
    free.Play();
    Frame();
    bool paused = false;
    ASSERT_EQ(held.GetChannel()->getPaused(&paused), kOk);
    EXPECT_TRUE(paused);
    ASSERT_EQ(free.GetChannel()->getPaused(&paused), kOk);
    EXPECT_FALSE(paused);
    m_Manager->SetPause(false);
    ASSERT_EQ(held.GetChannel()->getPaused(&paused), kOk);
    EXPECT_FALSE(paused);
    EXPECT_TRUE(held.IsPlaying());
}

TEST_F(AudioSourceTest, PlayWarningsAndNoOps)
{
    {
        AudioSource& disabled = Source("off", Constant(1.0f));
        disabled.SetEnabled(false);
        LogCapture log;
        disabled.Play();
        disabled.PlayOneShot(*Constant(1.0f));
        EXPECT_EQ(log.Count("Can not play a disabled audio source"), 2);
        EXPECT_EQ(disabled.GetChannel(), nullptr);
    }
    {
        AudioSource& filtered = Source("Filtered");
        m_Scene->AddComponent(filtered.GetGameObject(), ClassID::AudioLowPassFilter);
        LogCapture log;
        filtered.Play();
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{"Only custom filters can be played. Please add a custom "
                                           "filter or an audioclip to the audiosource (Filtered)."});
        EXPECT_EQ(filtered.GetChannel(), nullptr);
    }
    {
        AudioSource& bare = Source("bare");
        LogCapture log;
        bare.Play();
        EXPECT_TRUE(log.Texts().empty());
        EXPECT_EQ(bare.GetChannel(), nullptr);
    }
    {
        AudioSource& muted = Source("muted", Constant(1.0f));
        m_Manager->m_DisableAudio = true;
        muted.Play();
        muted.PlayOneShot(*Constant(1.0f));
        m_Manager->m_DisableAudio = false;
        EXPECT_EQ(muted.GetChannel(), nullptr);
        EXPECT_TRUE(muted.GetOneShots().empty());
    }
    {
        GameObject& object = m_Scene->CreateGameObject("awake", nullptr, false);
        auto& source = m_Scene->AddComponent<AudioSource>(object, ClassID::AudioSource);
        source.SetClip(Constant(1.0f));
        SetPlayerRunning(false);
        object.Activate();
        EXPECT_EQ(source.GetChannel(), nullptr);
        object.Deactivate(0);
        SetPlayerRunning(true);
        object.Activate();
        EXPECT_NE(source.GetChannel(), nullptr);
    }
}

TEST_F(AudioSourceTest, RenderedLevelsPanAndPitch)
{
    {
        AudioSource& source = Source("half", Constant(1.0f));
        source.SetVolume(0.5f);
        source.Play();
        Frame();
        EXPECT_NEAR(Peak(Render(2)), 0.5f, 1e-5f);
        source.Stop(true);
    }
    {
        AudioSource& source = Source("left", Constant(1.0f));
        source.SetPan(-1.0f);
        source.Play();
        Frame();
        const std::vector<float> out = Render(2);
        EXPECT_GT(Peak(out, 0), 0.5f);
        EXPECT_EQ(Peak(out, 1), 0.0f);
        source.Stop(true);
    }
    {
        AudioSource& source = Source("shot");
        source.SetVolume(0.8f);
        source.PlayOneShot(*Constant(1.0f), 0.5f);
        Frame();
        EXPECT_NEAR(Peak(Render(2)), 0.4f, 1e-5f);
        source.Stop(true);
    }
    {
        std::vector<float> sine(44100);
        for (size_t i = 0; i < sine.size(); ++i)
            sine[i] = float(std::sin(2.0 * M_PI * 441.0 * double(i) / 44100.0 + 0.1));
        AudioClip* clip = Clip(sine, false);
        auto crossings = [&](float pitch)
        {
            AudioSource& source = Source("sine", clip);
            source.SetPitch(pitch);
            source.Play();
            Frame();
            const std::vector<float> out = Render(8);
            int count = 0;
            for (size_t i = 2; i < out.size(); i += 2)
                count += (out[i - 2] < 0.0f) != (out[i] < 0.0f);
            source.Stop(true);
            return count;
        };
        const int normal = crossings(1.0f);
        EXPECT_NEAR(crossings(2.0f), 2 * normal, 2);
    }
}

TEST_F(AudioSourceTest, LogRolloffHalvesTheLevelAtTwiceTheDistance)
{
    Listener();
    auto rms = [&](float distance)
    {
        AudioSource& source = Source("far", Constant(1.0f, true));
        source.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, distance));
        source.Play();
        Frame();
        const double level = Rms(Render(2));
        source.Stop(true);
        return level;
    };
    const double near = rms(1.0f);
    EXPECT_GT(near, 0.0);
    EXPECT_NEAR(rms(2.0f) / near, 0.5, 1e-3);
}

TEST_F(AudioSourceTest, ChannelVelocityFromRigidbodyOrPositions)
{
    AudioSource& source = Source("mover", Constant(1.0f, true));
    source.SetLoop(true);
    source.Play();
    Frame();
    source.GetGameObject().GetTransform()->SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    Frame(); // dt 0.1: 10 units a second
    Vector position, velocity;
    ASSERT_EQ(source.GetChannel()->get3DAttributes(&position, &velocity), kOk);
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(velocity.x, 10.0f);

    // Time scale 0: no finite rate, no velocity.
    m_Time->SetTimeScale(0.0f);
    source.GetGameObject().GetTransform()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    Frame();
    ASSERT_EQ(source.GetChannel()->get3DAttributes(&position, &velocity), kOk);
    EXPECT_EQ(velocity.x, 0.0f);
    EXPECT_FALSE(std::isnan(velocity.x));
    m_Time->SetTimeScale(1.0f);

    FakePhysics physics;
    physics.velocity = Vector3f(0.0f, 3.0f, 0.0f);
    SetIPhysics(&physics);
    AudioSource& body = Source("body", Constant(1.0f, true));
    m_Scene->AddComponent(body.GetGameObject(), ClassID::Rigidbody);
    body.SetLoop(true);
    body.Play();
    Frame();
    m_Manager->FixedUpdate();
    EXPECT_EQ(body.GetVelocityUpdateMode(), 1);
    ASSERT_EQ(body.GetChannel()->get3DAttributes(&position, &velocity), kOk);
    EXPECT_EQ(velocity.y, 3.0f);
}

TEST_F(AudioSourceTest, ListenerModeVelocityAndLastRegistered)
{
    GameObject& root = m_Scene->CreateGameObject("rig");
    m_Scene->AddComponent(root, ClassID::Rigidbody);
    GameObject& child = m_Scene->CreateGameObject("head", root);
    auto& fixedEar = m_Scene->AddComponent<AudioListener>(child, ClassID::AudioListener);
    Frame();
    EXPECT_EQ(fixedEar.GetVelocityUpdateMode(), 1);

    AudioListener& ear = Listener();
    Frame();
    EXPECT_EQ(ear.GetVelocityUpdateMode(), 2);
    EXPECT_EQ(ear.GetLastVelocity().x, 0.0f);
    ear.GetGameObject().GetTransform()->SetPosition(Vector3f(100.0f, 0.0f, 0.0f));
    Frame();
    EXPECT_FLOAT_EQ(ear.GetLastVelocity().x, 1000.0f);
    Frame();
    EXPECT_EQ(ear.GetLastVelocity().x, 0.0f);
    EXPECT_EQ(AudioListener::FromNode(m_Manager->GetLastListener()), &ear);
}

TEST_F(AudioSourceTest, PanLevelAndSpreadFollowTheirCurvesOverDistance)
{
    Listener();
    AudioSource& source = Source("curved", Constant(1.0f, true));
    source.SetMaxDistance(10.0f);
    source.SetLoop(true);
    source.GetPanLevelCurve().GetKeys().clear();
    source.GetPanLevelCurve().AddKey(Keyframe(0.0f, 1.0f));
    source.GetPanLevelCurve().AddKey(Keyframe(1.0f, 0.0f));
    source.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 20.0f));
    source.Play();
    Frame();
    // Beyond MaxDistance the curve is read at its last key: pan level 0 mixes it as 2-D.
    EXPECT_NEAR(Peak(Render(1)), 1.0f * source.GetRolloffGain(20.0f), 1e-4f);
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceStopsItsChannels)
{
    AudioSource& source = Source("gone", Constant(1.0f, true));
    source.Play();
    source.PlayOneShot(*Constant(1.0f, true));
    Channel* main = source.GetChannel();
    Channel* shot = source.GetOneShots()[0]->channel;
    DestroyGameObjectHierarchy(source.GetGameObject());
    bool playing = true;
    EXPECT_EQ(main->isPlaying(&playing), kErrInvalidHandle);
    EXPECT_EQ(shot->isPlaying(&playing), kErrInvalidHandle);
    m_Manager->Update();
    EXPECT_EQ(m_Manager->FirstPlaying(), nullptr);
}

namespace
{
std::vector<float> UnitParameters(DSP* dsp, int count)
{
    std::vector<float> values(size_t(count), -1.0f);
    for (int i = 0; i < count; ++i)
        dsp->getParameter(i, &values[size_t(i)]);
    return values;
}
} // namespace

TEST_F(AudioSourceTest, EnabledFiltersPushTheirParametersToTheirUnits)
{
    struct Case
    {
        int32_t classID;
        DspType type;
        std::vector<std::pair<int, float>> parameters;
    } cases[] = {
        {ClassID::AudioChorusFilter,
         kDspChorus,
         {{0, 0.5f}, {1, 0.5f}, {2, 0.5f}, {3, 0.5f}, {4, 40}, {5, 0.8f}, {6, 0.03f}}},
        {ClassID::AudioDistortionFilter, kDspDistortion, {{0, 0.5f}}},
        {ClassID::AudioEchoFilter, kDspEcho, {{0, 500}, {1, 0.5f}, {4, 1}, {3, 1}}},
        {ClassID::AudioHighPassFilter, kDspHighPass, {{0, 5000}, {1, 1}}},
        {ClassID::AudioLowPassFilter, kDspLowPass, {{0, 5000}, {1, 1}}},
    };
    for (const Case& c : cases)
    {
        AudioSource& source = Source("filtered", Constant(1.0f));
        auto& filter = static_cast<AudioFilter&>(m_Scene->AddComponent(source.GetGameObject(), c.classID));
        DSP* dsp = filter.GetDSP();
        ASSERT_NE(dsp, nullptr) << c.classID;
        DspType type = kDspUnknown;
        dsp->getType(&type);
        EXPECT_EQ(type, c.type);
        const std::vector<float> values = UnitParameters(dsp, DSP::kMaxParameters);
        for (const auto& p : c.parameters)
            EXPECT_FLOAT_EQ(values[size_t(p.first)], p.second) << c.classID << " parameter " << p.first;
        bool bypass = true;
        dsp->getBypass(&bypass);
        EXPECT_FALSE(bypass);
        filter.SetEnabled(false);
        dsp->getBypass(&bypass);
        EXPECT_TRUE(bypass) << "disabled: bypassed";
        source.Play();
        int count = 0;
        source.GetWetGroup()->getNumDSPs(&count);
        EXPECT_EQ(count, 1) << "a disabled filter stays in the chain";
        filter.SetEnabled(true);
        dsp->getBypass(&bypass);
        EXPECT_FALSE(bypass);
        source.Stop(true);
    }
}

TEST_F(AudioSourceTest, FilterClampsOnLoadAndScriptSettersPushAsGiven)
{
    AudioSource& source = Source("echo", Constant(1.0f));
    auto& echo = m_Scene->AddComponent<AudioEchoFilter>(source.GetGameObject(), ClassID::AudioEchoFilter);
    struct Load
    {
        uint32_t loaded, kept;
    } loads[] = {{7, 10}, {9000, 5000}, {300, 300}};
    for (const Load& l : loads)
    {
        echo.m_Delay = l.loaded;
        echo.CheckConsistency();
        EXPECT_EQ(echo.m_Delay, l.kept);
    }
    echo.PostLoad(0);
    float sent = 0;
    echo.GetDSP()->getParameter(0, &sent);
    EXPECT_EQ(sent, 300.0f);
    struct Set
    {
        float value, sent;
    } sets[] = {{9000.0f, 9000.0f}, {-3.0f, 0.0f}};
    for (const Set& s : sets)
    {
        echo.SetDelay(s.value);
        echo.GetDSP()->getParameter(0, &sent);
        EXPECT_EQ(sent, s.sent) << s.value;
    }
    auto& chorus =
        m_Scene->AddComponent<AudioChorusFilter>(source.GetGameObject(), ClassID::AudioChorusFilter);
    chorus.SetDelay(500.0f);
    chorus.GetDSP()->getParameter(4, &sent);
    EXPECT_EQ(sent, 500.0f);
    EXPECT_EQ(chorus.GetFeedback(), 0.0f);
    auto& lowPass =
        m_Scene->AddComponent<AudioLowPassFilter>(source.GetGameObject(), ClassID::AudioLowPassFilter);
    lowPass.Reset();
    ASSERT_EQ(lowPass.GetCustomCurve().GetKeyCount(), 1);
    EXPECT_FLOAT_EQ(lowPass.GetCustomCurve().GetKey(0).time, 0.0f);
    EXPECT_FLOAT_EQ(lowPass.GetCustomCurve().GetKey(0).value, 0.7727273f);
}

TEST_F(AudioSourceTest, FilterChainFollowsComponentOrder)
{
    auto render = [&](bool lowPassFirst)
    {
        std::vector<float> tone(44100);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = float(0.8 * std::sin(2.0 * 3.14159265358979 * 441.0 * double(i) / 44100.0));
        AudioSource& source = Source("chain", Clip(tone, false));
        GameObject& object = source.GetGameObject();
        auto addLowPass = [&] {
            m_Scene->AddComponent<AudioLowPassFilter>(object, ClassID::AudioLowPassFilter)
                .SetCutoffFrequency(500);
        };
        auto addDistortion = [&]
        {
            m_Scene->AddComponent<AudioDistortionFilter>(object, ClassID::AudioDistortionFilter)
                .SetDistortionLevel(0.9f);
        };
        if (lowPassFirst)
        {
            addLowPass();
            addDistortion();
        }
        else
        {
            addDistortion();
            addLowPass();
        }
        source.Play();
        Frame();
        int count = 0;
        source.GetWetGroup()->getNumDSPs(&count);
        EXPECT_EQ(count, 2);
        std::vector<float> out = Render(2);
        source.Stop(true);
        return out;
    };
    const std::vector<float> a = render(true);
    const std::vector<float> b = render(false);
    ASSERT_EQ(a.size(), b.size());
    double difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference += std::fabs(double(a[i]) - double(b[i]));
    EXPECT_GT(difference / double(a.size()), 1e-3);
}

TEST_F(AudioSourceTest, ReverbFilterPresetsOverrideTheFieldsOnlyInRange)
{
    AudioSource& source = Source("hall", Constant(1.0f));
    auto& reverb =
        m_Scene->AddComponent<AudioReverbFilter>(source.GetGameObject(), ClassID::AudioReverbFilter);
    struct Case
    {
        int32_t preset;
        float room;  // parameter 1 after m_Room = -50
        float decay; // parameter 3
    } cases[] = {{5, -1000, 0.5f}, {27, -50, 1.0f}, {-1, -50, 1.0f}, {40, -50, 1.0f}};
    for (const Case& c : cases)
    {
        reverb.m_DecayTime = 1.0f;
        reverb.SetRoom(-50);
        reverb.SetReverbPreset(c.preset);
        EXPECT_EQ(reverb.GetReverbPreset(), c.preset) << "the stored value is kept";
        const std::vector<float> values = UnitParameters(reverb.GetDSP(), 14);
        EXPECT_EQ(values[1], c.room) << c.preset;
        EXPECT_FLOAT_EQ(values[3], c.decay) << c.preset;
        reverb.m_ReverbPreset = 27;
    }
    reverb.m_ReflectionsDelay = 0.02f;
    reverb.m_ReverbLevel = 150;
    reverb.Push();
    const std::vector<float> values = UnitParameters(reverb.GetDSP(), 14);
    EXPECT_FLOAT_EQ(values[6], 0.02f) << "reflections delay";
    EXPECT_FLOAT_EQ(values[7], 150.0f) << "reverb level";
    reverb.m_DecayTime = 30;
    reverb.CheckConsistency();
    EXPECT_EQ(reverb.m_DecayTime, 20.0f);
}

TEST_F(AudioSourceTest, ListenerFiltersAndBypassedSourceEffects)
{
    AudioListener& listener = Listener();
    auto& echo = m_Scene->AddComponent<AudioEchoFilter>(listener.GetGameObject(), ClassID::AudioEchoFilter);
    auto& lowPass =
        m_Scene->AddComponent<AudioLowPassFilter>(listener.GetGameObject(), ClassID::AudioLowPassFilter);
    ChannelGroup* group = m_Manager->GetChannelGroup_FX_IgnoreVolume();
    ASSERT_NE(group, nullptr);
    int count = 0;
    group->getNumDSPs(&count);
    EXPECT_EQ(count, 2);
    ASSERT_NE(echo.GetDSP(), nullptr);
    ASSERT_NE(lowPass.GetDSP(), nullptr);

    AudioSource& source = Source("dry", Constant(1.0f));
    auto& distortion =
        m_Scene->AddComponent<AudioDistortionFilter>(source.GetGameObject(), ClassID::AudioDistortionFilter);
    source.SetBypassEffects(true);
    bool active = true;
    distortion.GetDSP()->getActive(&active);
    EXPECT_FALSE(active) << "BypassEffects deactivates built-in units";
    source.SetBypassEffects(false);
    distortion.GetDSP()->getActive(&active);
    EXPECT_TRUE(active);
}

TEST_F(AudioSourceTest, ReloadRemakesFilterUnitsAndPlaysOn)
{
    std::vector<float> tone(44100 * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.8 * std::sin(2.0 * 3.14159265358979 * 5000.0 * double(i) / 44100.0));
    AudioSource& source = Source("muffled", Clip(tone, false));
    source.SetLoop(true);
    GameObject& object = source.GetGameObject();
    auto& lowPass = m_Scene->AddComponent<AudioLowPassFilter>(object, ClassID::AudioLowPassFilter);
    lowPass.SetCutoffFrequency(500);
    auto& echo = m_Scene->AddComponent<AudioEchoFilter>(object, ClassID::AudioEchoFilter);
    echo.SetEnabled(false);
    AudioListener& listener = Listener();
    auto& heard = m_Scene->AddComponent<AudioDistortionFilter>(listener.GetGameObject(),
                                                               ClassID::AudioDistortionFilter);
    source.Play();
    Frame();
    Render(2);
    const float before = Peak(Render(2));
    ASSERT_GT(before, 0.0f);
    ASSERT_LT(before, 0.2f) << "5 kHz through a 500 Hz low-pass";

    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 0)
            m_Manager->ReloadAudioSystem();
        else
            m_Manager->SetOutputSampleRate(44100); // closes twice before the new kit is up
        ASSERT_NE(lowPass.GetDSP(), nullptr) << pass;
        float cutoff = 0;
        lowPass.GetDSP()->getParameter(0, &cutoff);
        EXPECT_EQ(cutoff, 500.0f) << pass;
        bool bypass = true;
        lowPass.GetDSP()->getBypass(&bypass);
        EXPECT_FALSE(bypass) << pass;
        ASSERT_NE(echo.GetDSP(), nullptr) << "a disabled filter stays in the chain";
        echo.GetDSP()->getBypass(&bypass);
        EXPECT_TRUE(bypass) << pass;
        int count = 0;
        ASSERT_NE(source.GetWetGroup(), nullptr);
        source.GetWetGroup()->getNumDSPs(&count);
        EXPECT_EQ(count, 2) << pass;
        m_Manager->GetChannelGroup_FX_IgnoreVolume()->getNumDSPs(&count);
        EXPECT_EQ(count, 1) << "the listener's filter hangs on the new group";
        EXPECT_NE(heard.GetDSP(), nullptr);
        EXPECT_TRUE(source.IsPlaying()) << pass;
        Frame();
        Render(2);
        const float after = Peak(Render(2));
        EXPECT_GT(after, 0.0f) << pass;
        EXPECT_NEAR(after, before, 0.05f) << "the low-pass still shapes the output";
    }
    source.Stop(true);
}

TEST_F(AudioSourceTest, LowPassLevelCurveSetsTheCutoffByDistance)
{
    Listener();
    AudioSource& source = Source("far", Constant(1.0f, true));
    source.SetLoop(true);
    source.SetMaxDistance(100.0f);
    auto& lowPass =
        m_Scene->AddComponent<AudioLowPassFilter>(source.GetGameObject(), ClassID::AudioLowPassFilter);
    lowPass.SetCutoffFrequency(5000.0f);
    source.Play();
    struct Case
    {
        const char* name;
        std::vector<Keyframe> keys;
        float distance;
        float cutoff;
    } cases[] = {
        {"one key: the cutoff stays", {Keyframe(0.0f, 0.5f)}, 50.0f, 5000.0f},
        {"half way", {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)}, 50.0f, 22000.0f - 21990.0f * 0.5f},
        {"at the listener", {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)}, 0.0f, 22000.0f},
        {"beyond the keys: the last key", {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)}, 300.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        lowPass.m_CutoffFrequency = 5000.0f;
        lowPass.GetCustomCurve() = AnimationCurve();
        for (const Keyframe& key : c.keys)
            lowPass.GetCustomCurve().AddKey(key);
        source.GetGameObject().GetTransform()->SetPosition(Vector3f(c.distance, 0.0f, 0.0f));
        Frame();
        EXPECT_NEAR(lowPass.GetCutoffFrequency(), c.cutoff, 0.5f) << c.name;
        float sent = 0.0f;
        lowPass.GetDSP()->getParameter(0, &sent);
        EXPECT_NEAR(sent, c.cutoff, 0.5f) << c.name << ": pushed";
    }
}

// The cone faces the object's world forward, following its rotation frame by frame.
TEST_F(AudioSourceTest, ConeOrientationFollowsTheWorldForward)
{
    Listener();
    AudioSource& source = Source("cone", Constant(1.0f, true));
    source.SetLoop(true);
    source.Play();
    const struct
    {
        Vector3f euler, forward;
    } cases[] = {{{0, 0, 0}, {0, 0, 1}}, {{0, 90, 0}, {1, 0, 0}}, {{-90, 0, 0}, {0, 1, 0}}};
    for (const auto& c : cases)
    {
        source.GetGameObject().GetTransform()->SetLocalEulerAngles(c.euler);
        Frame();
        Vector orientation;
        ASSERT_EQ(source.GetChannel()->get3DConeOrientation(&orientation), kOk);
        EXPECT_NEAR(orientation.x, c.forward.x, 1e-5f) << c.euler.x << " " << c.euler.y;
        EXPECT_NEAR(orientation.y, c.forward.y, 1e-5f) << c.euler.x << " " << c.euler.y;
        EXPECT_NEAR(orientation.z, c.forward.z, 1e-5f) << c.euler.x << " " << c.euler.y;
    }
}

// BypassEffects hangs the dry group straight under the target group; otherwise the dry group
// runs through the wet group (the filters' chain) into the target.
TEST_F(AudioSourceTest, BypassEffectsRewiresTheSourceGroups)
{
    AudioSource& source = Source("wired", Constant(1.0f));
    m_Scene->AddComponent<AudioLowPassFilter>(source.GetGameObject(), ClassID::AudioLowPassFilter);
    ChannelGroup* target = m_Manager->GetChannelGroup_FX_UseVolume();
    for (bool bypass : {true, false, true})
    {
        source.SetBypassEffects(bypass);
        ChannelGroup* dryParent = nullptr;
        ChannelGroup* wetParent = nullptr;
        ASSERT_EQ(source.GetDryGroup()->getParentGroup(&dryParent), kOk);
        source.GetWetGroup()->getParentGroup(&wetParent);
        if (bypass)
            EXPECT_EQ(dryParent, target);
        else
        {
            EXPECT_EQ(dryParent, source.GetWetGroup());
            EXPECT_EQ(wetParent, target);
        }
    }
}
