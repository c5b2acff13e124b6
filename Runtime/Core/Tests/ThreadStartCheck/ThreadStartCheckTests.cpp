// This executable is deliberately not labelled "threads", so the release configuration
// preloads the thread-start check into it: starting a thread must stop the process with the
// line that tells the author which label to add.

#include <gtest/gtest.h>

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
