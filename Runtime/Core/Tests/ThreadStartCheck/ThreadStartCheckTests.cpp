// This executable is deliberately not labelled "threads", so the release configuration
// preloads the thread-start check into it: starting a thread must stop the process with the
// line that tells the author which label to add, while a system library's own helper threads
// do not.

#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace
{
void StartAndJoinThread()
{
    std::thread worker([] {});
    worker.join();
}
} // namespace

TEST(ThreadStartCheckDeathTest, StartingAThreadWithoutTheLabelStopsTheTest)
{
    EXPECT_DEATH(StartAndJoinThread(),
                 "This test starts a thread but is not labelled \"threads\": give its "
                 "executable that label, so that the ThreadSanitizer configuration runs it");
}

// OpenAL Soft's null back end mixes on a thread of its own as soon as its device opens.
TEST(ThreadStartCheck, ASystemLibrarysHelperThreadIsNotTheTests)
{
    ASSERT_EQ(setenv("ALSOFT_DRIVERS", "null", 1), 0);
    ALCdevice* device = alcOpenDevice(nullptr);
    ASSERT_NE(device, nullptr);
    ALCcontext* context = alcCreateContext(device, nullptr);
    ASSERT_NE(context, nullptr);
    alcDestroyContext(context);
    EXPECT_TRUE(alcCloseDevice(device));
}
