// Releases from another thread while the mixer is inside a callback: the release returns
// only once the callback has finished.

#include "Runtime/Audio/Kit/System.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace vexel::kit;

namespace
{
std::atomic<bool> gInside{false};
std::atomic<bool> gFinished{false};

void SlowCallback()
{
    gInside = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gFinished = true;
}

Result SlowUnit(DspState*, float*, float*, unsigned, int, int)
{
    SlowCallback();
    return kOk;
}

Result SlowRead(Sound*, void* data, unsigned length)
{
    std::fill_n(static_cast<uint8_t*>(data), length, uint8_t(0));
    SlowCallback();
    return kOk;
}

// A second of 16-bit mono at 48 kHz from the caller's PCM callbacks.
CreateSoundExInfo UserSoundInfo()
{
    CreateSoundExInfo info;
    info.cbsize = sizeof(info);
    info.numchannels = 1;
    info.defaultfrequency = 48000;
    info.format = kFormatPcm16;
    info.length = 48000 * 2;
    return info;
}

// A looping 3-D sample of a second of silence.
Sound* MakeLoopingSound(System* system)
{
    CreateSoundExInfo info = UserSoundInfo();
    Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(nullptr, kModeOpenUser | kModeLoopNormal | kMode3D, &info, &sound), kOk);
    return sound;
}

// Every call on a channel handle, and the group and unit setters, read or write what the
// mixer reads (and, for a channel, ends) while it renders a block.
std::vector<std::function<Result()>> MixerStateCalls(Channel* c, ChannelGroup* group, DSP* dsp)
{
    return {
        [=] { return c->setVolume(0.5f); },
        [=] { return c->setPan(-0.5f); },
        [=] { return c->setFrequency(24000.0f); },
        [=] { return c->setPaused(false); },
        [=] { return c->setMute(false); },
        [=] { return c->setPriority(10); },
        [=] { return c->setReverbLevel(-100); },
        [=] { return c->setPosition(10, kTimeUnitPcm); },
        [=] { return c->setDelay(kDelayDspClockEnd, 0); },
        [=]
        {
            const Vector position{1, 0, 0};
            return c->set3DAttributes(&position, nullptr);
        },
        [=] { return c->set3DMinMaxDistance(1.0f, 50.0f); },
        [=]
        {
            unsigned int position = 0;
            return c->getPosition(&position, kTimeUnitPcm);
        },
        [=]
        {
            bool playing = false;
            return c->isPlaying(&playing);
        },
        [=] { return group->setVolume(0.75f); },
        [=] { return group->setMute(false); },
        [=] { return group->setPaused(false); },
        [=] { return dsp->setParameter(0, 4000.0f); },
        [=] { return dsp->setBypass(false); },
        [=] { return dsp->setActive(true); },
    };
}

// A system whose master group runs a low-pass unit, playing a looping sound.
struct MixingSystem
{
    System* system = nullptr;
    Channel* channel = nullptr;
    ChannelGroup* master = nullptr;
    DSP* dsp = nullptr;

    void Start(InitFlags flags)
    {
        ASSERT_EQ(System::Create(&system), kOk);
        ASSERT_EQ(system->setOutput(kOutputNoSound), kOk);
        ASSERT_EQ(system->setDSPBufferSize(64, 2), kOk);
        ASSERT_EQ(system->init(4, flags, nullptr), kOk);
        ASSERT_EQ(system->createDSPByType(kDspLowPass, &dsp), kOk);
        ASSERT_EQ(system->getMasterChannelGroup(&master), kOk);
        ASSERT_EQ(master->addDSP(dsp), kOk);
        ASSERT_EQ(system->playSound(-1, MakeLoopingSound(system), false, &channel), kOk);
    }
};
} // namespace

TEST(AudioKitThreads, ReleaseWaitsForTheRunningCallback)
{
    for (const bool releaseSound : {false, true})
    {
        gInside = false;
        gFinished = false;
        System* system = nullptr;
        ASSERT_EQ(System::Create(&system), kOk);
        system->setOutput(kOutputNoSound);
        ASSERT_EQ(system->init(4, kInitPullMode, nullptr), kOk);
        CreateSoundExInfo info = UserSoundInfo();
        info.pcmreadcallback = SlowRead;
        Sound* sound = nullptr;
        ASSERT_EQ(system->createStream(nullptr, kModeOpenUser | kModeLoopNormal, &info, &sound), kOk);
        DspDescription description;
        description.size = sizeof(description);
        description.read = SlowUnit;
        DSP* dsp = nullptr;
        ASSERT_EQ(system->createDSP(&description, &dsp), kOk);
        ChannelGroup* master = nullptr;
        system->getMasterChannelGroup(&master);
        if (!releaseSound)
        {
            master->addDSP(dsp);
        }
        Channel* channel = nullptr;
        system->playSound(-1, sound, false, &channel);

        std::thread mixer([&] { system->mixBlocks(1, nullptr, nullptr); });
        while (!gInside)
        {
            std::this_thread::yield();
        }
        EXPECT_EQ(releaseSound ? sound->release() : dsp->release(), kOk);
        EXPECT_TRUE(gFinished) << (releaseSound ? "sound" : "unit");
        mixer.join();
        system->release();
        EXPECT_EQ(Memory_LiveCount(), 0);
    }
}

// Without pull mode the null output mixes whole blocks on its own thread, paced by the wall
// clock; the caller cannot pull blocks meanwhile, and release stops the thread.
TEST(AudioKitThreads, NullOutputMixesOnItsOwnThread)
{
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kOk);
    ASSERT_EQ(system->setOutput(kOutputNoSound), kOk);
    ASSERT_EQ(system->setDSPBufferSize(256, 4), kOk);
    ASSERT_EQ(system->init(4, kInitNormal, nullptr), kOk);
    EXPECT_EQ(system->mixBlocks(1, nullptr, nullptr), kErrUnsupported);
    uint64_t clock = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (clock < 4 * 256 && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(system->getDSPClock(&clock), kOk);
    }
    EXPECT_GE(clock, 4u * 256u);
    EXPECT_EQ(clock % 256, 0u);
    ASSERT_EQ(system->release(), kOk);
    EXPECT_EQ(Memory_LiveCount(), 0);
}

// A call on what the mixer reads waits while the mixer lock is held (as it is while a block
// mixes on the output thread), then goes ahead.
TEST(AudioKitThreads, MixerStateCallsWaitForTheMixerLock)
{
    MixingSystem mixing;
    ASSERT_NO_FATAL_FAILURE(mixing.Start(kInitPullMode));
    const auto calls = MixerStateCalls(mixing.channel, mixing.master, mixing.dsp);
    std::vector<std::atomic<bool>> done(calls.size());
    std::vector<Result> results(calls.size(), kErrInternal);
    std::vector<std::thread> callers;
    {
        std::lock_guard<std::recursive_mutex> mixer(mixing.system->MixerLock());
        for (size_t i = 0; i < calls.size(); ++i)
        {
            callers.emplace_back(
                [&, i]
                {
                    results[i] = calls[i]();
                    done[i] = true;
                });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (size_t i = 0; i < calls.size(); ++i)
        {
            EXPECT_FALSE(done[i]) << "call " << i << " did not wait for the mixer";
        }
    }
    for (std::thread& caller : callers)
    {
        caller.join();
    }
    for (size_t i = 0; i < calls.size(); ++i)
    {
        EXPECT_EQ(results[i], kOk) << "call " << i;
    }
    float volume = 0.0f;
    EXPECT_EQ(mixing.channel->getVolume(&volume), kOk);
    EXPECT_EQ(volume, 0.5f);
    ASSERT_EQ(mixing.system->release(), kOk);
    EXPECT_EQ(Memory_LiveCount(), 0);
}

// The same calls and the frame's 3-D update while the null output mixes on its own thread
// (ThreadSanitizer sees any access outside the mixer lock).
TEST(AudioKitThreads, MixerStateCallsBesideTheOutputThread)
{
    MixingSystem mixing;
    ASSERT_NO_FATAL_FAILURE(mixing.Start(kInitNormal));
    const auto calls = MixerStateCalls(mixing.channel, mixing.master, mixing.dsp);
    uint64_t start = 0;
    mixing.system->getDSPClock(&start);
    uint64_t clock = start;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Until the output thread has mixed a few blocks while the calls went on.
    while (clock < start + 4 * 64 && std::chrono::steady_clock::now() < deadline)
    {
        for (const auto& call : calls)
        {
            EXPECT_EQ(call(), kOk);
        }
        EXPECT_EQ(mixing.system->update(), kOk);
        mixing.system->getDSPClock(&clock);
    }
    EXPECT_GE(clock, start + 4 * 64);
    ASSERT_EQ(mixing.system->release(), kOk);
    EXPECT_EQ(Memory_LiveCount(), 0);
}
