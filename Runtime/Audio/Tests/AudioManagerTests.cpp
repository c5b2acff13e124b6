/*
 * Exercises the audio manager against the real kit, with a port object between them that logs kit
 * calls and can make a chosen one fail. The fixture creates a manager, attaches the port and
 * publishes the manager in the context, but leaves the kit closed; a test opens it through
 * InitializeAudioSystem, PostLoad or the module's awake call. Tests then compare the port's log of
 * calls and arguments, the captured console messages and the manager's own state. The web stream
 * tests need no manager and drive the open, read, seek and close callbacks over a fake download.
 * The microphone test takes the port off again, because it needs sounds made by the kit itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioModuleCalls.h"
#include "Runtime/Audio/Kit/KitMemory.h"
#include "Runtime/Audio/Tests/FakeDownload.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Loading/WWW.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

using namespace vexel::kit;

namespace
{
// The scene runtime gets the audio subsystem as its single row.
constexpr const EngineSubsystem* kAudioTestRows[] = {&kAudioSubsystem};

// googletest runs SetUp once before the first test and TearDown after the last, so the tests share
// one scene runtime and must put back any global state they change.
class AudioEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kAudioTestRows); }
    void TearDown() override { StopSceneRuntime(); }
};

// Registration happens during static initialization, before the tests run. googletest takes
// ownership of the environment, so nothing here may delete it.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new AudioEnvironment);

// Fails the n-th call of one kind; counts calls by kind.
class FaultPort : public AudioKitPort
{
public:
    // This value has no effect while failAt is -1, since a count of earlier calls never equals -1.
    KitCall failing = KitCall::DebugLevel;
    int failAt = -1; // which call of that kind fails (0 the first); -1 none
    Result failWith = kErrInternal;
    // Zero is a real override meaning no device, which is why -1 and not 0 stands for leaving the
    // count alone.
    int drivers = -1; // -1: the kit's own count
    SpeakerMode panel = kSpeakerModeStereo;
    // Runs parallel to args: entry i of both belongs to the same call. Code that appends to or
    // clears one must do the same to the other, or the tests read the arguments of the wrong call.
    std::vector<KitCall> calls;
    std::vector<std::pair<int64_t, int64_t>> args;

    // Counts the earlier calls of this kind before adding the new one, so the count is zero-based:
    // with failAt 2 the first two calls see 0 and 1 and pass, and the third sees 2 and fails. The
    // call is logged even when it fails, so a start that stops at once leaves the failing call
    // last in the log.
    Result Before(KitCall call, int64_t a, int64_t b) override
    {
        const int seen = int(std::count(calls.begin(), calls.end(), call));
        calls.push_back(call);
        args.emplace_back(a, b);
        return call == failing && seen == failAt ? failWith : kOk;
    }
    // The base port asks the kit first, and the count is replaced only after success, so an
    // injected failure comes back as it is.
    Result NumDrivers(System& system, int* count) override
    {
        const Result r = AudioKitPort::NumDrivers(system, count);
        if (r == kOk && drivers >= 0)
            *count = drivers;
        return r;
    }
    Result DriverCaps(System& system, int driver, Caps* caps, SpeakerMode* mode) override
    {
        // A faked device count has no kit driver behind it: its caps come from here.
        if (drivers > 0)
        {
            // This path skips the base port, so the call has to be logged and given its chance to
            // fail here. The caps and the mode are written in either case; the result alone tells
            // the caller whether to use them.
            const Result r = Before(KitCall::DriverCaps, driver, 0);
            *caps = kCapsOutputMultichannel;
            *mode = panel;
            return r;
        }
        const Result r = AudioKitPort::DriverCaps(system, driver, caps, mode);
        // With a real driver the caps stay the kit's own, but the speaker mode is still replaced,
        // so a test's panel value holds on both paths.
        if (r == kOk)
            *mode = panel;
        return r;
    }
    // Sound creation: records the name (as 16-bit characters with the terminators that follow
    // it when the mode says so) and the record's size; answers a small user sound.
    bool failEverySound = false;
    // One entry for each creation attempt, retries included; a sound without a 16-bit name adds an
    // empty string.
    std::vector<std::u16string> names;
    // Holds -1 for an attempt made without a creation record.
    std::vector<int> recordSizes;
    Result CreateSound(System& system, const char* nameOrData, Mode mode, CreateSoundExInfo* info,
                       Sound** sound) override
    {
        std::u16string name;
        // In the 16-bit mode the char pointer really points at 16-bit units, so the length is
        // found by looking for a zero unit and not a zero byte.
        if ((mode & kModeUnicode) && nameOrData)
        {
            const char16_t* wide = reinterpret_cast<const char16_t*>(nameOrData);
            size_t length = 0;
            while (wide[length] != 0)
                ++length;
            // Two units past the text are copied, so the caller has to supply both. For a
            // two-letter name this keeps four units: the letters and two zeros.
            name.assign(wide, length + 2); // the string, its terminator and the one after it
        }
        names.push_back(name);
        recordSizes.push_back(info ? info->cbsize : -1);
        // Before can fail one numbered call only, so failing all attempts takes its own branch,
        // which logs the call and its arguments together to keep the two lists in step.
        if (failEverySound)
        {
            calls.push_back(KitCall::CreateSound);
            args.emplace_back(mode, info ? info->suggestedsoundtype : 0);
            return failWith;
        }
        // The second logged argument is the suggested sound type, with 0 for a missing record; the
        // retry test reads its sequence of hints from here.
        const Result r = Before(KitCall::CreateSound, mode, info ? info->suggestedsoundtype : 0);
        if (r != kOk)
            return r;
        // The asked name is never opened: the answer is a mono float user sound of 64 samples, 64
        // × 4 = 256 bytes, so tests may name files that do not exist.
        CreateSoundExInfo user;
        user.cbsize = int(sizeof(user));
        user.numchannels = 1;
        user.defaultfrequency = 44100;
        user.format = kFormatPcmFloat;
        user.length = 64 * sizeof(float);
        return system.createSound(nullptr, kModeOpenUser | kMode2D, &user, sound);
    }
    int Count(KitCall call) const { return int(std::count(calls.begin(), calls.end(), call)); }
};

// Members of a fixture are destroyed after TearDown, so the port outlives the manager that
// TearDown deletes. The manager's destructor closes the kit through the port and depends on this
// order.
class AudioManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager = static_cast<AudioManager*>(
            CreateObjectOfClass(ClassID::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->Reset();
        m_Manager->SetKitPort(&m_Port);
        // With this flag the caller does the mixing, so the DSP clock moves when a test calls
        // mixBlocks and not with the time that passes.
        m_Manager->SetExtraInitFlags(kInitPullMode);
        // The module and player calls are given no manager; publishing this one in the context is
        // what lets the tests see those calls take effect on it.
        SetManagerPtrInContext(kAudioManagerIndex, m_Manager);
    }
    void TearDown() override
    {
        // The context entry is cleared before the deletion so that it never points at a destroyed
        // manager.
        SetManagerPtrInContext(kAudioManagerIndex, nullptr);
        DeleteObject(m_Manager);
    }
    AudioManager* m_Manager = nullptr;
    FaultPort m_Port;
};

// Checking a result needs neither a port nor an open kit, so a bare manager on the stack is
// enough.
TEST(AudioCheckResult, ZeroIsTrueOtherCodesLogPrefixAndKitText)
{
    AudioManager manager(kMemBaseObject);
    for (int code : {0, 25, 36, 95, 96, 1000})
    {
        // A new capture for each code keeps the message count per code; one capture around the
        // loop would add them up.
        LogCapture log;
        const bool ok = manager.CheckResult(Result(code), "prefix: ");
        EXPECT_EQ(ok, code == 0) << code;
        const std::vector<CapturedMessage> messages = log.Messages();
        if (code == 0)
        {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1u) << code;
        EXPECT_EQ(messages[0].message, std::string("prefix: ") + ResultText(code));
        // The code is kept as well as logged, and the text asked for later is the one that was put
        // after the prefix.
        EXPECT_EQ(manager.GetLastError(), code);
        EXPECT_EQ(std::string(manager.GetLastErrorString().c_str()), ResultText(code));
    }
}

TEST_F(AudioManagerTest, EachFailingStartStepLogsOnceWithItsPrefixAndStops)
{
    struct Case
    {
        // The at column is zero-based: CreateGroup at 2 fails the third group made, and AddGroup
        // at 3 fails the fourth link, so the groups before them have already succeeded when the
        // start stops.
        KitCall call;
        int at;
        const char* prefix;
    };
    const Case cases[] = {
        {KitCall::CreateSystem, 0, "FMOD failed to initialize ... "},
        {KitCall::StreamBufferSize, 0, "FMOD failed to initialize ... "},
        {KitCall::Init, 0, "FMOD failed to initialize ... "},
        {KitCall::NumDrivers, 0, "FMOD failed to get number of drivers ... "},
        {KitCall::DriverCaps, 0, "FMOD failed to get driver capabilities ... "},
        {KitCall::SetCallback, 0, "FMOD failed to setup system callbacks ... "},
        {KitCall::RolloffCallback, 0, "FMOD failed to setup channel callbacks ... "},
        {KitCall::CreateGroup, 2, "FMOD failed to setup channel groups ... "},
        {KitCall::AddGroup, 3, "FMOD failed to setup channel groups ... "},
    };
    for (const Case& c : cases)
    {
        // Each row builds its own manager, because a failed start must not influence the next row.
        // The fixture's manager stays unopened throughout.
        AudioManager* manager = static_cast<AudioManager*>(
            CreateObjectOfClass(ClassID::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
        manager->Reset();
        FaultPort port;
        port.failing = c.call;
        port.failAt = c.at;
        manager->SetKitPort(&port);
        manager->SetExtraInitFlags(kInitPullMode);
        LogCapture log;
        EXPECT_FALSE(manager->InitializeAudioSystem());
        const std::vector<CapturedMessage> messages = log.Messages();
        ASSERT_EQ(messages.size(), 1u) << c.prefix;
        EXPECT_EQ(messages[0].message, std::string(c.prefix) + ResultText(kErrInternal));
        // The failing call being last in the log shows that the start made no further logged kit
        // call after the error.
        EXPECT_EQ(port.calls.back(), c.call);
        // The manager goes before the port leaves scope, since its destructor still uses the port.
        DeleteObject(manager);
    }
}

TEST_F(AudioManagerTest, StartAsksHundredChannelsAndStreamBufferAndBuildsGroups)
{
    m_Manager->m_DSPBufferSize = 512;
    // A count of zero drivers sends the start down the path without a device, where it picks the
    // no-sound output checked below.
    m_Port.drivers = 0;
    ASSERT_TRUE(m_Manager->InitializeAudioSystem());
    EXPECT_EQ(m_Port.Count(KitCall::SetOutput), 1);
    // Gives the arguments of the first logged call of a kind. It may be used only for a kind that
    // was called, as otherwise the index lies one past the end of args.
    auto argsOf = [&](KitCall call)
    {
        const auto it = std::find(m_Port.calls.begin(), m_Port.calls.end(), call);
        return m_Port.args[size_t(it - m_Port.calls.begin())];
    };
    EXPECT_EQ(argsOf(KitCall::SetOutput).first, kOutputNoSound);
    EXPECT_EQ(argsOf(KitCall::Init).first, 100);
    EXPECT_EQ(argsOf(KitCall::StreamBufferSize), (std::pair<int64_t, int64_t>(64000, kTimeUnitPcmBytes)));
    // The manager's field sets the block length alone; the number of buffers stays 4.
    EXPECT_EQ(argsOf(KitCall::SetDSPBufferSize), (std::pair<int64_t, int64_t>(512, 4)));
    EXPECT_NE(m_Manager->GetChannelGroup_FX_UseVolume(), nullptr);
    EXPECT_EQ(m_Manager->GetPlatformData().audioCategory, 1);
    EXPECT_TRUE(m_Manager->GetPlatformData().mixWithOthers);
}

// The output the manager picks: without a device, or when the run asks for it, the null
// output in pull mode with the manager mixing on the main thread; a caller that asked for pull
// mode mixes itself; a device keeps the kit's threaded output.
TEST(AudioPulledOutput, ChoiceByDeviceRequestAndCallerFlags)
{
    // The first three fields are the input and the last three the expected outcome. When the
    // caller pulls and the run asks for it too, the caller wins: the null output is still chosen,
    // but PullsOutput is false because the manager leaves the mixing to the caller.
    struct Case
    {
        int drivers;
        bool callerPulls, requested;
        bool pullsOutput, setsNoSound, initPull;
    };
    const Case cases[] = {
        {0, false, false, true, true, true},    {0, true, false, false, true, true},
        {1, false, false, false, false, false}, {1, false, true, true, true, true},
        {1, true, true, false, true, true},     {1, true, false, false, true, true},
    };
    for (const Case& c : cases)
    {
        if (c.requested)
            setenv("VEXEL_AUDIO_PULL", "1", 1);
        // The port outlives the manager, whose destructor closes the kit through it.
        FaultPort port;
        port.drivers = c.drivers;
        AudioManager manager(kMemBaseObject);
        manager.Reset();
        manager.SetKitPort(&port);
        manager.SetExtraInitFlags(c.callerPulls ? kInitPullMode : 0);
        LogCapture log;
        const bool started = manager.InitializeAudioSystem();
        // The variable is removed right after the start and before the first assertion that can
        // leave the test, so it cannot leak into later rows or tests.
        unsetenv("VEXEL_AUDIO_PULL");
        ASSERT_TRUE(started) << c.drivers << c.callerPulls << c.requested;
        EXPECT_EQ(manager.PullsOutput(), c.pullsOutput) << c.drivers << c.callerPulls << c.requested;
        EXPECT_EQ(port.Count(KitCall::SetOutput), c.setsNoSound ? 1 : 0);
        // A requested pull chooses the null output before the drivers are counted: counting
        // OpenAL's opens its devices.
        const auto setOutput = std::find(port.calls.begin(), port.calls.end(), KitCall::SetOutput);
        const auto numDrivers = std::find(port.calls.begin(), port.calls.end(), KitCall::NumDrivers);
        // Without a SetOutput call the search gives the end of the log, which is not before
        // NumDrivers, so a plain device row compares as false. With no device and no request the
        // call exists but follows the count, since only the count shows that the device is
        // missing.
        EXPECT_EQ(setOutput < numDrivers, c.requested || c.callerPulls);
        // Only a missing device is said, in one line.
        const std::vector<CapturedConsoleText> printed = log.ConsoleTexts();
        const bool silent = c.drivers == 0 && !c.requested && !c.callerPulls;
        ASSERT_EQ(printed.size(), silent ? 1u : 0u);
        if (silent)
        {
            EXPECT_EQ(printed[0].text, "no sound device: running silent\n");
        }
        const auto init = std::find(port.calls.begin(), port.calls.end(), KitCall::Init);
        ASSERT_NE(init, port.calls.end());
        // Init is logged with the channel count first and the flags second.
        const int64_t flags = port.args[size_t(init - port.calls.begin())].second;
        EXPECT_EQ((flags & kInitPullMode) != 0, c.initPull);
        manager.CloseAudioSystem();
    }
}

// The pulled output has no kit thread (the kit mixes only when asked), and the frame's update
// moves the DSP clock on with wall time.
TEST(AudioPulledOutput, UpdateMixesTheBlocksDueOnTheMainThread)
{
    // Neither a port nor flags are set, so the pulled output has to come from the run itself: the
    // kit finds no device, or the environment asks for it.
    AudioManager manager(kMemBaseObject);
    manager.Reset();
    ASSERT_TRUE(manager.InitializeAudioSystem());
    ASSERT_TRUE(manager.PullsOutput());
    EXPECT_EQ(manager.GetDSPTime(), 0.0);
    // One block is some 23 ms at the default rate; give a loaded machine a few seconds.
    for (int i = 0; i < 400 && manager.GetDSPTime() == 0.0; ++i)
    {
        // A block of 1024 frames at 44100 Hz lasts about 23.2 ms, so the third sleep of 10 ms
        // normally makes the first one due. The limit of 400 rounds is about four seconds, and the
        // loop ends as soon as the clock has moved.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        manager.Update();
    }
    EXPECT_GT(manager.GetDSPTime(), 0.0);
    manager.CloseAudioSystem();
}

TEST_F(AudioManagerTest, SpeakerModeChoiceAndFallback)
{
    struct Case
    {
        // The kit's mode and the active mode can differ. Requesting 6 on a panel of 2 runs the kit
        // in 2 while the manager still reports 6, and without a warning; requesting 7 on the same
        // panel is passed on unchanged.
        int requested, panel;
        bool refuse;
        int kit, active;
    };
    const Case cases[] = {{2, 2, false, 2, 2},
                          {6, 2, false, 2, 6},
                          {7, 2, false, 7, 7},
                          {5, 6, false, 5, 5},
                          {6, 6, true, 2, 6}};
    for (const Case& c : cases)
    {
        AudioManager* manager = static_cast<AudioManager*>(
            CreateObjectOfClass(ClassID::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
        manager->Reset();
        manager->m_DefaultSpeakerMode = c.requested;
        FaultPort port;
        port.panel = SpeakerMode(c.panel);
        if (c.refuse)
        {
            // Only the first attempt is refused, so the second one, which falls back to stereo,
            // can succeed and the start as a whole does too.
            port.failing = KitCall::SetSpeakerMode;
            port.failAt = 0;
        }
        manager->SetKitPort(&port);
        manager->SetExtraInitFlags(kInitPullMode);
        LogCapture log;
        ASSERT_TRUE(manager->InitializeAudioSystem());
        // The start value differs from all expected modes, so a query that writes nothing fails
        // the comparison.
        SpeakerMode kit = kSpeakerModeRaw;
        manager->GetSystem()->getSpeakerMode(&kit);
        EXPECT_EQ(int(kit), c.kit) << c.requested << " " << c.panel;
        EXPECT_EQ(manager->GetActiveSpeakerMode(), c.active);
        EXPECT_EQ(
            log.Has("FMOD could not set speaker mode to the one specified in the project settings. Falling "
                    "back to stereo."),
            c.refuse);
        DeleteObject(manager);
    }
}

TEST_F(AudioManagerTest, VolumeAppliesOnlyToUseVolGroupsAndNeedsASystem)
{
    // Without an open system the new volume is dropped and not stored for later, so the getter
    // still gives 1.
    m_Manager->SetVolume(0.5f);
    EXPECT_EQ(m_Manager->GetVolume(), 1.0f);
    // Loading the settings is what opens the kit here; the same SetVolume call takes effect from
    // now on.
    m_Manager->PostLoad(0);
    ASSERT_NE(m_Manager->GetSystem(), nullptr);
    m_Manager->SetVolume(0.5f);
    EXPECT_EQ(m_Manager->GetVolume(), 0.5f);
    float volume = 0;
    m_Manager->GetChannelGroup_FX_UseVolume()->getVolume(&volume);
    EXPECT_EQ(volume, 0.5f);
    // The group that ignores the volume stays at 1, so the master volume must not be applied at a
    // group above both.
    m_Manager->GetChannelGroup_NoFX_IgnoreVolume()->getVolume(&volume);
    EXPECT_EQ(volume, 1.0f);
}

TEST_F(AudioManagerTest, DspTimeStandsStillWhilePausedAndResumes)
{
    // Before the kit is open the clock reads zero, while the buffer and rate getters already
    // answer with 1024 frames, 4 buffers and 44100 Hz.
    EXPECT_EQ(m_Manager->GetDSPTime(), 0.0);
    unsigned int length = 0;
    int count = 0;
    m_Manager->GetDSPBufferSize(&length, &count);
    EXPECT_EQ(length, 1024u);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(m_Manager->GetOutputSampleRate(), 44100);
    m_Manager->PostLoad(0);
    const float* out = nullptr;
    unsigned int frames = 0;
    ASSERT_EQ(m_Manager->GetSystem()->mixBlocks(2, &out, &frames), kOk);
    const double before = m_Manager->GetDSPTime();
    EXPECT_GT(before, 0.0);
    m_Manager->SetPause(true);
    // Pausing twice must neither take a new stopping point nor nest: the single SetPause(false)
    // below is enough to resume.
    m_Manager->SetPause(true);
    // The kit goes on mixing during the pause, and these three blocks must not show in the
    // manager's time, neither now nor after resuming.
    m_Manager->GetSystem()->mixBlocks(3, &out, &frames);
    EXPECT_EQ(m_Manager->GetDSPTime(), before);
    m_Manager->SetPause(false);
    // Time continues from the value at the pause, with the paused blocks left out; the next mixed
    // block moves it on.
    EXPECT_EQ(m_Manager->GetDSPTime(), before);
    m_Manager->GetSystem()->mixBlocks(1, &out, &frames);
    EXPECT_GT(m_Manager->GetDSPTime(), before);
}

TEST_F(AudioManagerTest, InvalidSampleRateKeepsOldRateAndReloads)
{
    m_Manager->PostLoad(0);
    const int rate = m_Manager->GetOutputSampleRate();
    LogCapture log;
    m_Manager->SetOutputSampleRate(12345);
    EXPECT_TRUE(log.Has("12345Hz is an invalid output samplerate for this platform"));
    EXPECT_EQ(m_Manager->GetOutputSampleRate(), rate);
    // One Init belongs to the load and one to the rate change: the system is reloaded even though
    // the rate was refused and the old one stays.
    EXPECT_EQ(m_Port.Count(KitCall::Init), 2);
}

// Writers for targets 18 and 20 keep the volume, the rolloff scale and the disable flag; every
// other writer writes all seven fields.
TEST_F(AudioManagerTest, TargetWritersWriteTheReducedRecord)
{
    m_Manager->m_Volume = 0.5f;
    m_Manager->m_RolloffScale = 2.0f;
    m_Manager->m_DSPBufferSize = 512;
    m_Manager->m_DisableAudio = true;
    // The reduced record takes 4 + 4 + 1 = 9 bytes: two floats and the flag. The full one has 16
    // bytes more for its other four fields, which makes 25. Target 19 lies between the two reduced
    // targets and still gets the full record, so the choice is no range check.
    const std::pair<int32_t, size_t> cases[] = {
        {18, 9}, {20, 9}, {19, 25}, {BinaryWriteTransfer::kNoBuildTarget, 25}};
    for (const auto& [target, size] : cases)
    {
        dynamic_array<uint8_t> written(kMemTempAlloc);
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer transfer(0, target);
        transfer.GetCachedWriter().InitWrite(sink);
        m_Manager->VirtualTransferWrite(transfer);
        // The writer is cached, so the array is complete only after this call; its size and
        // content may be read from here on.
        ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting()) << target;
        ASSERT_EQ(written.size(), size) << target;
        float head[2] = {};
        std::memcpy(head, written.data(), sizeof(head));
        EXPECT_EQ(head[0], 0.5f) << target;
        EXPECT_EQ(head[1], 2.0f) << target;
        // In both layouts the volume and the rolloff scale lead and the flag is the last byte, so
        // one set of checks fits both sizes.
        EXPECT_EQ(written[size - 1], 1) << target;
    }
}

TEST(AudioMemoryHooks, TypesSelectLabels)
{
    EXPECT_EQ(AudioKitMemoryLabel(1), kMemFMODStream);
    EXPECT_EQ(AudioKitMemoryLabel(2), kMemFMODStream);
    EXPECT_EQ(AudioKitMemoryLabel(4), kMemFMODSample);
    // A further high bit beside 4 does not change the label, so the type is not compared as a
    // whole number.
    EXPECT_EQ(AudioKitMemoryLabel(0x10004), kMemFMODSample);
    EXPECT_EQ(AudioKitMemoryLabel(8), kMemFMODExtraDSP);
    EXPECT_EQ(AudioKitMemoryLabel(16), kMemFMOD);
    void* p = AudioKitAlloc(100, 4);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    // The block is freed with the same type it was allocated with.
    AudioKitFree(p, 4);
}

TEST(AudioModuleTest, StreamFormats)
{
    AudioModule module;
    // A refusal looks the same for a familiar extension as for an unknown one: ogg gets the answer
    // xyz gets.
    EXPECT_FALSE(module.IsSupportedStreamFormat("ogg"));
    EXPECT_FALSE(module.IsSupportedStreamFormat("xyz"));
    EXPECT_TRUE(module.IsSupportedStreamFormat("wav"));
    EXPECT_TRUE(module.IsSupportedStreamFormat("mp3"));
}
TEST_F(AudioManagerTest, SoundFromAPathGoesAsSixteenBitNameAndLoopsOff)
{
    m_Manager->PostLoad(0);
    CreateSoundExInfo info;
    // The path is UTF-8 and reaches the kit as UTF-16. Its 20 bytes become 16 units, because each
    // accented letter shrinks from two bytes to one unit and the note from four bytes to a
    // surrogate pair; the two terminators bring the recorded name to 18 units.
    Sound* sound = m_Manager->CreateSound("clips/\xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xb5.wav", info,
                                          kModeCreateSample, false);
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(m_Port.names.size(), 1u);
    const std::u16string expected =
        std::u16string(u"clips/\u00e9t\u00e9 \U0001F3B5.wav") + char16_t(0) + char16_t(0);
    EXPECT_EQ(m_Port.names[0], expected);
    // The test never sets the size field itself, yet the record must arrive with its full size
    // filled in.
    EXPECT_EQ(m_Port.recordSizes[0], int(sizeof(CreateSoundExInfo)));
    const Mode asked = Mode(m_Port.args.back().first);
    EXPECT_NE(asked & kModeUnicode, 0u);
    Mode mode = 0;
    sound->getMode(&mode);
    // The flag is read from the finished sound and not from the request, as the port made this
    // sound without asking for any loop mode.
    EXPECT_NE(mode & kModeLoopOff, 0u);
    sound->release();
}

TEST_F(AudioManagerTest, SoundCreationHintsAndTheFormatRetry)
{
    struct Case
    {
        const char* name;
        Mode mode;
        SoundType hint;
        int failAt;     // -1 none, 0 the first attempt
        bool failEvery; // every attempt fails
        Result failWith;
        // The suggested types in the order they were tried. An MPEG stream asks for 24 first, and
        // a format error then leads to one more try with 13; other errors end after the first try.
        std::vector<int64_t> hintsAsked;
        bool made;
    };
    const Case cases[] = {
        {"mpeg stream asks the queue decoder", kModeCreateStream, kSoundTypeMpeg, -1, false, kOk, {24}, true},
        {"mpeg sample keeps its hint", kModeCreateSample, kSoundTypeMpeg, -1, false, kOk, {13}, true},
        {"format error retries as mpeg",
         kModeCreateStream,
         kSoundTypeMpeg,
         0,
         false,
         kErrFormat,
         {24, 13},
         true},
        {"the retry is made once", kModeCreateStream, kSoundTypeMpeg, 0, true, kErrFormat, {24, 13}, false},
        {"another error is not retried",
         kModeCreateStream,
         kSoundTypeMpeg,
         0,
         false,
         kErrFileNotFound,
         {24},
         false},
    };
    m_Manager->PostLoad(0);
    for (const Case& c : cases)
    {
        // The log is emptied for each row because failAt counts the calls in it: without this, 0
        // would mean the first sound of the whole test, and later rows would not fail.
        m_Port.calls.clear();
        m_Port.args.clear();
        m_Port.failing = KitCall::CreateSound;
        m_Port.failAt = c.failAt;
        m_Port.failEverySound = c.failEvery;
        m_Port.failWith = c.failWith;
        CreateSoundExInfo info;
        info.suggestedsoundtype = c.hint;
        LogCapture log;
        Sound* sound = m_Manager->CreateSound("a.mp3", info, c.mode, false);
        std::vector<int64_t> hints;
        for (size_t i = 0; i < m_Port.calls.size(); ++i)
            if (m_Port.calls[i] == KitCall::CreateSound)
                hints.push_back(m_Port.args[i].second);
        EXPECT_EQ(hints, c.hintsAsked) << c.name;
        EXPECT_EQ(sound != nullptr, c.made) << c.name;
        // A first failure that the retry repairs leaves no message; a creation that fails in the
        // end logs exactly one, however many attempts it took.
        EXPECT_EQ(log.Messages().size(), c.made ? 0u : 1u) << c.name;
        if (!c.made)
        {
            EXPECT_EQ(m_Manager->GetLastError(), c.failWith) << c.name;
        }
        if (sound)
            sound->release();
    }
}

TEST_F(AudioManagerTest, SpeakerModeReloadsOnlyForANewMode)
{
    m_Manager->m_DefaultSpeakerMode = 6; // the kit runs stereo, the active mode stays 6
    m_Manager->PostLoad(0);
    ASSERT_EQ(m_Port.Count(KitCall::Init), 1);
    ASSERT_EQ(m_Manager->GetActiveSpeakerMode(), 6);
    // Loading the same settings again leaves the running system alone, so the Init count stays at
    // 1.
    m_Manager->PostLoad(0);
    EXPECT_EQ(m_Port.Count(KitCall::Init), 1);
    // The comparison is made with the active mode 6 and not with the stereo the kit really runs;
    // comparing with the kit's mode would reload here for nothing.
    m_Manager->SetSpeakerMode(6);
    EXPECT_EQ(m_Port.Count(KitCall::Init), 1);
    m_Manager->SetSpeakerMode(5);
    EXPECT_EQ(m_Port.Count(KitCall::Init), 2);
    EXPECT_EQ(m_Manager->GetActiveSpeakerMode(), 5);
    m_Manager->m_DefaultSpeakerMode = 2; // a load with another mode reloads too
    m_Manager->PostLoad(0);
    EXPECT_EQ(m_Port.Count(KitCall::Init), 3);
    EXPECT_EQ(m_Manager->GetActiveSpeakerMode(), 2);
}

TEST(AudioWebStream, OpenAnswersTheSizeItCanKnow)
{
    struct Case
    {
        const char* name;
        size_t arrived;
        int64_t reported;
        float progress;
        Result result;
        unsigned int size;
    };
    // A declared length is used as it is. Without one the size is estimated as arrived bytes over
    // progress, 100 / 0.25 = 400, and held at the largest 32-bit value when it overflows, as 100 /
    // 1e-9 does. With neither a length nor any progress the stream is not ready.
    const Case cases[] = {
        {"nothing yet", 0, 0, 0.0f, kErrNotReady, 0},
        {"declared length", 10, 1000, 0.01f, kOk, 1000},
        {"length from progress", 100, 0, 0.25f, kOk, 400},
        {"bytes without progress", 100, 0, 0.0f, kErrNotReady, 0},
        {"saturates", 100, 0, 1e-9f, kOk, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        FakeDownload* download = new FakeDownload(std::vector<uint8_t>(100));
        download->arrived = c.arrived;
        download->reportedLength = c.reported;
        download->progress = c.progress;
        void* userdata = download;
        unsigned int size = 0;
        void* handle = nullptr;
        EXPECT_EQ(WebStreamOpen("", 0, &size, &handle, &userdata), c.result) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
        // The lock must be given back on the refused paths too, so this is checked for each row.
        EXPECT_EQ(download->locks, download->unlocks) << c.name;
        // The close comes before the test drops its own reference to the download, and only an
        // open that gave a handle needs it.
        if (handle)
            WebStreamClose(handle, userdata);
        download->Release();
    }
    unsigned int size = 0;
    void* handle = nullptr;
    void* none = nullptr;
    // A userdata slot holding null and a missing slot are both refused, so the slot itself has to
    // be checked before it is read.
    EXPECT_EQ(WebStreamOpen("", 0, &size, &handle, &none), kErrInvalidParam);
    EXPECT_EQ(WebStreamOpen("", 0, &size, &handle, nullptr), kErrInvalidParam);
}

TEST(AudioWebStream, ReadAndSeekStayWithinTheArrivedBytes)
{
    std::vector<uint8_t> bytes(64);
    // Each byte holds its own offset, so a value read back tells where the read began.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i);
    FakeDownload* download = new FakeDownload(bytes);
    download->arrived = 10;
    download->reportedLength = 64;
    void* userdata = download;
    unsigned int size = 0;
    void* handle = nullptr;
    ASSERT_EQ(WebStreamOpen("", 0, &size, &handle, &userdata), kOk);
    ASSERT_EQ(size, 64u);

    uint8_t buffer[16] = {};
    // Starts at a value no read here can give, so the callback must write the count itself.
    unsigned int read = 99;
    EXPECT_EQ(WebStreamRead(handle, buffer, 4, &read, userdata), kOk);
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(buffer[3], 3);
    // Six of the asked sixteen have arrived: they are copied and the read is short.
    EXPECT_EQ(WebStreamRead(handle, buffer, 16, &read, userdata), kErrFileEof);
    EXPECT_EQ(read, 6u);
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(buffer[5], 9);
    // Nothing more has arrived.
    EXPECT_EQ(WebStreamRead(handle, buffer, 1, &read, userdata), kErrNotReady);
    EXPECT_EQ(read, 0u);

    // The limit is what has arrived, 10 bytes, and not the declared 64. The refused seek is
    // followed by one to 2, which succeeds.
    EXPECT_EQ(WebStreamSeek(handle, 11, userdata), kErrFileCouldNotSeek);
    EXPECT_EQ(WebStreamSeek(handle, 2, userdata), kOk);
    download->arrived = 64;
    EXPECT_EQ(WebStreamRead(handle, buffer, 2, &read, userdata), kOk);
    EXPECT_EQ(buffer[0], 2);
    // Seeking to the very end is allowed, one byte beyond it is not.
    EXPECT_EQ(WebStreamSeek(handle, 64, userdata), kOk);
    EXPECT_EQ(WebStreamSeek(handle, 65, userdata), kErrFileCouldNotSeek);
    EXPECT_EQ(download->locks, download->unlocks);
    // Equal lock and unlock counts would also hold if nothing were ever locked; the lower bound
    // shows that the lock is really taken.
    EXPECT_GE(download->locks, 7);
    WebStreamClose(handle, userdata);
    download->Release();
}

TEST_F(AudioManagerTest, ModuleAndPlayerCallsReachTheManager)
{
    IAudio* const saved = GetIAudio();
    ASSERT_NE(saved, nullptr);
    // Waking through the module opens the kit, as PostLoad does in the other tests.
    saved->AudioManagerAwake(0);
    ASSERT_NE(m_Manager->GetSystem(), nullptr);

    saved->SetPause(true);
    EXPECT_TRUE(m_Manager->GetPause());
    // The module's methods and the free functions are mixed on purpose: both have to act on the
    // one manager in the context.
    AudioSetPause(false);
    EXPECT_FALSE(m_Manager->GetPause());
    AudioSetPause(true);
    EXPECT_TRUE(m_Manager->GetPause());
    saved->SetPause(false);

    // The frame's update takes the pending starts.
    AudioListNode pending;
    // The node lives on the stack, so it has to be out of the manager's list before the test ends;
    // the update unlinks it.
    m_Manager->AddPendingStart(pending);
    saved->Update();
    EXPECT_FALSE(pending.IsInList());
    m_Manager->AddPendingStart(pending);
    AudioUpdate();
    EXPECT_FALSE(pending.IsInList());
    // The remaining calls have no result to compare; they only have to run with the kit open.
    saved->FixedUpdate();
    AudioFixedUpdate();
    AudioUpdateVideoTextures();
    AudioShutdownVideoTextures();
}

TEST_F(AudioManagerTest, WithoutTheModuleTheFramesPausesAndLoadsRun)
{
    IAudio* const saved = GetIAudio();
    // With no module set, the free functions have nothing to forward to and must simply return.
    SetIAudio(nullptr);
    for (int frame = 0; frame < 100; ++frame)
    {
        AudioFixedUpdate();
        AudioUpdate();
        AudioUpdateVideoTextures();
    }
    AudioSetPause(true);
    AudioSetPause(false);
    // The manager opens the kit by itself here, so a level load does not depend on the module.
    m_Manager->PostLoad(0); // a level load's post-load of the settings
    EXPECT_NE(m_Manager->GetSystem(), nullptr);
    AudioShutdownVideoTextures();
    EXPECT_FALSE(m_Manager->GetPause());
    // The module is shared by the whole run and has to be put back for later tests. The checks
    // above are EXPECTs, so a failed one still reaches this line.
    SetIAudio(saved);
}

} // namespace

// Recording from the fake record drivers: names, the sample format the caps name, the sound
// it records into, refusals and the user's authorization.
TEST_F(AudioManagerTest, MicrophoneRecordsInTheFormatItsCapsName)
{
    // The fixture's port would answer with its fixed 64-sample float sound, which has neither the
    // recording's format nor its length.
    m_Manager->SetKitPort(nullptr); // the kit's own sounds
    ASSERT_TRUE(m_Manager->InitializeAudioSystem());
    // Two drivers share a name to show the numbering: the second is listed as Mic 1, so each name
    // still finds its own index.
    FakeRecordDriver drivers[] = {{"Mic", 0x10}, {"Mic", 0x10}, {"USB", 0x10}};
    drivers[0].generator = [](uint64_t, void*) { return 0.5f; };
    ASSERT_EQ(m_Manager->GetSystem()->setFakeRecordDrivers(drivers, 3), kOk);
    EXPECT_EQ(m_Manager->GetRecordDevices(), (core::vector<core::string>{"Mic", "Mic 1", "USB"}));
    EXPECT_EQ(m_Manager->GetRecordDeviceIndex("USB"), 2);
    // An unknown name gives index 0, the first device, and no error value.
    EXPECT_EQ(m_Manager->GetRecordDeviceIndex("Headset"), 0);

    const struct
    {
        Caps caps;
        // Expected format and bytes per sample for each caps value. No caps at all gives the same
        // result as 0x10, and with both 0x8 and 0x10 set (0x18) the choice is the one for 0x10.
        int format, bytes;
    } cases[] = {{0x10, 2, 2}, {0x8, 1, 1}, {0x20, 3, 3}, {0x40, 4, 4},
                 {0x80, 5, 4}, {0, 2, 2},   {0x18, 2, 2}};
    for (const auto& c : cases)
    {
        drivers[0].caps = c.caps;
        ASSERT_EQ(m_Manager->GetSystem()->setFakeRecordDrivers(drivers, 3), kOk);
        AudioClip* clip = m_Manager->StartRecording(0, false, 2, 8000);
        ASSERT_NE(clip, nullptr) << c.caps;
        EXPECT_STREQ(clip->GetName(), "Microphone");
        EXPECT_EQ(clip->m_Format, c.format) << c.caps;
        Sound* sound = clip->GetSound();
        Mode mode = 0;
        sound->getMode(&mode);
        // Made as a 2-D software user sound; the manager then sets every sound to loop off.
        EXPECT_EQ(mode, Mode(0x448 | kModeLoopOff)) << c.caps;
        unsigned int bytes = 0;
        sound->getLength(&bytes, kTimeUnitPcmBytes);
        // Two seconds of mono at 8000 Hz are 16000 samples, so the three-byte format has to give
        // 48000 bytes.
        EXPECT_EQ(bytes, unsigned(8000 * 2 * c.bytes)) << c.caps;
        EXPECT_EQ(clip->GetChannelCount(), 1);
        // The position follows the delivered samples; the samples are the driver's.
        ASSERT_EQ(m_Manager->GetSystem()->mixBlocks(4, nullptr, nullptr), kOk);
        const unsigned int position = m_Manager->GetRecordPosition(0);
        EXPECT_GT(position, 0u) << c.caps;
        float recorded = 0.0f;
        clip->GetData(&recorded, 1, 0);
        // The tolerance leaves room for the one-byte format, whose steps are about 1/128 = 0.008.
        EXPECT_NEAR(recorded, 0.5f, 0.01f) << c.caps;
        // Recording ends before the clip is deleted, so the kit is no longer writing into the
        // clip's sound when it goes.
        m_Manager->EndRecording(0);
        DeleteObject(clip);
    }

    const struct
    {
        int seconds, frequency;
        std::string error;
    } refusals[] = {
        {0, 8000, "Length of the recording must be greater than zero (0)"},
        {1, 0, "Frequency must be greater than zero (0)"},
        // 192,000 × 6,000 s × 2 bytes is beyond 2^31 − 1 bytes: refused as the kit refuses it.
        {6000, 192000,
         std::string("Failed to create sound clip for recording. result=37 (") + ResultText(37) + ")"},
    };
    for (const auto& r : refusals)
    {
        LogCapture log;
        EXPECT_EQ(m_Manager->StartRecording(1, false, r.seconds, r.frequency), nullptr) << r.error;
        EXPECT_TRUE(log.Has(r.error)) << r.error;
    }
    dynamic_array<Object*> clips(kMemTempAlloc);
    // The clips recorded above were deleted one by one, so any clip found here was left by a
    // refusal.
    FindAllDerivedObjects(ClassID::AudioClip, &clips, false);
    EXPECT_TRUE(clips.empty()) << "a refused recording leaves no clip";

    // Without the user's authorization there is nothing to record from, silently.
    static constexpr RecordingAuthorizationHooks kRefused{.recordingAuthorized = [] { return false; }};
    // The override lasts until the end of the test and then gives back the former hook.
    ScopedHookOverride<RecordingAuthorizationHooks> refused(kRefused);
    LogCapture log;
    EXPECT_TRUE(m_Manager->GetRecordDevices().empty());
    EXPECT_EQ(m_Manager->StartRecording(0, false, 1, 8000), nullptr);
    EXPECT_TRUE(log.Messages().empty());
    m_Manager->CloseAudioSystem();
}
