// The OpenAL output on a device, fed by its own thread. OpenAL Soft's "null" backend stands
// for the sound card: it consumes the queued blocks in real time without any hardware.

#include "Runtime/Audio/Kit/System.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace vexel::kit;

namespace
{
// Before OpenAL's first call: its only playback backend is the null one.
const bool g_NullBackend = setenv("ALSOFT_DRIVERS", "null", 1) == 0;
} // namespace

TEST(AudioKitDevice, OpenALOutputThreadKeepsTheDeviceFed)
{
    ASSERT_TRUE(g_NullBackend);
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kOk);
    int drivers = 0;
    ASSERT_EQ(system->getNumDrivers(&drivers), kOk);
    ASSERT_EQ(drivers, 1);
    ASSERT_EQ(system->init(32, kInitNormal, nullptr), kOk);
    OutputType output = kOutputUnknown;
    system->getOutput(&output);
    EXPECT_EQ(output, kOutputOpenAL);
    EXPECT_EQ(system->mixBlocks(1, nullptr, nullptr), kErrUnsupported);

    // The thread mixes as the device plays: the clock moves on by whole blocks, in real time.
    uint64_t start = 0;
    system->getDSPClock(&start);
    uint64_t clock = start;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (clock < start + 16 * 1024 && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        system->getDSPClock(&clock);
    }
    EXPECT_GE(clock, start + 16 * 1024);
    EXPECT_EQ(clock % 1024, 0u);
    ASSERT_EQ(system->close(), kOk);
    system->release();
    EXPECT_EQ(Memory_LiveCount(), 0);
}
