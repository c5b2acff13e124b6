// Releases from another thread while the mixer is inside a callback: the release returns
// only once the callback has finished.

#include "Runtime/Audio/Kit/System.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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
        CreateSoundExInfo info;
        info.cbsize = sizeof(info);
        info.numchannels = 1;
        info.defaultfrequency = 48000;
        info.format = kFormatPcm16;
        info.length = 48000 * 2;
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
