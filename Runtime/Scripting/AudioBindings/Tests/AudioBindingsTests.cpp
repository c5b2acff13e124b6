// The audio script API called from scripts over the audio module in pull mode (no output
// device): sources, clips, the listener and the output settings. Each test starts the object
// model with the audio module and the managed runtime in a process of its own.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioKitPort.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Kit/DSP.h"
#include "Runtime/Audio/Kit/Reverb3D.h"
#include "Runtime/Audio/Testing/AudioTestSupport.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/AudioBindings/AudioBindings.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/AudioBindings/Internal/EchoDelay.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Scripting/ScriptClasses/ScriptComponentLookup.h"

namespace
{
// Exercises the bindings from both ends: a test builds native objects, hands their wrappers to a
// static method of a managed fixture class, then compares the values that method returns with the
// expected ones and often looks at the native object too. The fixture class starts the script
// host, the managers and the audio manager, in that order, and offers the helpers for clips,
// sources and calls. Sound is mixed only when a test asks for blocks, so signal tests decide
// themselves how far time moves. Log texts are checked through a LogCapture that is alive during
// the call.
constexpr const EngineSubsystem* kRows[] = {&kAudioSubsystem, &kPlayerManagersSubsystem,
                                            &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};

// Counts the kit starts.
class CountingPort : public AudioKitPort
{
public:
    // Returning kOk for every call means the port only watches and injects no failure. Tests
    // compare the count before and after a settings change to see whether the output was started
    // again.
    vexel::kit::Result Before(KitCall call, int64_t, int64_t) override
    {
        if (call == KitCall::Init)
            ++inits;
        return vexel::kit::kOk;
    }
    int inits = 0;
};

// The core and lookup bindings are needed beside the audio ones because the fixture scripts also
// use game objects and components.
constexpr void (*const kBindings[])() = {&AddCoreScriptBindings, &AddAudioScriptBindings,
                                         &AddComponentLookupInternalCalls};

class AudioBindingTest : public testing::Test
{
protected:
    // The host comes first, since creating managers needs its classes and manager context. The
    // audio manager comes after the other managers and gets the counting port, so its kit starts
    // are counted from the first one.
    void SetUp() override
    {
        // The host is told not to make the frame managers; the two the tests need are created by
        // hand below.
        ASSERT_TRUE(StartScriptHost({.rows = kRows,
                                     .frameManagers = false,
                                     .bindings = kBindings,
                                     .dataFolder = VEXEL_BINDING_TEST_DATA}));
        CreateManager(ClassID::TimeManager, kTimeManagerIndex);
        CreateManager(ClassID::DelayedCallManager, kDelayedCallManagerIndex);
        ASSERT_TRUE(StartPullModeAudioManager(manager, &port));
        // At 10 frames per second one pumped script frame stands for 0.1 seconds, which the
        // clip-at-point test counts on.
        SetScriptFrameRate(10);
    }

    static void CreateManager(int32_t classID, int32_t index)
    {
        Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        // Puts the object into its default state before it is installed as the manager others will
        // find.
        object->Reset();
        SetManagerPtrInContext(index, object);
    }

    // A clip of the samples, or of silence without them.
    AudioClip& Clip(int channels, int frames, int rate, const std::vector<float>& samples = {})
    {
        // Samples are interleaved, so the size is channels times frames: 2 channels of 100 frames
        // take 200 floats. Samples passed in must already have that layout, as the frame count is
        // used only for silence.
        return *FloatClip(samples.empty() ? std::vector<float>(size_t(channels * frames), 0.0f) : samples,
                          channels, rate);
    }

    // Play on awake is turned off so that a source makes no sound until the test or its script
    // starts it.
    AudioSource& Source()
    {
        GameObject& object = scene.CreateGameObject("speaker");
        auto& source = scene.AddComponent<AudioSource>(object, ClassID::AudioSource);
        source.SetPlayOnAwake(false);
        return source;
    }

    // Arguments follow Mono's calling convention: an object or string is passed as its own
    // pointer, a value such as an int or float as the address of a variable. That is why callers
    // write Wrapper(clip) but &zero.
    static ScriptingObjectPtr Call(const char* className, const char* method,
                                   std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("AudioBindingTests", className);
        EXPECT_NE(klass, nullptr);
        // An empty vector's data pointer need not be null, so a call without arguments passes null
        // explicitly.
        return CallStaticMethod(klass, className, method, arguments.empty() ? nullptr : arguments.data());
    }
    // The cast is not checked. Use it only for fixture methods that return an array; for others
    // use Call.
    static ScriptingArrayPtr Results(const char* className, const char* method,
                                     std::vector<void*> arguments = {})
    {
        return reinterpret_cast<ScriptingArrayPtr>(Call(className, method, std::move(arguments)));
    }
    static void* Wrapper(Object& object) { return Scripting::GetManagedWrapper(&object); }

    // The game objects with an audio source named so.
    static std::vector<GameObject*> SourceObjectsNamed(const char* name)
    {
        dynamic_array<Object*> sources(kMemTempAlloc);
        // Looks through all live sources instead of the scene builder, because the object it is
        // used to find is made by a script and the builder does not know it.
        FindAllDerivedObjects(ClassID::AudioSource, &sources, false);
        std::vector<GameObject*> found;
        for (Object* object : sources)
        {
            // A source without a game object has no name to compare and is passed over.
            GameObject* owner = static_cast<AudioSource*>(object)->GetGameObjectOrNull();
            if (owner != nullptr && std::strcmp(owner->GetName(), name) == 0)
                found.push_back(owner);
        }
        return found;
    }

    SceneBuilder scene;
    // The audio manager gets this by address in SetUp, so it has to live as long as the test does.
    CountingPort port;
    // Filled in by SetUp and null until then; the fixture does not delete it.
    AudioManager* manager = nullptr;
};

TEST_F(AudioBindingTest, SourceSettingsRoundTripThroughTheNativeSource)
{
    AudioSource& source = Source();
    // One second long, so both positions set below lie inside it: 4,410 samples are 0.1 seconds,
    // and time goes to 0.25.
    AudioClip& clip = Clip(1, 44100, 44100);
    // The managed side reports all results as doubles, so flags, enumerations and the clip
    // comparison appear as 1. The rows must keep the order in which the fixture method reports
    // them.
    const FixtureCase cases[] = {
        {"volume", 0.25},
        {"pitch", 1.5},
        {"clip", 1},
        {"timeSamples", 4410},
        {"time", 0.25},
        {"loop", 1},
        {"mute", 1},
        {"priority", 7},
        {"pan", -0.5},
        {"panLevel", 0.5},
        // Read back from the first key of the spread curve, times 360.
        {"spread", 90},
        {"dopplerLevel", 0.5},
        {"minDistance", 2},
        {"maxDistance", 50},
        {"rolloffMode", 1},
        {"bypassEffects", 1},
        {"bypassListenerEffects", 1},
        {"bypassReverbZones", 1},
        {"ignoreListenerVolume", 1},
        {"ignoreListenerPause", 1},
        {"playOnAwake", 1},
        {"velocityUpdateMode", 1},
    };
    ExpectFixtureCases(cases, Results("SourceFixtures", "RoundTrips", {Wrapper(source), Wrapper(clip)}));
    // The native source holds what the script set.
    EXPECT_FLOAT_EQ(source.GetVolume(), 0.25f);
    // Comparing addresses shows that the wrapper led back to the same native clip and not to a
    // copy.
    EXPECT_EQ(source.GetClip(), &clip);
    EXPECT_EQ(source.GetPriority(), 7);
    EXPECT_TRUE(source.GetMute());
    // Ties the script's 1 for the rolloff mode to the native enumerator.
    EXPECT_EQ(source.GetRolloffMode(), AudioSource::kRolloffLinear);

    // Clearing is tested after a clip was set, so an ignored null would show as the old clip still
    // in place.
    const FixtureCase cleared[] = {{"clip = null", 1}};
    ExpectFixtureCases(cleared, Results("SourceFixtures", "ClearClip", {Wrapper(source)}));
    EXPECT_EQ(source.GetClip(), nullptr);
}

TEST_F(AudioBindingTest, NonFinitePitchIsRefusedWithAWarning)
{
    AudioSource& source = Source();
    LogCapture log;
    // In each row 2 is the pitch that must survive the attempt, and the native source is checked
    // for it again at the end.
    const FixtureCase cases[] = {{"+inf", 2}, {"-inf", 2}, {"NaN", 2}};
    ExpectFixtureCases(cases, Results("SourceFixtures", "RefusedPitches", {Wrapper(source)}));
    // Both infinities share one message, hence two entries here against one for NaN.
    EXPECT_EQ(log.Count("Attempt to set pitch to infinite value from script ignored!"), 2);
    EXPECT_EQ(log.Count("Attempt to set pitch to NaN value from script ignored!"), 1);
    EXPECT_FLOAT_EQ(source.GetPitch(), 2.0f);
}

TEST_F(AudioBindingTest, PlayStartsAtTheRequestedTimeAndOneShotsSkipANullClip)
{
    AudioSource& source = Source();
    AudioClip& clip = Clip(1, 44100, 44100);
    source.SetClip(&clip);
    {
        // Each part has its own capture, so the warning expected here cannot leak into the check
        // below that there is none.
        LogCapture log;
        Call("SourceFixtures", "PlayLegacyDelay", {Wrapper(source)});
        EXPECT_TRUE(log.Has(
            "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"));
        // 44,100 samples are one second from now, whatever the output rate.
        EXPECT_DOUBLE_EQ(source.GetStartRequest(), -1.0);
    }
    {
        LogCapture log;
        Call("SourceFixtures", "PlayNegativeDelay", {Wrapper(source)});
        // A negative delay counts as no delay. The request may be -0.0, since the binding negates
        // its quotient, but that compares equal to 0.0.
        EXPECT_EQ(source.GetStartRequest(), 0.0);
        Call("SourceFixtures", "PlayNow", {Wrapper(source)});
        // Checked after both calls, so it covers the negative delay and the plain Play alike.
        EXPECT_FALSE(log.Has(
            "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"));
    }

    // Null goes first: the list must still be empty after it, so the count of 1 below can only
    // come from the real clip.
    Call("SourceFixtures", "PlayOneShot", {Wrapper(source), nullptr});
    EXPECT_EQ(source.GetOneShots().size(), 0u);
    Call("SourceFixtures", "PlayOneShot", {Wrapper(source), Wrapper(clip)});
    EXPECT_EQ(source.GetOneShots().size(), 1u);
    manager->Update();
    EXPECT_TRUE(source.IsPlaying());
    // The main clip and a one-shot have both been started by now, so the source is silent
    // afterwards only if Stop ends the two together.
    Call("SourceFixtures", "Stop", {Wrapper(source)});
    manager->Update();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioBindingTest, RetiredVolumeMembersLogAndReadZero)
{
    AudioSource& source = Source();
    LogCapture log;
    const FixtureCase cases[] = {{"minVolume", 0}, {"maxVolume", 0}, {"rolloffFactor", 0}};
    ExpectFixtureCases(cases, Results("SourceFixtures", "Retired", {Wrapper(source)}));
    // Two entries for each member, one from its getter and one from its setter. Counting the exact
    // text also shows that no member logs another's name.
    for (const char* member : {"minVolume", "maxVolume", "rolloffFactor"})
        EXPECT_EQ(log.Count(std::string(member) +
                            " is not supported anymore. Use min-, maxDistance and rolloffMode instead."),
                  2)
            << member;
}

TEST_F(AudioBindingTest, DestroyedComponentsRaiseNullReference)
{
    // A 1 means the call raised the exception. The row for PlayOneShot with a null clip holds the
    // binding to converting the source before it skips the clip.
    const FixtureCase cases[] = {
        {"get volume", 1}, {"set mute", 1}, {"PlayOneShot(null)", 1}, {"Play", 1}, {"listener", 1},
    };
    ExpectFixtureCases(cases, Results("SourceFixtures", "Destroyed"));
}

TEST_F(AudioBindingTest, ClipAtPointPlaysFromANewObjectDestroyedAfterTheScaledLength)
{
    // 22,050 frames at 44,100 Hz last 0.5 seconds, the lifetime the frame counts below are built
    // around.
    AudioClip& clip = Clip(1, 22050, 44100);
    Call("SourceFixtures", "ClipAtPoint", {Wrapper(clip)});
    // The name is the only handle the test has, since the script call does not hand back the
    // object it made.
    std::vector<GameObject*> made = SourceObjectsNamed("Audio clip at point");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetTransform()->GetPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    auto* source = made[0]->QueryComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.5f);
    EXPECT_EQ(source->GetClip(), &clip);

    // Half a second at 10 frames per second.
    for (int frame = 0; frame < 3; ++frame)
        PumpScriptFrame();
    // After 3 frames 0.3 seconds have passed, short of the clip's 0.5, so the object must still be
    // there.
    EXPECT_EQ(SourceObjectsNamed("Audio clip at point").size(), 1u);
    // Four more frames bring the time to 0.7 seconds. The checks at 0.3 and 0.7 leave room on both
    // sides, so the exact frame of the removal does not matter.
    for (int frame = 0; frame < 4; ++frame)
        PumpScriptFrame();
    EXPECT_TRUE(SourceObjectsNamed("Audio clip at point").empty());

    // Time scale 0: the object goes at once.
    float zero = 0.0f;
    Call("SourceFixtures", "SetTimeScale", {&zero});
    Call("SourceFixtures", "ClipAtPoint", {Wrapper(clip)});
    // Even with no delay the object outlives the call that made it; it is removed when the next
    // frame runs.
    EXPECT_EQ(SourceObjectsNamed("Audio clip at point").size(), 1u);
    PumpScriptFrame();
    EXPECT_TRUE(SourceObjectsNamed("Audio clip at point").empty());
}

TEST_F(AudioBindingTest, ClipDataChecksOffsetsAndArrays)
{
    // 100 frames at 22,050 Hz last 4.535 milliseconds, which the kit reports as 4, hence the
    // 0.0040 below.
    AudioClip& clip = Clip(2, 100, 22050);
    // The clip has 100 sample frames, so offset 100 is the first one past the end and is refused
    // like -1. The 9.00 is what the array held before the read and shows that it was left alone.
    const std::vector<std::string> expected = {
        // The length comes from the kit in whole milliseconds.
        "format: 2 100 22050 0.0040",
        "offset = samples: AudioClip.SetData failed; invalid offsetSamples",
        "offset -1: AudioClip.SetData failed; invalid offsetSamples",
        "null data: AudioClip.SetData failed; invalid data",
        "empty data: AudioClip.SetData failed; invalid data",
        "written and read: 0.50 -0.25 0.75 1.00",
        // One float is less than a stereo frame: nothing is read.
        "shorter than the channels: 9.00",
        "ready: True",
    };
    EXPECT_EQ(FixtureTexts(Results("ClipFixtures", "Data", {Wrapper(clip)})), expected);
}

TEST_F(AudioBindingTest, ListenerStaticsReachTheManager)
{
    GameObject& object = scene.CreateGameObject("ear");
    auto& listener = scene.AddComponent<AudioListener>(object, ClassID::AudioListener);
    // The script sets volume and pause on the class and the update mode on one listener, so the
    // checks look at the manager for the first two and at the component for the third.
    Call("ListenerFixtures", "Set", {Wrapper(listener)});
    EXPECT_FLOAT_EQ(manager->GetVolume(), 0.5f);
    EXPECT_TRUE(manager->GetPause());
    EXPECT_EQ(listener.GetVelocityUpdateMode(), 2);
    const FixtureCase cases[] = {{"volume", 0.5}, {"pause", 1}, {"velocityUpdateMode", 2}};
    ExpectFixtureCases(cases, Results("ListenerFixtures", "Get", {Wrapper(listener)}));
}

TEST_F(AudioBindingTest, OutputAndSpectrumFillTheArrayAndRefuseNull)
{
    // The rate is fixed because the bin expected below depends on it.
    manager->SetOutputSampleRate(44100);
    // One second holds exactly 1,000 periods of the 1 kHz sine, so the loop joins without a jump
    // that would smear the spectrum.
    std::vector<float> sine(44100);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = std::sin(2.0 * M_PI * 1000.0 * double(i) / 44100.0);
    AudioClip& clip = Clip(1, 44100, 44100, sine);
    AudioSource& source = Source();
    source.SetClip(&clip);
    source.SetLoop(true);
    source.Play();
    manager->Update();
    const float* out = nullptr;
    unsigned int frames = 0;
    // There is no output device to pull sound, so blocks are mixed by hand; without them the reads
    // would have no signal to find.
    ASSERT_EQ(manager->GetSystem()->mixBlocks(8, &out, &frames), vexel::kit::kOk);

    // At 44.1 kHz, 1,024 points put 1 kHz in bin 23.
    ASSERT_EQ(manager->GetOutputSampleRate(), 44100);
    // The bin is 1000 * 1024 / 44100 = 23.2, so the peak falls in 23. Lengths are those of the
    // arrays the script gets, and a 1 in the null rows means the call raised.
    const FixtureCase cases[] = {
        {"output length", 512},        {"output carries the sine", 1}, {"spectrum length", 1024},
        {"spectrum peak", 23},         {"given array peak", 23},       {"source spectrum length", 1024},
        {"source spectrum peak", 23},  {"source output length", 256},  {"listener output null", 1},
        {"listener spectrum null", 1}, {"source output null", 1},      {"source spectrum null", 1},
    };
    ExpectFixtureCases(cases, Results("SignalFixtures", "Reads", {Wrapper(source)}));
}

TEST_F(AudioBindingTest, DSPBufferIsClampedAndAlwaysReloads)
{
    // The first two fields are what the script asks for, the next two what it reads back, and
    // refused tells whether the kit's error must be in the log.
    struct BufferCase
    {
        int length, count;
        double readLength, readCount;
        bool refused;
    };
    // The order of rows matters: the last one expects 4096 by 4 because that is what the row
    // before it left in force. The first two show the length held between 64 and 4096.
    const BufferCase cases[] = {
        {10, 4, 64, 4, false},
        {100000, 4, 4096, 4, false},
        // The kit refuses one block: the old buffer stays, the system still comes back.
        {512, 1, 4096, 4, true},
    };
    for (const BufferCase& c : cases)
    {
        LogCapture log;
        const int initsBefore = port.inits;
        int length = c.length, count = c.count;
        const FixtureCase read[] = {{"length", c.readLength}, {"count", c.readCount}};
        ExpectFixtureCases(read, Results("SettingsFixtures", "DSPBuffer", {&length, &count}));
        // Exactly one start for every row, the refused one included.
        EXPECT_EQ(port.inits, initsBefore + 1) << c.length;
        // Comparing with the flag also checks that the accepted sizes log no such error.
        EXPECT_EQ(log.Has("DSP ringbuffer of 512 samples (x 1) is invalid for this platform"), c.refused)
            << c.length;
    }
}

TEST_F(AudioBindingTest, OutputRateReloadsOnlyWhenItChanges)
{
    const int current = manager->GetOutputSampleRate();
    int same = current;
    const int initsBefore = port.inits;
    const FixtureCase unchanged[] = {{"rate", double(current)}};
    ExpectFixtureCases(unchanged, Results("SettingsFixtures", "SetRate", {&same}));
    // Setting the rate already in use must not restart the kit, as a restart would interrupt the
    // sound for nothing.
    EXPECT_EQ(port.inits, initsBefore);

    // The starting rate is not fixed here, so the test picks one that is certain to differ from
    // it.
    int other = current == 22050 ? 32000 : 22050;
    const FixtureCase changed[] = {{"rate", double(other)}};
    ExpectFixtureCases(changed, Results("SettingsFixtures", "SetRate", {&other}));
    EXPECT_EQ(port.inits, initsBefore + 1);

    // The DSP clock has no value a test could predict, so only its sign is checked; the two
    // speaker modes are compared with what the manager holds.
    const FixtureCase modes[] = {{"speakerMode", double(manager->m_DefaultSpeakerMode)},
                                 {"driverCaps", double(manager->GetControlPanelSpeakerMode())},
                                 {"dspTime >= 0", 1}};
    ExpectFixtureCases(modes, Results("SettingsFixtures", "Modes"));
}
// What a filter's unit was last sent.
float Sent(AudioFilter& filter, int parameter)
{
    // Stays at -1 when there is no unit to ask, so the caller's comparison is likely to fail as
    // well instead of passing on a stray value.
    float value = -1.0f;
    // An ASSERT can only be used in a function returning void, so the missing unit is reported
    // here and then stepped around by the test below.
    EXPECT_NE(filter.GetDSP(), nullptr);
    if (filter.GetDSP() != nullptr)
        filter.GetDSP()->getParameter(parameter, &value);
    return value;
}

TEST_F(AudioBindingTest, FilterSettersStoreScriptValuesAndPushAtOnce)
{
    AudioSource& source = Source();
    GameObject& object = source.GetGameObject();
    auto& low = scene.AddComponent<AudioLowPassFilter>(object, ClassID::AudioLowPassFilter);
    auto& high = scene.AddComponent<AudioHighPassFilter>(object, ClassID::AudioHighPassFilter);
    auto& echo = scene.AddComponent<AudioEchoFilter>(object, ClassID::AudioEchoFilter);
    auto& distortion = scene.AddComponent<AudioDistortionFilter>(object, ClassID::AudioDistortionFilter);
    auto& chorus = scene.AddComponent<AudioChorusFilter>(object, ClassID::AudioChorusFilter);
    auto& reverb = scene.AddComponent<AudioReverbFilter>(object, ClassID::AudioReverbFilter);
    // The units are created before the script runs, since a setter can only push to a unit that
    // exists and Sent reads from it.
    for (AudioFilter* filter :
         std::initializer_list<AudioFilter*>{&low, &high, &echo, &distortion, &chorus, &reverb})
        ASSERT_NE(filter->GetOrCreateDSP(), nullptr);

    // These are the values read back from the component after each set. The echo delay is set
    // twice, and -3 is stored as 0 by the conversion in EchoDelayFromScript.
    const FixtureCase cases[] = {
        {"low cutoff", 30000}, {"low Q", 20},
        {"high cutoff", 5},    {"high Q", 3},
        {"echo delay", 9000},  {"echo delay -3", 0},
        {"echo decay", 2},     {"echo wet", 0.25},
        {"distortion", 1.5},   {"chorus delay", 500},
        {"chorus depth", 0.5}, {"chorus feedback", 0},
        {"reverb room", -500}, {"reverb reflections delay", 0.5},
        {"reverb preset", 9},
    };
    ExpectFixtureCases(cases, Results("FilterFixtures", "Set",
                                      {Wrapper(low), Wrapper(high), Wrapper(echo), Wrapper(distortion),
                                       Wrapper(chorus), Wrapper(reverb)}));

    struct SentCase
    {
        AudioFilter* filter;
        int parameter;
        float value;
    };
    // Holds the last value each unit received: the echo delay is 0 and not 9000 because -3 was set
    // after it.
    const SentCase sent[] = {
        {&low, 0, 30000.0f},
        {&low, 1, 20.0f},
        {&high, 0, 5.0f},
        {&high, 1, 3.0f},
        {&echo, 0, 0.0f},
        {&echo, 1, 2.0f},
        {&echo, 4, 0.25f},
        {&distortion, 0, 1.5f},
        {&chorus, 4, 500.0f},
        {&chorus, 6, 0.5f},
        // The preset's row replaced the user's room when it was pushed.
        {&reverb, 1, reverb.m_Room},
    };
    for (const SentCase& c : sent)
        EXPECT_FLOAT_EQ(Sent(*c.filter, c.parameter), c.value)
            << c.filter->GetClassID() << " " << c.parameter;
    // Setting the preset last is what makes the room of -500 disappear; the check below would fail
    // if the preset were only stored and not applied.
    EXPECT_EQ(reverb.GetReverbPreset(), 9);
    EXPECT_NE(reverb.m_Room, -500.0f);
}

TEST_F(AudioBindingTest, ReverbZoneSettersClampAndApplyAtOnce)
{
    GameObject& object = scene.CreateGameObject("room");
    auto& zone = scene.AddComponent<AudioReverbZone>(object, ClassID::AudioReverbZone);
    // Without the kit's reverb there would be nothing to read the applied record from.
    ASSERT_NE(zone.GetReverb(), nullptr);
    // Values beyond a limit come back as the limit: a reflections delay of 5 as 0.3, a room of 500
    // as 0, a decay time of 100 as 20. The limits are written as floats widened to double because
    // 0.3f is not the same number as 0.3.
    const FixtureCase cases[] = {
        {"preset", 27},
        {"reflectionsDelay 0.02", double(0.02f)},
        {"reflectionsDelay 5", double(0.3f)},
        {"room 500", 0},
        {"reverb -300", -300},
        {"maxDistance follows min", 20},
        {"decayTime 100", 20},
    };
    ExpectFixtureCases(cases, Results("FilterFixtures", "Zone", {Wrapper(zone)}));
    // Read from the kit and not from the zone, which proves that each setter applied its value and
    // did not only store it. The delay is 0.3 because 5 was set after 0.02.
    vexel::kit::ReverbProperties record;
    ASSERT_EQ(zone.GetReverb()->getProperties(&record), vexel::kit::kOk);
    EXPECT_FLOAT_EQ(record.reflectionsDelay, 0.3f);
    EXPECT_EQ(record.room, 0);
    EXPECT_EQ(record.reverb, -300);
    EXPECT_FLOAT_EQ(record.decayTime, 20.0f);
}

TEST_F(AudioBindingTest, DestroyedFiltersAndZonesRaiseNullReference)
{
    // Covers setters and a getter, on filters and on a zone, since a destroyed component must
    // raise whichever way it is reached.
    const FixtureCase cases[] = {
        {"set echo delay", 1}, {"set chorus feedback", 1}, {"get chorus feedback", 1}, {"set zone room", 1}};
    ExpectFixtureCases(cases, Results("FilterFixtures", "Destroyed"));
}

TEST_F(AudioBindingTest, GeneratedClipsCheckArgumentsInOrder)
{
    // The texts follow the order of the argument checks, so moving a check ahead of another
    // changes which message a script sees when several arguments are bad.
    const std::vector<std::string> expected = {
        "NullReferenceException",
        "ArgumentException: lengthSamples must be > 0",
        "ArgumentException: channels must be > 0",
        "ArgumentException: frequency must be > 0",
    };
    EXPECT_EQ(FixtureTexts(Results("GeneratedClipFixtures", "Refusals")), expected);
}

TEST_F(AudioBindingTest, GeneratedClipsPlayWhatTheReaderWritesUntilItIsRemoved)
{
    float level = 0.25f;
    auto* sample = ScriptingObjectToNative<AudioClip>(Call("GeneratedClipFixtures", "Sample", {&level}));
    ASSERT_NE(sample, nullptr);
    EXPECT_STREQ(sample->GetName(), "sample");
    EXPECT_EQ(sample->GetSampleCount(), 100u);
    EXPECT_EQ(sample->GetChannelCount(), 2);
    EXPECT_EQ(sample->GetFrequency(), 8000);
    // 100 frames of 2 channels take 200 floats. They start at 9 so that any value GetData fails to
    // write stands out from the reader's 0.25.
    std::vector<float> read(200, 9.0f);
    sample->GetData(read.data(), 100, 0);
    EXPECT_EQ(read, std::vector<float>(200, 0.25f));
    // A clip that is not a stream asks its reader for everything once. The -1 is the counter's
    // value when no position was ever reported.
    const FixtureCase once[] = {{"reads", 1}, {"no seek", -1}};
    ExpectFixtureCases(once, Results("GeneratedClipFixtures", "Counters"));

    level = 0.5f;
    ScriptingObjectPtr streamWrapper = Call("GeneratedClipFixtures", "Stream", {&level});
    auto* stream = ScriptingObjectToNative<AudioClip>(streamWrapper);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->IsStream());
    AudioSource& source = Source();
    source.SetClip(stream);
    source.Play();
    manager->Update();
    const float* out = nullptr;
    unsigned int frames = 0;
    ASSERT_EQ(manager->GetSystem()->mixBlocks(4, &out, &frames), vexel::kit::kOk);
    ASSERT_GT(frames, 0u);
    float loudest = 0.0f;
    for (unsigned int i = 0; i < frames; ++i)
        loudest = std::max(loudest, std::fabs(out[i]));
    // The bar is well below the level of 0.5: the test asks whether the reader's sound arrives,
    // not how loud it is after mixing.
    EXPECT_GT(loudest, 0.2f);

    // A jump makes the kit tell the script the new position in sample frames.
    source.SetTimeSamples(30000);
    // The jump reaches the script while blocks are mixed, so the counters are read only after
    // this.
    ASSERT_EQ(manager->GetSystem()->mixBlocks(4, &out, &frames), vexel::kit::kOk);
    ScriptingArrayPtr counters = Results("GeneratedClipFixtures", "Counters");
    // Kept for the comparison at the end, as the number of reads depends on how the kit splits the
    // stream.
    const double readsWhilePlaying = ScriptingArrayElementAddress<double>(counters, 0)[0];
    EXPECT_GT(readsWhilePlaying, 1.0);
    EXPECT_EQ(ScriptingArrayElementAddress<double>(counters, 1)[0], 30000.0);

    // With the reader removed, another jump and 8 more blocks must leave both counters alone: the
    // reads stay at the remembered number and the position at 30000 instead of 1000.
    Call("GeneratedClipFixtures", "StopReading", {streamWrapper});
    source.SetTimeSamples(1000);
    ASSERT_EQ(manager->GetSystem()->mixBlocks(8, &out, &frames), vexel::kit::kOk);
    const FixtureCase stopped[] = {{"reads", readsWhilePlaying}, {"seek", 30000}};
    ExpectFixtureCases(stopped, Results("GeneratedClipFixtures", "Counters"));
}

// A generated stream is float data of the given size; a reader that throws leaves the block as
// the kit handed it (silence), whatever it wrote first, and its exception is logged.
TEST_F(AudioBindingTest, GeneratedStreamSizesAndAThrowingReader)
{
    auto* clip = ScriptingObjectToNative<AudioClip>(Call("GeneratedClipFixtures", "Throwing"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetSampleCount(), 1000u);
    // 1,000 frames in 0.125 seconds correspond to a rate of 8,000 Hz.
    EXPECT_FLOAT_EQ(clip->GetLength(), 0.125f);
    EXPECT_EQ(clip->GetChannelCount(), 2);
    EXPECT_EQ(clip->m_Format, 5);
    EXPECT_EQ(clip->GetBitsPerSample(), 32);
    EXPECT_TRUE(clip->IsStream());

    AudioSource& source = Source();
    source.SetClip(clip);
    source.SetLoop(true);
    source.Play();
    manager->Update();
    // Opened before the blocks are mixed, because mixing is what makes the kit call the reader and
    // so log its exception.
    LogCapture log;
    const float* out = nullptr;
    unsigned int frames = 0;
    ASSERT_EQ(manager->GetSystem()->mixBlocks(4, &out, &frames), vexel::kit::kOk);
    float loudest = 0.0f;
    // Frames times 2 covers both channels, so silence is checked for all of what was mixed and not
    // for one side.
    for (unsigned int i = 0; i < frames * 2; ++i)
        loudest = std::max(loudest, std::fabs(out[i]));
    EXPECT_EQ(loudest, 0.0f) << "the reader's samples are dropped";
    EXPECT_TRUE(log.Has("InvalidOperationException: reader failed"));
    // The reader sees as many floats as the kit asked for: whole frames of two channels.
    const double length =
        ScriptingArrayElementAddress<double>(Results("GeneratedClipFixtures", "ReaderLength"), 0)[0];
    // Checked first because a length of 0 is even too and would pass the next test without the
    // reader having been called.
    EXPECT_GT(length, 0.0);
    EXPECT_EQ(std::fmod(length, 2.0), 0.0);
    // The source loops and would never end by itself.
    source.Stop(true);
}

// An assembly reload lets the clip's wrapper and its delegates go: the playing stream renders
// silence and calls nobody until a script takes the clip again and adds a reader.
TEST_F(AudioBindingTest, GeneratedClipsReachOnlyDelegatesAddedAfterAnAssemblyReload)
{
    float level = 0.5f;
    auto* stream = ScriptingObjectToNative<AudioClip>(Call("GeneratedClipFixtures", "Stream", {&level}));
    ASSERT_NE(stream, nullptr);
    AudioSource& source = Source();
    source.SetClip(stream);
    source.Play();
    manager->Update();
    // Mixes the given number of blocks and returns the largest absolute sample it looked at. A
    // failed mix does not end the lambda, so the loop guards against a null buffer itself.
    auto loudestOf = [&](int blocks)
    {
        const float* out = nullptr;
        unsigned int frames = 0;
        EXPECT_EQ(manager->GetSystem()->mixBlocks(blocks, &out, &frames), vexel::kit::kOk);
        float loudest = 0.0f;
        for (unsigned int i = 0; out != nullptr && i < frames; ++i)
            loudest = std::max(loudest, std::fabs(out[i]));
        return loudest;
    };
    auto reads = [&]()
    { return ScriptingArrayElementAddress<double>(Results("GeneratedClipFixtures", "Counters"), 0)[0]; };
    // Shows that the reader is heard before the reload; otherwise the silence afterwards would
    // prove nothing.
    EXPECT_GT(loudestOf(4), 0.4f);

    MonoManager& mono = GetMonoManager();
    ASSERT_EQ(mono.ReloadAssembly(), 0);
    // The two reload steps signal success differently: the first returns 0, the second false.
    ASSERT_FALSE(mono.EndReloadAssembly(mono.GetAvailableAssemblyMask()));
    EXPECT_EQ(stream->GetCachedScriptingObject(), nullptr);
    // Taken after the reload, so the later comparison counts only calls made to the newly loaded
    // code.
    const double readsAfterReload = reads();
    loudestOf(8); // what the stream had read ahead before the reload
    EXPECT_EQ(loudestOf(8), 0.0f);
    // Silence alone could come from a reader that wrote zeros; an unchanged count shows that none
    // was called.
    EXPECT_EQ(reads(), readsAfterReload);

    level = 0.25f;
    // The clip has no cached wrapper at this point, so Wrapper makes a fresh one for the script to
    // add its reader to.
    Call("GeneratedClipFixtures", "StartReading", {Wrapper(*stream), &level});
    const float loudest = loudestOf(8);
    EXPECT_GT(loudest, 0.2f);
    // The upper bound tells the new reader's 0.25 from the old one's 0.5, so old sound cannot pass
    // for new.
    EXPECT_LT(loudest, 0.3f);
    EXPECT_GT(reads(), readsAfterReload);
}

TEST_F(AudioBindingTest, MicrophoneRecordsFromTheNamedDeviceIntoAMicrophoneClip)
{
    // Float drivers (caps 0x80): the clip holds the generated samples exactly.
    const vexel::kit::FakeRecordDriver drivers[] = {
        {.name = "mic", .caps = 0x80, .generator = [](uint64_t, void*) { return 0.5f; }},
        {.name = "mic", .caps = 0x80, .generator = [](uint64_t, void*) { return -0.5f; }},
    };
    // The two drivers share a name but generate 0.5 and -0.5, so the sign of a recorded sample
    // tells which device was used.
    ASSERT_EQ(manager->GetSystem()->setFakeRecordDrivers(drivers, 2), vexel::kit::kOk);
    // The second of two equal names is listed as "mic 1", which is how scripts can tell the
    // devices apart.
    const std::vector<std::string> names = {"mic", "mic 1", "new array: True"};
    EXPECT_EQ(FixtureTexts(Results("MicrophoneFixtures", "Devices")), names);

    {
        LogCapture log;
        int zero = 0;
        // A length of 0 seconds must give the script null and an error in the log, not an empty
        // clip.
        EXPECT_EQ(Call("MicrophoneFixtures", "Start", {NewScriptingString("mic"), &zero}), nullptr);
        EXPECT_TRUE(log.Has("Length of the recording must be greater than zero (0)"));
    }

    int seconds = 1;
    ScriptingStringPtr second = NewScriptingString("mic 1");
    auto* clip = ScriptingObjectToNative<AudioClip>(Call("MicrophoneFixtures", "Start", {second, &seconds}));
    ASSERT_NE(clip, nullptr);
    EXPECT_STREQ(clip->GetName(), "Microphone");
    // One second at 8,000 Hz in one channel.
    EXPECT_EQ(clip->GetSampleCount(), 8000u);
    EXPECT_EQ(clip->GetChannelCount(), 1);
    const float* out = nullptr;
    unsigned int frames = 0;
    // Recording moves on only as blocks are mixed, so this has to come before the position and the
    // samples are read.
    ASSERT_EQ(manager->GetSystem()->mixBlocks(8, &out, &frames), vexel::kit::kOk);
    ScriptingArrayPtr state = Results("MicrophoneFixtures", "State", {second});
    EXPECT_EQ(ScriptingArrayElementAddress<double>(state, 0)[0], 1.0);
    EXPECT_GT(ScriptingArrayElementAddress<double>(state, 0)[1], 0.0);
    EXPECT_EQ(ScriptingArrayElementAddress<double>(state, 0)[2], 1.0);
    // The second device's samples, not the first's.
    float recorded = 0.0f;
    // One frame of the mono clip is enough, since the generator gives the same value throughout.
    clip->GetData(&recorded, 1, 0);
    EXPECT_FLOAT_EQ(recorded, -0.5f);

    Call("MicrophoneFixtures", "Stop", {second});
    // Index 1 is the second device, counting from 0; asking the manager directly leaves the
    // script's name lookup out of the check.
    EXPECT_FALSE(manager->IsRecording(1));
}

TEST(EchoDelayConversion, OutOfRangeFloatsSaturateInsteadOfWrapping)
{
    struct DelayCase
    {
        float script;
        uint32_t stored;
    };
    // The rows walk the edges of the conversion: a fraction is cut off (500.75 gives 500), -0.0
    // and NaN give 0, and 2^32 itself is already too large. Floats near there are 256 apart, so
    // the largest one that still converts is 2^32 - 256 = 4294967040.
    const DelayCase cases[] = {
        {9000.0f, 9000},
        {500.75f, 500},
        {-3.0f, 0},
        {-0.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {4294967296.0f, UINT32_MAX},
        {1.0e20f, UINT32_MAX},
        {std::numeric_limits<float>::infinity(), UINT32_MAX},
        // The largest float below 2^32.
        {4294967040.0f, 4294967040u},
    };
    for (const DelayCase& c : cases)
        EXPECT_EQ(EchoDelayFromScript(c.script), c.stored) << c.script;
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Has to be added before the tests run. GoogleTest takes ownership of the environment and
    // deletes it, so it is created with new and not kept.
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
