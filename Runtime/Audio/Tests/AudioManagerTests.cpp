#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Kit/KitMemory.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

using namespace vexel::kit;

namespace
{
void InstallAudioTestClasses()
{
    InstallPlayerManagerClasses();
    InstallAudioModuleStartup();
}

class AudioEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(&InstallAudioTestClasses); }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new AudioEnvironment);

// Fails the n-th call of one kind; counts calls by kind.
class FaultPort : public AudioKitPort
{
public:
    KitCall failing = KitCall::DebugLevel;
    int failAt = -1; // which call of that kind fails (0 the first); -1 none
    Result failWith = kErrInternal;
    int drivers = -1; // -1: the kit's own count
    SpeakerMode panel = kSpeakerModeStereo;
    std::vector<KitCall> calls;
    std::vector<std::pair<int64_t, int64_t>> args;

    Result Before(KitCall call, int64_t a, int64_t b) override
    {
        const int seen = int(std::count(calls.begin(), calls.end(), call));
        calls.push_back(call);
        args.emplace_back(a, b);
        return call == failing && seen == failAt ? failWith : kOk;
    }
    Result NumDrivers(System& system, int* count) override
    {
        const Result r = AudioKitPort::NumDrivers(system, count);
        if (r == kOk && drivers >= 0)
            *count = drivers;
        return r;
    }
    Result DriverCaps(System& system, int driver, Caps* caps, SpeakerMode* mode) override
    {
        const Result r = AudioKitPort::DriverCaps(system, driver, caps, mode);
        if (r == kOk)
            *mode = panel;
        return r;
    }
    int Count(KitCall call) const { return int(std::count(calls.begin(), calls.end(), call)); }
};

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
        m_Manager->SetExtraInitFlags(kInitPullMode);
        SetManagerPtrInContext(kAudioManagerIndex, m_Manager);
    }
    void TearDown() override
    {
        SetManagerPtrInContext(kAudioManagerIndex, nullptr);
        DeleteObject(m_Manager);
    }
    AudioManager* m_Manager = nullptr;
    FaultPort m_Port;
};

TEST(AudioCheckResult, ZeroIsTrueOtherCodesLogPrefixAndKitText)
{
    AudioManager manager(kMemBaseObject);
    for (int code : {0, 25, 36, 95, 96, 1000})
    {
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
        EXPECT_EQ(manager.GetLastError(), code);
        EXPECT_EQ(std::string(manager.GetLastErrorString().c_str()), ResultText(code));
    }
}

TEST_F(AudioManagerTest, EachFailingStartStepLogsOnceWithItsPrefixAndStops)
{
    struct Case
    {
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
        EXPECT_EQ(port.calls.back(), c.call);
        DeleteObject(manager);
    }
}

TEST_F(AudioManagerTest, StartAsksHundredChannelsAndStreamBufferAndBuildsGroups)
{
    m_Manager->m_DSPBufferSize = 512;
    m_Port.drivers = 0;
    ASSERT_TRUE(m_Manager->InitializeAudioSystem());
    EXPECT_EQ(m_Port.Count(KitCall::SetOutput), 1);
    auto argsOf = [&](KitCall call)
    {
        const auto it = std::find(m_Port.calls.begin(), m_Port.calls.end(), call);
        return m_Port.args[size_t(it - m_Port.calls.begin())];
    };
    EXPECT_EQ(argsOf(KitCall::SetOutput).first, kOutputNoSound);
    EXPECT_EQ(argsOf(KitCall::Init).first, 100);
    EXPECT_EQ(argsOf(KitCall::StreamBufferSize), (std::pair<int64_t, int64_t>(64000, kTimeUnitPcmBytes)));
    EXPECT_EQ(argsOf(KitCall::SetDSPBufferSize), (std::pair<int64_t, int64_t>(512, 4)));
    EXPECT_NE(m_Manager->GetChannelGroup_FX_UseVolume(), nullptr);
    EXPECT_EQ(m_Manager->GetPlatformData().audioCategory, 1);
    EXPECT_TRUE(m_Manager->GetPlatformData().mixWithOthers);
}

TEST_F(AudioManagerTest, SpeakerModeChoiceAndFallback)
{
    struct Case
    {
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
            port.failing = KitCall::SetSpeakerMode;
            port.failAt = 0;
        }
        manager->SetKitPort(&port);
        manager->SetExtraInitFlags(kInitPullMode);
        LogCapture log;
        ASSERT_TRUE(manager->InitializeAudioSystem());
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
    m_Manager->SetVolume(0.5f);
    EXPECT_EQ(m_Manager->GetVolume(), 1.0f);
    m_Manager->PostLoad(0);
    ASSERT_NE(m_Manager->GetSystem(), nullptr);
    m_Manager->SetVolume(0.5f);
    EXPECT_EQ(m_Manager->GetVolume(), 0.5f);
    float volume = 0;
    m_Manager->GetChannelGroup_FX_UseVolume()->getVolume(&volume);
    EXPECT_EQ(volume, 0.5f);
    m_Manager->GetChannelGroup_NoFX_IgnoreVolume()->getVolume(&volume);
    EXPECT_EQ(volume, 1.0f);
}

TEST_F(AudioManagerTest, DspTimeStandsStillWhilePausedAndResumes)
{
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
    m_Manager->SetPause(true);
    m_Manager->GetSystem()->mixBlocks(3, &out, &frames);
    EXPECT_EQ(m_Manager->GetDSPTime(), before);
    m_Manager->SetPause(false);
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
    EXPECT_EQ(m_Port.Count(KitCall::Init), 2);
}

TEST(AudioMemoryHooks, TypesSelectLabels)
{
    EXPECT_EQ(AudioKitMemoryLabel(1), kMemFMODStream);
    EXPECT_EQ(AudioKitMemoryLabel(2), kMemFMODStream);
    EXPECT_EQ(AudioKitMemoryLabel(4), kMemFMODSample);
    EXPECT_EQ(AudioKitMemoryLabel(0x10004), kMemFMODSample);
    EXPECT_EQ(AudioKitMemoryLabel(8), kMemFMODExtraDSP);
    EXPECT_EQ(AudioKitMemoryLabel(16), kMemFMOD);
    void* p = AudioKitAlloc(100, 4);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    AudioKitFree(p, 4);
}

TEST(AudioModuleTest, StreamFormats)
{
    AudioModule module;
    EXPECT_FALSE(module.IsSupportedStreamFormat("ogg"));
    EXPECT_FALSE(module.IsSupportedStreamFormat("xyz"));
    EXPECT_TRUE(module.IsSupportedStreamFormat("wav"));
    EXPECT_TRUE(module.IsSupportedStreamFormat("mp3"));
}
} // namespace
